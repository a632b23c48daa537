// The window's responsiveness while the line waits for a controller that does not answer:
// the program (its entry, opening and main window) polls three channels at the longest
// reply time-out (4000 ms, two tries), one of them switched off, while a zero-interval
// timer notes every turn of the event loop. Prints the longest gap between two turns and
// its share of the silent channel's exchange. A desktop offers to end a window that has
// not answered for a few seconds; the aim is under 250 ms.
//
//   bench_wait_turns [--seconds N]   (default 20: two rounds of the silent channel)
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
    int seconds = 20;
    const int at = int(app.arguments().indexOf(QStringLiteral("--seconds")));
    if (at > 0 && at + 1 < app.arguments().size())
        seconds = std::max(9, app.arguments().at(at + 1).toInt());

    SimProcess sim({"--pace", "--still", "--baud", "9600", "--channels", "1-3"});
    if (!sim.start()) {
        std::fprintf(stderr, "cannot start the simulator\n");
        return 1;
    }
    sim.pointCom(1);

    platform::initApplicationIdentity();
    setLanguage(Language::English);
    platform::Settings settings;
    settings.save(QStringLiteral("Time_Count"), QStringLiteral("1")); // a short scan
    platform::SystemClock clock;
    ProgramEntry entry(settings, clock);
    entry.start();
    MainDisp *main = entry.mainDisp();
    if (!main || !main->createLineWork()) {
        std::fprintf(stderr, "the main window did not load\n");
        return 1;
    }

    QElapsedTimer clockNs;
    qint64 last = -1;
    qint64 longest = 0;
    long turns = 0;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        const qint64 now = clockNs.nsecsElapsed();
        if (last >= 0)
            longest = std::max(longest, now - last);
        last = now;
        ++turns;
    });
    QObject::connect(main, &MainDisp::openingDone, &app, [&] {
        // Polling from now on: the longest time-out, and channel 1 switched off.
        QTimer::singleShot(0, &app, [&] {
            main->mnuTime1_Click(14);
            sim.command(QStringLiteral("present 1 off"));
            clockNs.start();
            turn.start();
            QTimer::singleShot(seconds * 1000, &app, [] { QCoreApplication::exit(0); });
        });
    });
    QTimer::singleShot(seconds * 1000 + 120000, &app, [] { QCoreApplication::exit(2); });
    const int code = entry.run();
    if (code != 0 || turns == 0) {
        std::fprintf(stderr, "polling did not run (status %d)\n", code);
        return 1;
    }
    const double longestMs = double(longest) / 1e6;
    std::printf("polling 3 channels, channel 1 silent, 4000 ms time-out, paced 9600 baud: %d s, %ld event-loop turns\n",
                seconds, turns);
    std::printf("longest gap between two turns: %.1f ms = %.4f of the silent exchange's 8000 ms (aim: under 250 ms)\n",
                longestMs, longestMs / 8000.0);
    return 0;
}
