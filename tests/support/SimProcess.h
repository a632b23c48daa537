#pragma once
// Test fixture: runs the controller-network simulator (qtr-sim, path in $QTR_SIM) on a
// pseudo-terminal, talks to it over its stdin and reads back its line log.
//
//   SimProcess sim({"--channels", "1-3,12", "--still"});
//   QVERIFY(sim.start());
//   sim.pointCom(1);                      // QTR_COM1 = the port the program should open
//   sim.command("fault 2 nak 5");         // waits until the simulator has applied it
//   ... run the program's line code ...
//   QCOMPARE(sim.received().first(), QString("\x02   0080D8\x03"));
//
// The program opens the pty through portPath(), a symlink of this simulator's own (in its
// temporary folder, or the "--link" given) that a "hangup" removes and a "reopen" makes
// again. A pty number freed by a hang-up soon belongs to another test's simulator; a
// program reopening its port must never reach that one.
//
// command() blocks until the simulator answers the line ("ok ..." or "err ..."), so a
// fault or value is in force before the next request reaches the simulator.
// received()/sent() decode the log back into raw frames (STX..ETX / ACK-or-NAK..ETX, one
// QString per frame, Latin-1, control characters as themselves).
#include <QString>
#include <QStringList>
#include <memory>

class QProcess;
class QTemporaryDir;

class SimProcess
{
public:
    explicit SimProcess(QStringList args = {}); // extra qtr-sim arguments
    ~SimProcess();                              // stops it
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    bool start(int timeoutMs = 5000); // runs $QTR_SIM, reads the pty path from its first line
    void stop();                      // "quit", then terminate/kill if it lingers
    bool isRunning() const;

    QString devicePath() const; // slave side of the pty ("/dev/pts/N"); changes with "reopen"
    QString portPath() const;   // the symlink to it, there while the pty is open
    void pointCom(int n = 1);   // qputenv("QTR_COMn", portPath())

    // One control line (see qtr-sim --help). Returns the simulator's answer without the
    // leading "ok " ("" for a plain "ok"); on "err ..." or no answer within 5 s it logs a
    // warning and returns the answer as is ("err ..." / "timeout").
    QString command(const QString &line);
    bool lastCommandOk() const;

    QStringList received() const; // every frame the simulator received, in order
    QStringList sent() const;     // every reply it sent (garbage and all), in order
    QStringList log() const;      // all log lines since the last clearLog()
    void clearLog();              // later log()/received()/sent() start after this point
    QString logPath() const;

    // To know that nothing more is on its way: a sentinel frame is put on the line behind
    // whatever the program wrote (writeAsProgram() does so from the program's side of the
    // pty when the program's port is closed), and receivedBefore() waits, without running
    // any event loop, until the simulator has logged it. It returns the frames received
    // before the sentinel and clears the log; "(no sentinel)" ends the list when it never came.
    bool writeAsProgram(const QByteArray &bytes);
    QStringList receivedBefore(const QString &sentinel, int timeoutMs = 5000);

    // Log payload escaping used by qtr-sim: printable ASCII as is, other bytes and '<' as
    // <NAME> (<STX> <ETX> <ACK> <NAK> <ESC>) or <hh>.
    static QString unescape(const QString &payload);
    static QString escape(const QString &raw);

private:
    QStringList framesTagged(const QString &tag) const;

    QStringList m_args;
    std::unique_ptr<QProcess> m_proc;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_device;
    QString m_port;
    QString m_logPath;
    qint64 m_logOffset = 0;
    QList<int> m_pointed;
    bool m_lastOk = false;
};
