#pragma once
// The window's choices as the settings store keeps them: numbers as decimal text, ticks
// as "1" or "0", list positions from 0. A stored value that is not a whole decimal number
// or is out of its control's range falls back to the key's default.

#include <QString>

class QCheckBox;
class QComboBox;

namespace platform {
class Settings;
}

namespace stored {

// The stored number, or def when it is absent, not a whole decimal number, or outside
// lo..hi.
qint64 readNumber(const platform::Settings &s, const QString &key, qint64 def, qint64 lo, qint64 hi);

// A tick box: ticked by a stored 1, unticked otherwise (default 0).
void restoreTick(QCheckBox *box, const platform::Settings &s, const QString &key);
void saveTick(platform::Settings &s, const QString &key, const QCheckBox *box);

// A list position (default 0); 0 is stored when nothing is chosen.
void restoreIndex(QComboBox *box, const platform::Settings &s, const QString &key);
void saveIndex(platform::Settings &s, const QString &key, const QComboBox *box);

} // namespace stored
