#include "platform/ComPorts.h"

#include <QRegularExpression>
#include <QtGlobal>

#include <sys/ioctl.h>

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

} // namespace platform
