// The window's responsiveness during the start-up scan: the program (its entry, opening
// window and main window) scans 95 present channels on a paced 9600 baud line, while a
// zero-interval timer notes every turn of the event loop. Prints the scan's length, the
// longest gap between two turns and its share of the scan. A desktop counts a window
// that has not answered for several seconds as hung; the aim is under one second.
//
//   bench_scan_turns [--without-pause]   (for reference: no turns between exchanges)
#include "app/ProgramEntry.h"
#include "line/LineWork.h"
#include "mainwindow/MainDisp.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "resources/StringTable.h"
#include "tests/support/SimProcess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    // The program's folders in a temporary place, never the user's own.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTR_SIM"))
        qputenv("QTR_SIM", QTR_SIM_PATH);
    QApplication app(argc, argv);
    const bool withoutPause = app.arguments().contains(QStringLiteral("--without-pause"));

    SimProcess sim({"--pace", "--still", "--baud", "9600", "--channels", "1-95"});
    if (!sim.start()) {
        std::fprintf(stderr, "cannot start the simulator\n");
        return 1;
    }
    sim.pointCom(1);

    platform::initApplicationIdentity();
    setLanguage(Language::English);
    platform::Settings settings;
    platform::SystemClock clock;
    ProgramEntry entry(settings, clock);
    entry.start();
    MainDisp *main = entry.mainDisp();
    if (!main || !main->createLineWork()) {
        std::fprintf(stderr, "the main window did not load\n");
        return 1;
    }
    if (withoutPause)
        main->createLineWork()->setYield({});

    QElapsedTimer clockNs;
    qint64 first = -1;
    qint64 last = -1;
    qint64 longest = 0;
    long turns = 0;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        const qint64 now = clockNs.nsecsElapsed();
        if (first < 0)
            first = now;
        else
            longest = std::max(longest, now - last);
        last = now;
        ++turns;
    });
    double scanSecs = 0;
    QObject::connect(main, &MainDisp::openingDone, &app, [&] {
        // Emitted from inside the scan: the time since the last turn counts too.
        const qint64 now = clockNs.nsecsElapsed();
        longest = std::max(longest, now - last);
        scanSecs = double(now - first) / 1e9;
        turn.stop();
        QCoreApplication::exit(0);
    });
    clockNs.start();
    turn.start();
    QTimer::singleShot(600000, &app, [] { QCoreApplication::exit(2); });
    const int code = entry.run();
    if (code != 0 || scanSecs <= 0) {
        std::fprintf(stderr, "the scan did not end (status %d)\n", code);
        return 1;
    }
    const double longestMs = double(longest) / 1e6;
    std::printf("start-up scan, 95 channels, paced 9600 baud%s: %.1f s, %ld event-loop turns\n",
                withoutPause ? " (without the pause)" : "", scanSecs, turns);
    std::printf("longest gap between two turns: %.1f ms = %.4f of the scan (aim: under 1000 ms)\n", longestMs,
                longestMs / 1000.0 / scanSecs);
    return 0;
}
