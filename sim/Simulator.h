#pragma once
// The simulator process: pty, line timing, the controllers, the log and the control
// lines read from stdin, served from one poll(2) loop that sleeps in the OS between
// events.
#include "Line.h"
#include "LineLog.h"
#include "Network.h"
#include "Pty.h"

#include <QStringList>

namespace sim {

// Decimal ("-5", "1234") or 0x-hex ("0x8000") number of a control line or option.
std::optional<int> parseNumber(const QString &text);

struct SimOptions {
    QList<int> channels; // present channel indexes
    ControllerDefaults defaults;
    LineTiming timing;
    QString linkPath;
    QString logPath;
    unsigned seed = 1;
    bool matchBaud = false; // ignore frames while the program's speed differs
    bool useStdin = true;
    QStringList startCommands; // control lines run before the pty path is printed
};

class Simulator
{
public:
    explicit Simulator(const SimOptions &options);

    // Log, pty, start commands; false with *error set.
    bool start(QString *error);
    QString devicePath() const { return m_pty.slavePath(); }

    // Serves until quit, end of stdin or a termination signal. Returns the exit code.
    int run();

    // One control line; the answer is "ok", "ok <value>" or "err <reason>".
    QString execute(const QString &line);

    static qint64 nowNs();

private:
    QString executeSet(const QList<int> &chs, const QStringList &args);
    QString reopen();
    void serviceLine(qint64 now);
    void readPty(qint64 now);
    void flushOut();
    void readStdin();
    void say(const QByteArray &line);

    SimOptions m_opt;
    Network m_net;
    Line m_line;
    Pty m_pty;
    LineLog m_log;
    QByteArray m_outPending; // reply bytes the pty did not take yet
    QByteArray m_stdinBuf;
    bool m_quit = false;
};

} // namespace sim
