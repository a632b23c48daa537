/*
 * Appends time-stamped lines to a log file; bytes and event prepare the payload and write puts out
 * the line.
 */
#include "LineLog.h"

#include "Frame.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace sim {

LineLog::~LineLog()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool LineLog::open(const QString &path, QString *error)
{
    m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        *error = QStringLiteral("%1: %2").arg(path, strerror(errno));
        return false;
    }
    return true;
}

void LineLog::bytes(qint64 atNs, const char *tag, const QByteArray &raw)
{
    write(atNs, tag, escape(raw));
}

void LineLog::event(qint64 atNs, const QString &text)
{
    QString oneLine = text;
    // A line break inside the text would split the entry in two.
    oneLine.replace('\n', ' ').replace('\r', ' ');
    write(atNs, "EV", oneLine);
}

void LineLog::write(qint64 atNs, const char *tag, const QString &payload)
{
    // Without an open file, logging does nothing, so callers need not check.
    if (m_fd < 0)
        return;
    // 1,002,003,004 ns becomes "1.002003"; without the padding the fraction would lose its leading
    // zeros.
    const QByteArray stamp = QByteArray::number(atNs / 1'000'000'000) + '.'
                             + QByteArray::number(atNs % 1'000'000'000 / 1000).rightJustified(6, '0');
    const QByteArray line = stamp + ' ' + tag + ' ' + payload.toLatin1() + '\n';
    // One write per line on an O_APPEND file: a reader never sees half a line from us
    // mixed with another writer's.
    qsizetype done = 0;
    // A short write goes on where it stopped; an error other than EINTR gives up the rest of the
    // line.
    while (done < line.size()) {
        const ssize_t n = ::write(m_fd, line.constData() + done, size_t(line.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

} // namespace sim
