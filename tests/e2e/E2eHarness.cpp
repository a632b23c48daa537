/*
 * Runs a program as a child process against a simulator on a serial link, and lets tests wait on
 * and examine both. The constructor builds a private temporary folder holding the link, settings,
 * data and runtime directories, and startApp() points the child at them through environment
 * variables. What the tests check comes from the simulator's log, the child's stderr and exit
 * state, its history files and /proc. Waiting is done in nested event loops, so process events are
 * still handled meanwhile. The free functions build, check and match the protocol frames that the
 * log holds.
 */
#include "tests/e2e/E2eHarness.h"

#include "platform/AppIdentity.h"
#include "platform/Settings.h"
#include "tests/support/FrameChecksum.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <QtDebug>

#include <csignal>

namespace e2e {

namespace {
constexpr char16_t STX = 0x02, ETX = 0x03, ACK = 0x06, NAK = 0x15;

// Lines the offscreen platform plugin writes on its own; not the program's doing.
bool knownNotice(const QString &line)
{
    // Splitting stderr at line ends leaves an empty last piece, so blank lines are dropped here
    // too.
    return line.trimmed().isEmpty() || line.contains(QLatin1String("does not support propagateSizeHints"));
}
} // namespace

// The address character is the channel plus 32, so channel 1 becomes '!' (33). The checksum covers
// the address up to the end of the data, without STX and ETX. frameItem() expects cmd to be one
// character and item four.
QString frame(int ch, const QString &cmd, const QString &item, const QString &data)
{
    const QString body = QString(QChar(char16_t(ch + 32))) + QLatin1Char(' ') + cmd + item + data;
    return QChar(STX) + body + frameChecksum(body) + QChar(ETX);
}

bool replyChecksumOk(const QString &reply)
{
    const int n = int(reply.size());
    if (n < 4 || (reply.at(0) != QChar(ACK) && reply.at(0) != QChar(NAK)) || reply.at(n - 1) != QChar(ETX))
        return false;
    // Leaves out the leading ACK or NAK, the two checksum characters and ETX: in a reply of 8
    // characters the body is at 1 to 4 and the sum at 5 and 6.
    return frameChecksum(reply.mid(1, n - 4)) == reply.mid(n - 3, 2);
}

// Undoes the offset of 32 that frame() adds; -1 means the text does not start as a request.
int frameChannel(const QString &f)
{
    if (f.size() < 2 || f.at(0) != QChar(STX))
        return -1;
    return f.at(1).unicode() - 32;
}

QString frameItem(const QString &f)
{
    // STX addr sub cmd item(4) ... sum(2) ETX; the "a" exchange has no item.
    if (f.size() < 10 || f.at(0) != QChar(STX) || f.at(3) == QLatin1Char('a'))
        return QString();
    return f.mid(4, 4);
}

// Gives nullopt if the process is gone before both files are opened. Memory values keep their
// defaults when their lines are absent.
std::optional<ProcStat> procStat(qint64 pid)
{
    if (pid <= 0)
        return std::nullopt;
    ProcStat s;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &l : status.readAll().split('\n')) {
        const QList<QByteArray> parts = l.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts[0] == "VmRSS:")
            s.rssKb = parts[1].toLongLong();
        else if (parts[0] == "VmHWM:")
            s.peakRssKb = parts[1].toLongLong();
    }
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = stat.readAll();
    // The command name may hold blanks: fields are counted after its closing parenthesis.
    const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // The first field after the parenthesis is the state, field 3 of the file, so utime (14) and
    // stime (15) are at 11 and 12, and 13 entries are needed.
    if (f.size() < 13)
        return std::nullopt;
    // The times are in clock ticks: at 100 ticks a second, 250 ticks are 2.5 seconds.
    const double tick = double(sysconf(_SC_CLK_TCK));
    s.cpuSecs = (f[11].toLongLong() + f[12].toLongLong()) / tick; // utime, stime
    return s;
}

// The third character is not compared, as it is a sub-address in a request but a code in a reply.
// The five characters from index 3 are the command and the item.
bool replyAnswers(const QString &reply, const QString &request)
{
    // STX/ACK/NAK addr sub-or-code cmd item(4) ...
    return reply.size() >= 8 && request.size() >= 8 && reply.at(1) == request.at(1)
           && reply.mid(3, 5) == request.mid(3, 5);
}

// Returns the request frames in order, without repeats that a slow reply explains; their number
// goes to dueRetries unless that is null. With a time-out of 1000 ms, say Q is answered at 10.1,
// then R is read at 10.2, answered at 10.7 and read again at 11.2. R could have gone out at 10.1,
// and 0.6 s is at least half the time-out, so the second R is left out. Had the reply come at
// 10.4, both would be returned.
QStringList requestsLessDueRetries(const QList<SimEvent> &events, int timeoutMs, int *dueRetries)
{
    // Each request with the time the simulator read it and the time of its reply. A
    // simulator held back by load reads several requests at once and logs them before
    // its replies, so a reply goes to the earliest request still open that it answers.
    struct Request {
        QString frame;
        double at = 0;
        double replyAt = -1; // -1: none
    };
    QList<Request> rs;
    for (const SimEvent &e : events) {
        if (e.tag == QLatin1String("RX")) {
            rs.append({e.payload, e.t, -1});
        } else if (e.tag == QLatin1String("TX")) {
            for (Request &r : rs)
                if (r.replyAt < 0 && r.at <= e.t && replyAnswers(e.payload, r.frame)) {
                    // One reply closes one request; without the break it would also mark later
                    // identical tries as answered.
                    r.replyAt = e.t;
                    break;
                }
        }
    }
    const double timeOut = timeoutMs / 1000.0;
    QStringList out;
    int due = 0;
    // When the program could first have sent the request before and this one (-1: not
    // known): after the reply before it came, or after a time-out; never after the
    // simulator read it.
    double earliestBefore = -1, earliest = -1;
    for (qsizetype i = 0; i < rs.size(); ++i) {
        const Request &r = rs[i];
        bool isDue = false;
        // Only a repeat straight after an identical, answered request can be due. A repeat of an
        // unanswered request stays in the output.
        if (i > 0 && r.frame == rs[i - 1].frame && rs[i - 1].replyAt >= 0) {
            // The first try's reply went out after this try was read, or took half a
            // time-out or more from the earliest moment the first try could have gone out.
            const double replyAt = rs[i - 1].replyAt;
            isDue = replyAt >= r.at || (earliestBefore >= 0 && replyAt - earliestBefore >= timeOut / 2);
        }
        if (isDue)
            ++due;
        else
            out << r.frame;
        double next = r.replyAt >= 0 ? r.replyAt : (earliest >= 0 ? earliest + timeOut : -1);
        // Caps the estimate at the time the next request was read. An unknown -1 passes through
        // unchanged.
        if (i + 1 < rs.size() && next > rs[i + 1].at)
            next = rs[i + 1].at;
        earliestBefore = earliest;
        earliest = next;
    }
    if (dueRetries)
        *dueRetries = due;
    return out;
}

// m_sim is built from m_simArgs and m_dir, so the class must declare both before it: members are
// initialised in declaration order. The link name here must match the one in linkPath().
Harness::Harness(QStringList simArgs)
    : m_simArgs(std::move(simArgs)),
      m_dir(std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/qtr-e2e-XXXXXX"))),
      m_sim(m_simArgs + QStringList{QStringLiteral("--link"), m_dir->filePath(QStringLiteral("tty-com1"))})
{
    QDir().mkpath(configHome());
    QDir().mkpath(dataHome());
    const QString run = m_dir->filePath(QStringLiteral("run"));
    QDir().mkpath(run);
    // Qt expects the runtime directory to be open to its owner only and warns on stderr otherwise,
    // which would show up in unexpectedStderr().
    QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The program is stopped before the simulator, so the other end of the line does not vanish while
// it is still running.
Harness::~Harness()
{
    if (appRunning())
        stopApp(3000);
    m_sim.stop();
    // A program that was killed leaves the serial layer's lock file of our link behind.
    for (const QString &lock : portLockFiles())
        QFile::remove(lock);
}

// The lock name is the link path with slashes turned into underscores: /tmp/qtr-e2e-abc/tty-com1
// gives LCK.._tmp_qtr-e2e-abc_tty-com1. Canonical paths keep a file from being listed twice where
// one lock directory is a link to another.
QStringList Harness::portLockFiles() const
{
    QString lockName = linkPath();
    lockName.replace(QLatin1Char('/'), QLatin1Char('_'));
    QStringList out;
    for (const char *dir : {"/var/lock/", "/run/lock/", "/tmp/"}) {
        const QString path = QLatin1String(dir) + QStringLiteral("LCK..") + lockName;
        if (QFileInfo::exists(path) && !out.contains(QFileInfo(path).canonicalFilePath()))
            out << QFileInfo(path).canonicalFilePath();
    }
    return out;
}

// Empty when QTR_APP is not set, in which case startApp() returns false.
QString Harness::appPath()
{
    return qEnvironmentVariable("QTR_APP");
}

bool Harness::startSim()
{
    return m_dir->isValid() && m_sim.start();
}

QString Harness::linkPath() const
{
    return m_dir->filePath(QStringLiteral("tty-com1"));
}

QString Harness::configHome() const
{
    return m_dir->filePath(QStringLiteral("config"));
}

QString Harness::dataHome() const
{
    return m_dir->filePath(QStringLiteral("data"));
}

QString Harness::settingsPath() const
{
    return configHome() + QLatin1Char('/') + QLatin1String(platform::OrganizationName) + QLatin1Char('/')
           + QLatin1String(platform::ApplicationName) + QStringLiteral(".ini");
}

QString Harness::programFolder() const
{
    return dataHome() + QLatin1Char('/') + QLatin1String(platform::OrganizationName) + QLatin1Char('/')
           + QLatin1String(platform::ApplicationName);
}

void Harness::setSetting(const QString &key, const QString &value)
{
    // The constructor creates only the configuration root, so the organization folder may not
    // exist yet.
    QDir().mkpath(QFileInfo(settingsPath()).path());
    platform::Settings s(settingsPath());
    s.save(key, value);
    s.sync();
}

QString Harness::setting(const QString &key, const QString &def) const
{
    const platform::Settings s(settingsPath());
    return s.get(key, def);
}

// May be called again once the program has ended; the new run discards the earlier run's stderr
// and exit state. A true result means only that the process was started, so use waitForPolling()
// to learn that it is talking to the simulator.
bool Harness::startApp(const QStringList &env)
{
    const QString exe = appPath();
    if (exe.isEmpty() || appRunning())
        return false;
    m_app = std::make_unique<QProcess>();
    m_stderr.clear();
    m_stopping = false;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
    e.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
    e.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir->filePath(QStringLiteral("run")));
    e.insert(QStringLiteral("QTR_COM1"), linkPath());
    e.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // LC_ALL and LC_MESSAGES take precedence over LANG, so inherited values would defeat the
    // setting above.
    e.remove(QStringLiteral("LC_ALL"));
    e.remove(QStringLiteral("LC_MESSAGES"));
    // Applied last, so a caller's entries override those above. Each is split at its first '=', so
    // "A=b=c" sets A to "b=c"; entries without a name or without '=' are skipped.
    for (const QString &kv : env) {
        const qsizetype eq = kv.indexOf(QLatin1Char('='));
        if (eq > 0)
            e.insert(kv.left(eq), kv.mid(eq + 1));
    }
    m_app->setProcessEnvironment(e);
    m_app->setWorkingDirectory(m_dir->path());
    m_app->setStandardOutputFile(QProcess::nullDevice());
    // As a desktop session starts it: whatever this test process ignores or blocks, the
    // program meets each end signal, and the file-size limit's, with its default
    // disposition.
    m_app->setChildProcessModifier([] {
        ::signal(SIGXFSZ, SIG_DFL);
        // This runs in the child between fork and exec, so only async-signal-safe calls belong
        // here. Ignored signals and the signal mask survive exec, which is why both are reset.
        sigset_t ends;
        sigemptyset(&ends);
        for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
            ::signal(sig, SIG_DFL);
            sigaddset(&ends, sig);
        }
        ::sigprocmask(SIG_UNBLOCK, &ends, nullptr);
    });
    QObject::connect(m_app.get(), &QProcess::readyReadStandardError, m_app.get(), [this] { collectStderr(); });
    m_app->start(exe, {});
    return m_app->waitForStarted(5000);
}

// True only if the program was running and ended within the time after SIGTERM; false if it had
// already ended by itself.
bool Harness::stopApp(int timeoutMs)
{
    if (!m_app)
        return false;
    m_stopping = true;
    if (!appRunning()) {
        collectStderr();
        return false;
    }
    return signalApp(SIGTERM, timeoutMs);
}

// A program that outlasts the time-out is killed, so the call can take up to two seconds longer
// and returns false. True says that it ended in time, not that it ended well; appExitCode() tells
// that.
bool Harness::signalApp(int signo, int timeoutMs)
{
    if (!appRunning())
        return false;
    m_stopping = true;
    ::kill(pid_t(m_app->processId()), signo);
    const bool ended = m_app->waitForFinished(timeoutMs);
    if (!ended) {
        m_app->kill();
        m_app->waitForFinished(2000);
    }
    collectStderr();
    return ended;
}

// -1 stands for no exit code: never started, still running, or ended by a signal.
int Harness::appExitCode() const
{
    if (!m_app || appRunning() || m_app->exitStatus() != QProcess::NormalExit)
        return -1;
    return m_app->exitCode();
}

bool Harness::killApp()
{
    if (!appRunning())
        return false;
    m_stopping = true;
    m_app->kill();
    const bool ended = m_app->waitForFinished(5000);
    collectStderr();
    return ended;
}

// QProcess learns of an exit while an event loop or one of its wait calls runs, so in a loop
// without either this can stay true after the program has died.
bool Harness::appRunning() const
{
    return m_app && m_app->state() == QProcess::Running;
}

qint64 Harness::appPid() const
{
    return m_app ? m_app->processId() : 0;
}

// Reading empties QProcess's buffer, so the bytes are appended to m_stderr, which holds the whole
// run's output.
void Harness::collectStderr()
{
    if (m_app)
        m_stderr += m_app->readAllStandardError();
}

// Fetches pending output even from const callers. The whole byte buffer is decoded each time, so a
// multi-byte character split between two reads still comes out right.
QString Harness::appStderr() const
{
    const_cast<Harness *>(this)->collectStderr();
    return QString::fromLocal8Bit(m_stderr);
}

QStringList Harness::unexpectedStderr() const
{
    QStringList out;
    for (const QString &l : appStderr().split(QLatin1Char('\n')))
        if (!knownNotice(l))
            out << l;
    return out;
}

QString Harness::appExitDescription() const
{
    if (!m_app)
        return QStringLiteral("not started");
    if (appRunning())
        return QStringLiteral("running");
    return QStringLiteral("ended (%1, code %2) %3")
        .arg(m_app->exitStatus() == QProcess::CrashExit ? QStringLiteral("signal/crash") : QStringLiteral("exit"))
        .arg(m_app->exitCode())
        .arg(m_stopping ? QStringLiteral("when stopped") : QStringLiteral("on its own"));
}

QString Harness::describe(int simLines) const
{
    QString out = QStringLiteral("program %1").arg(appExitDescription());
    const QStringList err = unexpectedStderr();
    if (!err.isEmpty())
        out += QStringLiteral("; stderr: ") + err.join(QStringLiteral(" | "));
    const QStringList log = m_sim.log();
    out += QStringLiteral("; simulator log (last %1 of %2 lines):\n")
               .arg(qMin<qsizetype>(simLines, log.size()))
               .arg(log.size());
    out += log.mid(qMax<qsizetype>(0, log.size() - simLines)).join(QLatin1Char('\n'));
    return out;
}

// The condition is called repeatedly, from timer events too, so it should be quick and bear
// repetition. It is tested once before any waiting, so a condition already met returns at once.
bool Harness::waitFor(const std::function<bool()> &cond, int timeoutMs, int pollMs)
{
    if (cond())
        return true;
    QEventLoop loop;
    QTimer poll;
    QTimer deadline;
    bool met = false;
    poll.setInterval(pollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (cond()) {
            met = true;
            loop.quit();
        }
    });
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start();
    deadline.start(timeoutMs);
    loop.exec();
    // The last test catches a condition that came true between the final poll and the deadline.
    // One that a poll saw met counts even if it no longer holds.
    return met || cond();
}

void Harness::pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// An exit of the program ends the wait early, and the final appRunning() turns that into false.
bool Harness::waitForPolling(int timeoutMs)
{
    return waitFor(
               [this] {
                   if (!appRunning())
                       return true; // no use waiting; the caller checks appRunning()
                   // A non-empty item means the frame has at least 10 characters, so the item test
                   // must come before at(3).
                   for (const QString &f : m_sim.received())
                       if (frameItem(f) == QLatin1String("0085") && f.at(3) == QLatin1Char(' '))
                           return true;
                   return false;
               },
               timeoutMs, 100)
           && appRunning();
}

// Counts all matching frames in received(), including those from before the call; to wait for a
// further one, pass a count above the present number.
bool Harness::waitForFrame(const QString &f, int timeoutMs, int count)
{
    return waitFor([&] { return m_sim.received().count(f) >= count; }, timeoutMs);
}

bool Harness::waitForNextRequest(int timeoutMs)
{
    // Exchanges never overlap: a request that comes after every reply logged so far means
    // the program has finished with those replies.
    const qsizetype seen = m_sim.log().size();
    return waitFor(
        [&] {
            const QStringList log = m_sim.log();
            for (qsizetype i = seen; i < log.size(); ++i)
                if (log[i].section(QLatin1Char(' '), 1, 1) == QLatin1String("RX"))
                    return true;
            return false;
        },
        timeoutMs);
}

// Splits a line at its first two blanks: "1.25 RX abc" gives time 1.25, tag RX and payload abc.
// Lines with fewer blanks are skipped, and EV payloads are taken as they stand, without
// unescaping.
QList<SimEvent> Harness::simEvents() const
{
    QList<SimEvent> out;
    for (const QString &l : m_sim.log()) {
        const qsizetype a = l.indexOf(QLatin1Char(' '));
        const qsizetype b = a < 0 ? -1 : l.indexOf(QLatin1Char(' '), a + 1);
        if (b < 0)
            continue;
        SimEvent e;
        e.t = l.left(a).toDouble();
        e.tag = l.mid(a + 1, b - a - 1);
        e.payload = e.tag == QLatin1String("EV") ? l.mid(b + 1) : SimProcess::unescape(l.mid(b + 1));
        out << e;
    }
    return out;
}

// QDir::Time puts the newest first and Reversed turns that round, so the list runs from oldest to
// newest by modification time; historyPath() relies on this in taking the last.
QStringList Harness::historyFiles() const
{
    QDir d(programFolder() + QStringLiteral("/History"));
    const QFileInfoList files = d.entryInfoList({QStringLiteral("His_*.txt")}, QDir::Files,
                                                QDir::Time | QDir::Reversed);
    QStringList out;
    for (const QFileInfo &fi : files)
        out << fi.absoluteFilePath();
    return out;
}

QString Harness::historyPath() const
{
    const QStringList f = historyFiles();
    return f.isEmpty() ? QString() : f.last();
}

// An empty result can mean that there is no history file, that it cannot be opened or that it is
// empty.
QByteArray Harness::historyBytes() const
{
    QFile f(historyPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// With no line end in the data, lastIndexOf() gives -1 and everything is cut. Empty lines are
// dropped, so positions in the result count non-empty lines only.
QStringList Harness::historyLines() const
{
    QByteArray data = historyBytes();
    // Only whole lines: the program may be half way through one.
    data.truncate(data.lastIndexOf('\n') + 1);
    QStringList out;
    for (QByteArray l : data.split('\n')) {
        if (l.endsWith('\r'))
            l.chop(1);
        if (!l.isEmpty())
            out << QString::fromUtf8(l);
    }
    return out;
}

// Leaves out the first two non-empty lines of the newest file; with two or fewer the list is
// empty.
QStringList Harness::historyEvents() const
{
    return historyLines().mid(2);
}

std::optional<ProcStat> Harness::appStat() const
{
    return appRunning() ? procStat(appPid()) : std::nullopt;
}

} // namespace e2e
