#pragma once
// The ends that do not come from the operator: SIGTERM, SIGINT and SIGHUP (a logout, a
// shutdown, a service manager, a closed terminal) and the desktop session's end. Each
// leaves as a Qt signal from the event loop; the signal handler itself only writes the
// signal's number into a pipe, which is all a handler may safely do.
//
// One watcher per process. The handlers are in place from construction, so a signal that
// comes during start-up waits in the pipe instead of killing the program; it is reported
// once start() has been called and an event loop runs. A signal that was ignored when the
// program started (nohup, a background job) stays ignored.
#include <QObject>

class QSocketNotifier;

namespace platform {

class ExitWatcher : public QObject
{
    Q_OBJECT
public:
    explicit ExitWatcher(QObject *parent = nullptr);
    // Puts the handlers found at construction back, unless the program is ending.
    ~ExitWatcher() override;
    ExitWatcher(const ExitWatcher &) = delete;
    ExitWatcher &operator=(const ExitWatcher &) = delete;

    // Reports from now on, a signal that came before included; also watches the session.
    // Qt's own quits (after the last window closes, or the last event-loop locker) are
    // switched off from here on: the program ends itself, and a quit that reaches the
    // application is the session manager's.
    void start();
    // The program is ending: the end signals are ignored from now on, and stay ignored
    // after the watcher is gone, so a further one cannot kill the process on its way out.
    void ending();

signals:
    // A signal came, or the session manager ends the program: end without asking.
    void exitRequested();
    // The session manager asks for the program's data (a logout, or a checkpoint after
    // which the program goes on): save without asking. Delivered directly, as the session
    // manager waits for the answer.
    void saveRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
    bool m_started = false;
};

} // namespace platform
