#pragma once
// Where a channel's name is kept: the settings store holds it under "Chname" and the
// channel's two-digit number ("Chname01" for channel index 0); a channel without one is
// called "Ch" and the number.
#include <QString>

namespace platform {
class Settings;
}

namespace chname {

// ch is the channel index, 0..94.
QString key(int ch);
QString fallback(int ch);
// The stored name, or the fallback when none is stored.
QString stored(const platform::Settings &settings, int ch);

} // namespace chname
