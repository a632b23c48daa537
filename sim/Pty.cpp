/*
 * Creates a pseudo-terminal, sets its slave side to raw mode and keeps an optional symlink
 * pointing at it. open and close handle both descriptors and the link together, and a step of open
 * that returns false leaves the pty closed. The link path outlives a close, so the next open
 * creates the link again.
 */
#include "Pty.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

namespace {
speed_t speedCode(int baud)
{
    // A speed not listed falls back to 9600.
    switch (baud) {
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 4800:
        return B4800;
    default:
        return B9600;
    }
}

QString sysError(const char *what)
{
    return QStringLiteral("%1: %2").arg(what, strerror(errno));
}
} // namespace

bool Pty::open(int baud, QString *error)
{
    close();
    // Non-blocking, because the master is read until nothing is left; a blocking read would stall
    // there.
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_master < 0) {
        *error = sysError("posix_openpt");
        return false;
    }
    char name[128];
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0 || ptsname_r(m_master, name, sizeof name) != 0) {
        *error = sysError("pty set-up");
        close();
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0) {
        *error = sysError("open slave");
        close();
        return false;
    }
    // In its default mode a terminal echoes and translates characters, which would alter control
    // bytes in the frames.
    termios t{};
    if (tcgetattr(m_slave, &t) == 0) {
        // Raw, at the line speed. Character size and parity stay as the pty has them: a pty
        // carries whole bytes and the kernel refuses 7-bit or parity settings on it.
        cfmakeraw(&t);
        t.c_cflag |= CLOCAL | CREAD;
        cfsetispeed(&t, speedCode(baud));
        cfsetospeed(&t, speedCode(baud));
        tcsetattr(m_slave, TCSANOW, &t);
    }
    if (!m_link.isEmpty() && !makeLink(error)) {
        close();
        return false;
    }
    return true;
}

void Pty::close()
{
    // Must come first: removeLink needs the pty still marked open and the slave path still
    // current.
    removeLink();
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = m_master = -1;
}

bool Pty::setLink(const QString &path, QString *error)
{
    removeLink();
    m_link = path;
    // While closed, the path is just stored and open makes the link later.
    return !isOpen() || makeLink(error);
}

bool Pty::makeLink(QString *error)
{
    const QByteArray link = QFile::encodeName(m_link);
    const QFileInfo fi(m_link);
    // exists() follows the link and is false for a dangling one, so isSymLink is asked as well.
    if (fi.exists() || fi.isSymLink()) {
        if (!fi.isSymLink()) {
            *error = QStringLiteral("%1 exists and is not a symlink").arg(m_link);
            return false;
        }
        ::unlink(link.constData());
    }
    if (::symlink(QFile::encodeName(m_slavePath).constData(), link.constData()) != 0) {
        *error = sysError("symlink");
        return false;
    }
    return true;
}

void Pty::removeLink()
{
    if (m_link.isEmpty() || !isOpen())
        return;
    // Only our own link: it may have been replaced meanwhile.
    const QFileInfo fi(m_link);
    if (fi.isSymLink() && fi.symLinkTarget() == m_slavePath)
        ::unlink(QFile::encodeName(m_link).constData());
}

int Pty::programBaud() const
{
    // Terminal settings belong to the slave device, not to a descriptor, so our own one shows what
    // the program has set.
    termios t{};
    if (m_slave < 0 || tcgetattr(m_slave, &t) != 0)
        return 0;
    switch (cfgetispeed(&t)) {
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    default:
        return 0;
    }
}

} // namespace sim
