// The end signals and the session's quit as Qt signals of the event loop: the process
// survives them, nothing is reported before start() or from inside the handler, an
// ignored signal stays ignored, the handlers found before are put back, and once the
// program is ending further signals change nothing.
#include "platform/ui/ExitWatcher.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A pipe of the test's own, written after the signal: once its notifier has fired, the
// event loop has looked at the watcher's pipe too.
class Sentinel
{
public:
    Sentinel()
    {
        if (::pipe2(m_fd, O_CLOEXEC | O_NONBLOCK) != 0)
            m_fd[0] = m_fd[1] = -1;
        m_notifier = std::make_unique<QSocketNotifier>(m_fd[0], QSocketNotifier::Read);
    }
    ~Sentinel()
    {
        m_notifier.reset();
        ::close(m_fd[0]);
        ::close(m_fd[1]);
    }
    // Writes the byte and waits until the event loop has seen it.
    bool pass()
    {
        QSignalSpy seen(m_notifier.get(), &QSocketNotifier::activated);
        const char byte = 1;
        if (::write(m_fd[1], &byte, 1) != 1)
            return false;
        const bool ok = seen.wait(30000);
        char sink;
        while (::read(m_fd[0], &sink, 1) > 0) {}
        return ok;
    }

private:
    int m_fd[2];
    std::unique_ptr<QSocketNotifier> m_notifier;
};

void (*handlerOf(int sig))(int)
{
    struct sigaction sa {};
    ::sigaction(sig, nullptr, &sa);
    return sa.sa_handler;
}

void setHandler(int sig, void (*handler)(int))
{
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, nullptr);
}

void marker(int) {}

constexpr int kEnds[3] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

class tst_ExitWatcher : public QObject
{
    Q_OBJECT
private slots:
    // Each test starts as a program does: default dispositions, whatever this process had.
    void init();
    void cleanup();

    void signalReportedFromEventLoop_data();
    void signalReportedFromEventLoop();
    void heldUntilStart();
    void repeatedSignals();
    void ignoredSignalStaysIgnored();
    void handlersPutBack();
    void endingIgnoresFurtherSignals();
    void sessionQuitEndsWithoutClosingWindows();
    void lastWindowClosedIsNotTheSessionsEnd();

private:
    struct sigaction m_saved[3]{};
};

void tst_ExitWatcher::init()
{
    for (int i = 0; i < 3; ++i) {
        ::sigaction(kEnds[i], nullptr, &m_saved[i]);
        setHandler(kEnds[i], SIG_DFL);
    }
}

void tst_ExitWatcher::cleanup()
{
    for (int i = 0; i < 3; ++i)
        ::sigaction(kEnds[i], &m_saved[i], nullptr);
}

void tst_ExitWatcher::signalReportedFromEventLoop_data()
{
    QTest::addColumn<int>("sig");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void tst_ExitWatcher::signalReportedFromEventLoop()
{
    QFETCH(int, sig);
    platform::ExitWatcher w;
    QSignalSpy ends(&w, &platform::ExitWatcher::exitRequested);
    w.start();
    QCOMPARE(::raise(sig), 0);
    // The handler only noted it.
    QCOMPARE(ends.count(), 0);
    QVERIFY(ends.wait(30000));
    QCOMPARE(ends.count(), 1);
}

void tst_ExitWatcher::heldUntilStart()
{
    Sentinel sentinel;
    platform::ExitWatcher w;
    QSignalSpy ends(&w, &platform::ExitWatcher::exitRequested);
    QCOMPARE(::raise(SIGTERM), 0);
    QVERIFY(sentinel.pass());
    QCOMPARE(ends.count(), 0);
    w.start();
    QVERIFY(ends.wait(30000));
    QCOMPARE(ends.count(), 1);
}

void tst_ExitWatcher::repeatedSignals()
{
    Sentinel sentinel;
    platform::ExitWatcher w;
    QSignalSpy ends(&w, &platform::ExitWatcher::exitRequested);
    w.start();
    for (int sig : {SIGTERM, SIGTERM, SIGINT, SIGHUP})
        QCOMPARE(::raise(sig), 0);
    QVERIFY(ends.wait(30000));
    QVERIFY(sentinel.pass());
    // Still alive, and the pipe is read empty: nothing more comes.
    QCOMPARE(ends.count(), 1);
    QCOMPARE(::raise(SIGHUP), 0);
    QVERIFY(ends.wait(30000));
    QCOMPARE(ends.count(), 2);
}

void tst_ExitWatcher::ignoredSignalStaysIgnored()
{
    // Started with nohup: the hang-up is not the program's to catch.
    Sentinel sentinel;
    setHandler(SIGHUP, SIG_IGN);
    {
        platform::ExitWatcher w;
        QSignalSpy ends(&w, &platform::ExitWatcher::exitRequested);
        w.start();
        QVERIFY(handlerOf(SIGHUP) == SIG_IGN);
        QCOMPARE(::raise(SIGHUP), 0);
        QVERIFY(sentinel.pass());
        QCOMPARE(ends.count(), 0);
        QVERIFY(handlerOf(SIGTERM) != SIG_IGN && handlerOf(SIGTERM) != SIG_DFL);
    }
    QVERIFY(handlerOf(SIGHUP) == SIG_IGN);
}

void tst_ExitWatcher::handlersPutBack()
{
    setHandler(SIGTERM, marker);
    {
        platform::ExitWatcher w;
        for (int sig : kEnds)
            QVERIFY(handlerOf(sig) != SIG_DFL && handlerOf(sig) != SIG_IGN && handlerOf(sig) != marker);
    }
    QVERIFY(handlerOf(SIGTERM) == marker);
    QVERIFY(handlerOf(SIGINT) == SIG_DFL);
    QVERIFY(handlerOf(SIGHUP) == SIG_DFL);
    // A second watcher can follow the first.
    platform::ExitWatcher again;
    QSignalSpy ends(&again, &platform::ExitWatcher::exitRequested);
    again.start();
    QCOMPARE(::raise(SIGINT), 0);
    QVERIFY(ends.wait(30000));
}

void tst_ExitWatcher::endingIgnoresFurtherSignals()
{
    // Their default action would end the process on its way out, with the signal's status.
    Sentinel sentinel;
    {
        platform::ExitWatcher w;
        QSignalSpy ends(&w, &platform::ExitWatcher::exitRequested);
        w.start();
        w.ending();
        for (int sig : kEnds)
            QCOMPARE(::raise(sig), 0);
        QVERIFY(sentinel.pass());
        QCOMPARE(ends.count(), 0);
    }
    for (int sig : kEnds) {
        QVERIFY(handlerOf(sig) == SIG_IGN);
        QCOMPARE(::raise(sig), 0);
    }
}

void tst_ExitWatcher::sessionQuitEndsWithoutClosingWindows()
{
    // The session manager's end reaches the program as a quit of the application. It is
    // reported instead of closing the windows (the main window would ask first).
    struct Window : QWidget {
        int closes = 0;
        void closeEvent(QCloseEvent *e) override
        {
            ++closes;
            QWidget::closeEvent(e);
        }
    } window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    platform::ExitWatcher w;
    QSignalSpy ends(&w, &platform::ExitWatcher::exitRequested);
    w.start();
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    QCOMPARE(ends.count(), 1);
    QCOMPARE(window.closes, 0);
    QVERIFY(window.isVisible());
}

void tst_ExitWatcher::lastWindowClosedIsNotTheSessionsEnd()
{
    // Qt posts a quit of its own when the last window closes (or a window it thought
    // closing takes a second close): that is no end request, whatever window it was.
    platform::ExitWatcher w;
    QSignalSpy ends(&w, &platform::ExitWatcher::exitRequested);
    w.start();
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bool lastClosed = false;
    connect(qApp, &QGuiApplication::lastWindowClosed, this, [&] { lastClosed = true; });
    // The event loop runs, as Qt quits only a running one.
    QTimer::singleShot(0, &window, [&] { window.close(); });
    QTimer::singleShot(200, qApp, [] { QCoreApplication::exit(7); });
    QCOMPARE(QCoreApplication::exec(), 7);
    QVERIFY(lastClosed);
    QCOMPARE(ends.count(), 0);
}

QTEST_MAIN(tst_ExitWatcher)
#include "tst_exitwatcher.moc"
