#include "platform/ComPorts.h"

#include <QFile>
#include <QRegularExpression>
#include <QtGlobal>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

QString comDevicePath(const QString &comName)
{
    static const QRegularExpression re(QStringLiteral("^COM([1-8])$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(comName);
    if (!m.hasMatch())
        return {};
    const int n = m.captured(1).toInt();
    const QByteArray env = qgetenv(QStringLiteral("QTR_COM%1").arg(n).toLatin1().constData());
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

bool deviceReportsModemLines(int fd)
{
    int bits = 0;
    return fd >= 0 && ::ioctl(fd, TIOCMGET, &bits) == 0;
}

bool resetTerminal(const QString &device)
{
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Built from nothing rather than from what the device holds: no flag an earlier
    // process set (mark/space parity, parity marking, RTS/CTS, a custom speed) survives.
    termios t{};
    t.c_cflag = CS8 | CREAD | CLOCAL;
    t.c_cc[VMIN] = 1;
    ::cfsetispeed(&t, B9600);
    ::cfsetospeed(&t, B9600);
    const bool ok = ::tcsetattr(fd, TCSANOW, &t) == 0;
    ::close(fd);
    return ok;
}

} // namespace platform
