/*
 * Talks to a serial-style device through one non-blocking descriptor. A request body is wrapped by
 * frame(), sent by write() and answered through readReply(), which exchange() chains together;
 * readFor() just collects for a given time. They share m_fd, where -1 means closed, so open() has
 * to succeed before any bytes move. The readers wait in poll() against a single deadline, and
 * replyOf() cuts the reply out of what they collected.
 */
#include "PortClient.h"

#include "tests/support/FrameChecksum.h"

#include <QDeadlineTimer>
#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

PortClient::~PortClient()
{
    close();
}

bool PortClient::open(const QString &path, int baud)
{
    close();
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    return m_fd >= 0 && setBaud(baud);
}

bool PortClient::setBaud(int baud)
{
    termios t{};
    if (tcgetattr(m_fd, &t) != 0)
        return false;
    cfmakeraw(&t); // 7E1 is refused on a pty; it carries whole bytes anyway
    t.c_cflag |= CLOCAL | CREAD;
    // A rate other than 19200 or 38400 falls back to 9600.
    const speed_t s = baud == 19200 ? B19200 : baud == 38400 ? B38400 : B9600;
    cfsetispeed(&t, s);
    cfsetospeed(&t, s);
    return tcsetattr(m_fd, TCSANOW, &t) == 0;
}

void PortClient::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

QByteArray PortClient::frame(const QByteArray &body)
{
    return '\x02' + body + frameChecksum(body) + '\x03';
}

void PortClient::write(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (m_fd >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

QByteArray PortClient::exchange(const QByteArray &body, int timeoutMs)
{
    write(frame(body));
    return readReply(timeoutMs);
}

QByteArray PortClient::readReply(int timeoutMs)
{
    QByteArray got;
    // An ETX ends the reply only after an ACK or NAK, so the one in noise such as "#\x03~" is
    // merely collected.
    bool started = false;
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, int(deadline.remainingTime())) <= 0 || !(p.revents & POLLIN))
            return got;
        char c;
        // Reading byte by byte leaves whatever follows the closing ETX in the kernel for the next
        // call.
        while (::read(m_fd, &c, 1) == 1) {
            got += c;
            if (c == '\x06' || c == '\x15')
                started = true;
            else if (c == '\x03' && started)
                return got;
        }
    }
}

QByteArray PortClient::readFor(int ms)
{
    QByteArray got;
    const QDeadlineTimer deadline(ms);
    for (;;) {
        pollfd p{m_fd, POLLIN, 0};
        const int r = ::poll(&p, 1, int(deadline.remainingTime()));
        if (r <= 0 || !(p.revents & POLLIN))
            return got;
        char buf[256];
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n <= 0)
            return got;
        got.append(buf, n);
    }
}

QByteArray PortClient::replyOf(const QByteArray &raw)
{
    // The last ACK or NAK wins; if no ETX follows it, the result is empty.
    qsizetype start = -1;
    for (qsizetype i = 0; i < raw.size(); ++i)
        if (raw[i] == '\x06' || raw[i] == '\x15')
            start = i;
    if (start < 0)
        return {};
    const qsizetype end = raw.indexOf('\x03', start);
    return end < 0 ? QByteArray() : raw.mid(start, end - start + 1);
}
