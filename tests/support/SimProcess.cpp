/*
 * Runs the simulator as a child process, sends it control lines over stdin and reads its frames
 * back from the log file. start() must succeed first: it makes a temporary folder for the log,
 * launches the program and takes the device path from its first output line. command() then trades
 * one line for one answer, while received() and sent() re-read the log from m_logOffset, which
 * clearLog() moves forward. stop() ends the process but keeps the folder, so the log stays
 * readable until the next start() or destruction.
 */
#include "SimProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtDebug>

#include <fcntl.h>
#include <unistd.h>

namespace {
// Names the simulator writes for control characters in its log.
struct CtrlName {
    char code;
    const char *name;
};
constexpr CtrlName kCtrlNames[] = {
    {0x02, "STX"}, {0x03, "ETX"}, {0x06, "ACK"}, {0x15, "NAK"}, {0x1B, "ESC"},
};

// Reads one line from the process within the deadline; false on timeout or exit.
bool readLine(QProcess &p, QDeadlineTimer deadline, QString &line)
{
    while (!p.canReadLine()) {
        if (p.state() != QProcess::Running || deadline.hasExpired())
            return false;
        // remainingTime() may reach 0 after the check above; qMax keeps the wait at 1 ms or more
        // and never passes a negative value, which would mean no timeout.
        if (!p.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
    }
    line = QString::fromLatin1(p.readLine()).trimmed();
    return true;
}
} // namespace

SimProcess::SimProcess(QStringList args) : m_args(std::move(args)) {}

SimProcess::~SimProcess()
{
    stop();
}

bool SimProcess::start(int timeoutMs)
{
    // The old process has to end first, because replacing m_dir below deletes the folder that
    // holds its log.
    stop();
    const QString exe = qEnvironmentVariable("QTR_SIM");
    if (exe.isEmpty()) {
        qWarning("SimProcess: QTR_SIM is not set");
        return false;
    }
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid())
        return false;
    m_logPath = m_dir->filePath("sim.log");
    m_logOffset = 0;
    QStringList args = m_args + QStringList{"--log", m_logPath};
    const qsizetype link = m_args.indexOf(QStringLiteral("--link"));
    // "--link" counts only with a value behind it: for {"--link", "/tmp/p"} link is 0, 0 + 1 < 2
    // holds and the port is "/tmp/p".
    if (link >= 0 && link + 1 < m_args.size()) {
        m_port = m_args.at(link + 1);
    } else {
        m_port = m_dir->filePath("port");
        args << QStringLiteral("--link") << m_port;
    }
    m_proc = std::make_unique<QProcess>();
    m_proc->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_proc->start(exe, args);
    if (!m_proc->waitForStarted(timeoutMs)) {
        qWarning() << "SimProcess: cannot start" << exe << m_proc->errorString();
        m_proc.reset();
        return false;
    }
    QString line;
    if (!readLine(*m_proc, QDeadlineTimer(timeoutMs), line) || !line.startsWith('/')) {
        qWarning() << "SimProcess: no device path from the simulator:" << line;
        stop();
        return false;
    }
    m_device = line;
    // A restart gives a new port path: the variables pointed at the old one follow.
    for (int n : std::as_const(m_pointed))
        pointCom(n);
    return true;
}

void SimProcess::stop()
{
    if (!m_proc)
        return;
    if (m_proc->state() == QProcess::Running) {
        m_proc->write("quit\n");
        m_proc->closeWriteChannel();
        // Each stage gets its own wait, so a process that ignores both "quit" and terminate()
        // holds the caller for 3 + 2 s before kill().
        if (!m_proc->waitForFinished(3000)) {
            m_proc->terminate();
            if (!m_proc->waitForFinished(2000)) {
                m_proc->kill();
                m_proc->waitForFinished(2000);
            }
        }
    }
    m_proc.reset();
}

bool SimProcess::isRunning() const
{
    return m_proc && m_proc->state() == QProcess::Running;
}

QString SimProcess::devicePath() const
{
    return m_device;
}

QString SimProcess::portPath() const
{
    return m_port;
}

void SimProcess::pointCom(int n)
{
    // start() calls this while it iterates over m_pointed; numbers already in the list are not
    // appended, so that loop never changes the list under itself.
    if (!m_pointed.contains(n))
        m_pointed.append(n);
    qputenv(QByteArray("QTR_COM") + QByteArray::number(n), QFile::encodeName(m_port));
}

QString SimProcess::command(const QString &line)
{
    // Cleared up front so that each early return and an "err" answer leave lastCommandOk() false.
    m_lastOk = false;
    if (!isRunning()) {
        qWarning() << "SimProcess: command without a running simulator:" << line;
        return QStringLiteral("err not running");
    }
    m_proc->write(line.toLatin1() + '\n');
    m_proc->waitForBytesWritten(2000);
    QString answer;
    if (!readLine(*m_proc, QDeadlineTimer(5000), answer)) {
        qWarning() << "SimProcess: no answer to" << line;
        return QStringLiteral("timeout");
    }
    if (answer == QLatin1String("ok") || answer.startsWith(QLatin1String("ok "))) {
        m_lastOk = true;
        // Drops "ok" and the space: "ok /dev/pts/4" becomes "/dev/pts/4", and a bare "ok", shorter
        // than three characters, becomes an empty string.
        answer = answer.mid(3);
        // A reopened pty can have another number, so the device path follows the answer; m_port
        // stays the same.
        if (line.trimmed().startsWith(QLatin1String("reopen")) && answer.startsWith('/'))
            m_device = answer;
        return answer;
    }
    qWarning() << "SimProcess:" << line << "->" << answer;
    return answer;
}

bool SimProcess::lastCommandOk() const
{
    return m_lastOk;
}

QString SimProcess::logPath() const
{
    return m_logPath;
}

QStringList SimProcess::log() const
{
    QFile f(m_logPath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    f.seek(m_logOffset);
    QByteArray data = f.readAll();
    // Only whole lines: the simulator may be half way through one.
    const int end = data.lastIndexOf('\n');
    // "a\nb\nc" has its last newline at 3 and is cut to "a\nb\n"; without a newline, -1 + 1
    // empties the data.
    data.truncate(end + 1);
    QStringList lines;
    for (const QByteArray &l : data.split('\n'))
        if (!l.isEmpty())
            lines << QString::fromLatin1(l);
    return lines;
}

void SimProcess::clearLog()
{
    QFile f(m_logPath);
    if (!f.open(QIODevice::ReadOnly)) {
        m_logOffset = 0;
        return;
    }
    QByteArray data = f.readAll();
    // The offset stops behind the last whole line, not at the end of the file: for "ab\ncd" it is
    // 3, so "cd" is still returned in full once its newline arrives.
    m_logOffset = data.lastIndexOf('\n') + 1;
}

bool SimProcess::writeAsProgram(const QByteArray &bytes)
{
    // O_NOCTTY keeps the pty from becoming the test's controlling terminal, and O_CLOEXEC keeps
    // the descriptor out of child processes.
    const int fd = ::open(QFile::encodeName(m_device).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    return ok;
}

QStringList SimProcess::receivedBefore(const QString &sentinel, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QStringList r = received();
    while (!r.contains(sentinel) && !deadline.hasExpired()) {
        QThread::msleep(5);
        r = received();
    }
    // Checked again because the loop may also end on the deadline. In that case the log is not
    // cleared, and the same frames can be read once more.
    if (!r.contains(sentinel))
        return r << QStringLiteral("(no sentinel)");
    // r already holds the frames. The offset is shared, so this also drops the sent() lines logged
    // so far, and any frames behind the sentinel.
    clearLog();
    return r.mid(0, r.indexOf(sentinel));
}

QStringList SimProcess::framesTagged(const QString &tag) const
{
    // "<time> <tag> <payload>"
    QStringList out;
    for (const QString &l : log()) {
        const int a = l.indexOf(' ');
        const int b = a < 0 ? -1 : l.indexOf(' ', a + 1);
        if (b < 0)
            continue;
        // In "12.5 RX <STX>A" a is 4 and b is 7, so the tag is the 2 characters from 5 and the
        // payload starts at 8; further spaces belong to the payload.
        if (QStringView(l).mid(a + 1, b - a - 1) == tag)
            out << unescape(l.mid(b + 1));
    }
    return out;
}

QStringList SimProcess::received() const
{
    return framesTagged(QStringLiteral("RX"));
}

QStringList SimProcess::sent() const
{
    return framesTagged(QStringLiteral("TX"));
}

QString SimProcess::unescape(const QString &payload)
{
    QString out;
    for (int i = 0; i < payload.size(); ++i) {
        const QChar c = payload.at(i);
        const int close = c == '<' ? payload.indexOf('>', i) : -1;
        // A '<' with no '>' after it is ordinary text, like any other character.
        if (close < 0) {
            out += c;
            continue;
        }
        const QString name = payload.mid(i + 1, close - i - 1);
        bool named = false;
        for (const CtrlName &n : kCtrlNames)
            if (name == QLatin1String(n.name)) {
                out += QChar(n.code);
                named = true;
            }
        if (!named) {
            bool ok = false;
            const int v = name.toInt(&ok, 16);
            // Anything but exactly two hex digits is no escape: only the '<' is copied and the
            // scan goes on with the character after it. "<1F>" gives 0x1F.
            if (!ok || name.size() != 2) {
                out += c;
                continue;
            }
            out += QChar(v);
        }
        // Continues behind the '>', as the loop's ++i steps over it.
        i = close;
    }
    return out;
}

QString SimProcess::escape(const QString &raw)
{
    QString out;
    for (QChar c : raw) {
        const ushort u = c.unicode();
        // '<' is escaped, as "<3C>", because unescape() would take it for the start of a name; a
        // lone '>' needs no escape.
        if (u >= 0x20 && u < 0x7F && u != '<') {
            out += c;
            continue;
        }
        bool named = false;
        for (const CtrlName &n : kCtrlNames)
            if (u == ushort(n.code)) {
                out += QLatin1Char('<') + QLatin1String(n.name) + QLatin1Char('>');
                named = true;
            }
        if (!named)
            out += QStringLiteral("<%1>").arg(u & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}
