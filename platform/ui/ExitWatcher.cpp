#include "platform/ui/ExitWatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

// [0] read by the event loop, [1] written by the handler; both non-blocking, so a
// handler never waits on a full pipe (one byte already there says enough).
int g_pipe[2] = {-1, -1};
std::array<struct sigaction, kSignals.size()> g_previous{};
std::array<bool, kSignals.size()> g_installed{};

void onExitSignal(int signo)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signo);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

ExitWatcher::ExitWatcher(QObject *parent) : QObject(parent)
{
    Q_ASSERT(g_pipe[0] < 0);
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return; // the signals keep their default action
    }
    for (size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction current {};
        if (::sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction sa {};
        sa.sa_handler = onExitSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        g_installed[i] = ::sigaction(kSignals[i], &sa, &g_previous[i]) == 0;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    m_notifier->setEnabled(false);
    connect(m_notifier, &QSocketNotifier::activated, this, &ExitWatcher::readPipe);
}

ExitWatcher::~ExitWatcher()
{
    for (size_t i = 0; i < kSignals.size(); ++i) {
        if (g_installed[i])
            ::sigaction(kSignals[i], &g_previous[i], nullptr);
        g_installed[i] = false;
    }
    for (int &fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void ExitWatcher::ending()
{
    // Their default action would end the process with the signal's status.
    for (size_t i = 0; i < kSignals.size(); ++i) {
        if (!g_installed[i])
            continue;
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(kSignals[i], &ignore, nullptr);
        g_installed[i] = false;
    }
}

void ExitWatcher::start()
{
    if (m_started)
        return;
    m_started = true;
    if (m_notifier)
        m_notifier->setEnabled(true);
    QCoreApplication *app = QCoreApplication::instance();
    // Qt's own quits (the last window closed, the last event-loop locker gone) are posted
    // by Qt itself and are not the session's end: switched off, so that a quit which
    // reaches the application comes from the session manager. The program ends itself.
    QCoreApplication::setQuitLockEnabled(false);
    if (auto *gui = qobject_cast<QGuiApplication *>(app)) {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        connect(
            gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { emit saveRequested(); },
            Qt::DirectConnection);
    }
    app->installEventFilter(this);
}

bool ExitWatcher::eventFilter(QObject *watched, QEvent *event)
{
    // The session manager's end comes as a quit of the application, which would close
    // the windows one by one, and the main window would ask before it closes.
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        emit exitRequested();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ExitWatcher::readPipe()
{
    unsigned char bytes[16];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {}
    emit exitRequested();
}

} // namespace platform
