#pragma once
#include <QString>

namespace platform {

// "COM1".."COM8" (any case) to a device path: $QTR_COMn when set, else /dev/ttyS<n-1>.
// Returns an empty string for any other name.
QString comDevicePath(const QString &comName);

// True when the device can report modem lines; a pty or some USB adapters cannot,
// and such a device counts as CTS on.
bool deviceReportsModemLines(int fd);

} // namespace platform
