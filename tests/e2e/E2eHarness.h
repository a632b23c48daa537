#pragma once
// End-to-end rig: the controller simulator on a pseudo-terminal, reached through a fixed
// symlink (so a "reopen" of the simulator's pty keeps the program's port name), and the
// program itself ($QTR_APP) as a child process with settings and data folders of its own.
//
//   e2e::Harness h({"--channels", "1-3"});
//   QVERIFY(h.startSim());
//   h.setSetting("Time_Count", "1");        // before the program starts
//   QVERIFY(h.startApp());
//   QVERIFY(h.waitForPolling());            // the start-up scan is over
//   h.sim().command("set 2 stat 0x0004");
//   QVERIFY(h.waitFor([&] { return h.historyEvents().size() == 1; }, 5000));
//   QVERIFY(h.stopApp());
//
// Waiting polls files and logs from a local event loop with a timer, so the program's
// output keeps being collected while a test waits; every wait is bounded.
#include "tests/support/SimProcess.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QProcess;
class QTemporaryDir;

namespace e2e {

// Frame texts as they travel on the line (Latin-1, control characters as themselves).
QString frame(int ch, const QString &cmd, const QString &item, const QString &data = QString());
inline QString readFrame(int ch, const QString &item)
{
    return frame(ch, QStringLiteral(" "), item);
}
inline QString writeFrame(int ch, const QString &item, const QString &data)
{
    return frame(ch, QStringLiteral("P"), item, data);
}
// True when a reply (ACK or NAK .. ETX) carries the checksum of its own body.
bool replyChecksumOk(const QString &reply);
// Channel index of a request frame (STX addr ...), -1 when it is not one.
int frameChannel(const QString &frame);
// Item code of a request frame ("" for the "a" exchange or a malformed frame).
QString frameItem(const QString &frame);

// One line of the simulator's log.
struct SimEvent {
    double t = 0;    // monotonic seconds
    QString tag;     // RX, TX, JUNK, EV
    QString payload; // RX/TX/JUNK unescaped to raw bytes; EV as logged
};

// CPU time and memory of a running process, from /proc.
struct ProcStat {
    qint64 rssKb = 0;
    qint64 peakRssKb = 0;
    double cpuSecs = 0; // user + system
};
std::optional<ProcStat> procStat(qint64 pid);

// True when a reply (ACK/NAK) answers the request frame: same address, command and item.
bool replyAnswers(const QString &reply, const QString &request);

// The requests in line order, less each second try that was due: one right after the same
// request whose reply went out after the second try was read, or half a time-out
// (timeoutMs) or more after the earliest moment the program could have sent the first.
// Such a reply is within reach of a loaded machine, where the program rightly stopped
// waiting; a second try after a prompt reply (or after none) stays in the list.
// dueRetries counts what was left out.
QStringList requestsLessDueRetries(const QList<SimEvent> &events, int timeoutMs, int *dueRetries = nullptr);

class Harness
{
public:
    // Extra simulator arguments; "--link" is always added.
    explicit Harness(QStringList simArgs = {"--channels", "1-95", "--still"});
    ~Harness();
    Harness(const Harness &) = delete;
    Harness &operator=(const Harness &) = delete;

    // $QTR_APP, empty when the test runs without it.
    static QString appPath();

    bool startSim();
    SimProcess &sim() { return m_sim; }
    QString linkPath() const; // what QTR_COM1 names
    // The serial layer's lock files of the link that exist now: one while the program
    // holds the port open, none after it closed it.
    QStringList portLockFiles() const;

    // The program's own folders (fresh per harness).
    QString configHome() const;
    QString dataHome() const;
    QString settingsPath() const;  // the program's INI file
    QString programFolder() const; // its data folder (chart files, History, Logging)

    // The settings store as the program sees it, written before a start or read after a stop.
    void setSetting(const QString &key, const QString &value);
    QString setting(const QString &key, const QString &def = QString()) const;

    // Runs the program with QTR_COM1 on the simulator's link; env adds or replaces
    // variables ("LANG=ja_JP.UTF-8"). False when it cannot be started.
    bool startApp(const QStringList &env = {});
    // SIGTERM, then a kill when it lingers. True when the program was still running
    // until asked to stop and then ended within the time.
    bool stopApp(int timeoutMs = 5000);
    // Sends the signal; true when the program then ended within the time (else it is
    // killed). appExitCode() tells how it ended.
    bool signalApp(int signo, int timeoutMs = 5000);
    // The exit status of a program that returned from main; -1 while it runs or when a
    // signal ended it.
    int appExitCode() const;
    // SIGKILL, as a crash or a hard kill ends it: nothing of the program's own runs, the
    // port is left open as it was. True when it was running and has ended.
    bool killApp();
    bool appRunning() const;
    qint64 appPid() const;
    // Everything the program wrote to stderr so far, and the lines of it that are not
    // the platform plugin's known notices.
    QString appStderr() const;
    QStringList unexpectedStderr() const;
    QString appExitDescription() const;
    // For failure messages: the program's state, its stderr and the simulator's last lines.
    QString describe(int simLines = 12) const;

    // Runs the event loop until cond() holds (tested every pollMs) or the time is over.
    static bool waitFor(const std::function<bool()> &cond, int timeoutMs, int pollMs = 50);
    static void pause(int ms);

    // The start-up scan is over: the simulator has seen a status word read, which only
    // the poll rotation makes.
    bool waitForPolling(int timeoutMs = 60000);
    // The simulator has received this frame (count times) since its log was last cleared.
    bool waitForFrame(const QString &frame, int timeoutMs, int count = 1);
    // The program has finished with every reply logged so far: it has sent a request
    // after them.
    bool waitForNextRequest(int timeoutMs = 30000);

    QList<SimEvent> simEvents() const; // since the simulator's log was last cleared

    // This run's alarm history file(s), newest last, and its lines without CR LF.
    QStringList historyFiles() const;
    QString historyPath() const;
    QByteArray historyBytes() const;
    QStringList historyLines() const;
    QStringList historyEvents() const; // the lines after the two header lines

    // The resident memory and CPU time of the running program.
    std::optional<ProcStat> appStat() const;

private:
    void collectStderr();

    QStringList m_simArgs;
    std::unique_ptr<QTemporaryDir> m_dir;
    SimProcess m_sim;
    std::unique_ptr<QProcess> m_app;
    QByteArray m_stderr;
    bool m_stopping = false;
};

} // namespace e2e
