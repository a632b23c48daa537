/*
 * Keeps tick boxes and list positions in the settings store as decimal text: the save functions
 * write it, and the restore functions read it back through readNumber, which swaps unusable text
 * for the default.
 */
#include "mainwindow/pages/StoredChoices.h"

#include "platform/Settings.h"

#include <QCheckBox>
#include <QComboBox>

namespace stored {

qint64 readNumber(const platform::Settings &s, const QString &key, qint64 def, qint64 lo, qint64 hi)
{
    bool ok = false;
    const qint64 v = s.get(key, QString::number(def)).trimmed().toLongLong(&ok, 10);
    return ok && v >= lo && v <= hi ? v : def;
}

void restoreTick(QCheckBox *box, const platform::Settings &s, const QString &key)
{
    box->setChecked(readNumber(s, key, 0, 0, 1) == 1);
}

void saveTick(platform::Settings &s, const QString &key, const QCheckBox *box)
{
    s.save(key, box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void restoreIndex(QComboBox *box, const platform::Settings &s, const QString &key)
{
    // The list must be filled first, as its length sets the range: with 3 items a stored 5 gives
    // 0.
    box->setCurrentIndex(int(readNumber(s, key, 0, 0, qMax(0, box->count() - 1))));
}

void saveIndex(platform::Settings &s, const QString &key, const QComboBox *box)
{
    s.save(key, QString::number(qMax(0, box->currentIndex())));
}

} // namespace stored
