#pragma once
#include <QString>

namespace platform {

// "COM1".."COM8" (any case) to a device path: $QTR_COMn when set, else /dev/ttyS<n-1>.
// Returns an empty string for any other name.
QString comDevicePath(const QString &comName);

// True when the device can report modem lines; a pty or some USB adapters cannot,
// and such a device counts as CTS on.
bool deviceReportsModemLines(int fd);

// Puts the terminal into one known state (raw, 8 data bits, no parity, no handshaking,
// receiver on, modem lines ignored, 9600 baud) whatever an earlier process left on it,
// so that the port settings applied next are always a change the device takes. A pty
// holds only 8 bits without parity, and the C library reports a request that changes
// nothing else as refused: a run that was killed with the port open leaves exactly the
// settings that make the next open such a request. Closing here hangs nothing up.
// False when the device cannot be opened or set; the open that follows then reports it.
bool resetTerminal(const QString &device);

} // namespace platform
