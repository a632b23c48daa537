#pragma once
// For the benchmarks that time the event loop of the whole program: the program's folders
// in a temporary place (never the user's own), the offscreen platform when there is no
// display, the simulator on COM1, and a zero-interval timer that notes the longest gap
// between two turns of the event loop.
#include "app/ProgramEntry.h"
#include "mainwindow/MainDisp.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "resources/StringTable.h"
#include "tests/support/SimProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace benchturns {

// Before the application object: where the program keeps its files, and the platform.
inline void prepareEnvironment(const QTemporaryDir &home, const char *simPath)
{
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTR_SIM"))
        qputenv("QTR_SIM", simPath);
    platform::initApplicationIdentity();
}

// The program as its entry starts it, against the simulator: start() runs everything
// before the run loop, entry.run() the loop.
struct Program {
    SimProcess sim;
    platform::Settings settings;
    platform::SystemClock clock;
    std::unique_ptr<ProgramEntry> entry;
    MainDisp *main = nullptr;

    explicit Program(QStringList simArgs) : sim(std::move(simArgs)) {}

    // False (with nothing started) when the simulator or the main window is not there.
    bool start()
    {
        if (!sim.start())
            return false;
        sim.pointCom(1);
        setLanguage(Language::English);
        entry = std::make_unique<ProgramEntry>(settings, clock);
        entry->start();
        main = entry->mainDisp();
        return main && main->createLineWork();
    }
};

// Notes every turn of the event loop from start() on: the longest gap between two.
class TurnGaps
{
public:
    TurnGaps()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { note(); });
    }
    void start()
    {
        m_clock.start();
        m_timer.start();
    }
    // The time since the last turn counts too (called from inside a long stretch).
    void stop()
    {
        note();
        m_timer.stop();
    }
    double longestMs() const { return double(m_longest) / 1e6; }
    double sinceFirstSecs() const { return double(m_last - m_first) / 1e9; }
    long turns() const { return m_turns; }

private:
    void note()
    {
        const qint64 now = m_clock.nsecsElapsed();
        if (m_first < 0)
            m_first = now;
        else
            m_longest = std::max(m_longest, now - m_last);
        m_last = now;
        ++m_turns;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_first = -1;
    qint64 m_last = -1;
    qint64 m_longest = 0;
    long m_turns = 0;
};

} // namespace benchturns
