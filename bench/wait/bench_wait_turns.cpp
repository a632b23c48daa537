// The window's responsiveness while the line waits for a controller that does not answer:
// the program (its entry, opening and main window) polls three channels at the longest
// reply time-out (4000 ms, two tries), one of them switched off, while a zero-interval
// timer notes every turn of the event loop. Prints the longest gap between two turns and
// its share of the silent channel's exchange. A desktop offers to end a window that has
// not answered for a few seconds; the aim is under 250 ms.
//
//   bench_wait_turns [--seconds N]   (default 20: two rounds of the silent channel)
#include "bench/ProgramTurns.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    benchturns::prepareEnvironment(home, QTR_SIM_PATH);
    QApplication app(argc, argv);
    int seconds = 20;
    const int at = int(app.arguments().indexOf(QStringLiteral("--seconds")));
    if (at > 0 && at + 1 < app.arguments().size())
        seconds = std::max(9, app.arguments().at(at + 1).toInt());

    benchturns::Program program({"--pace", "--still", "--baud", "9600", "--channels", "1-3"});
    program.settings.save(QStringLiteral("Time_Count"), QStringLiteral("1")); // a short scan
    if (!program.start()) {
        std::fprintf(stderr, "the simulator or the main window did not start\n");
        return 1;
    }

    benchturns::TurnGaps gaps;
    QObject::connect(program.main, &MainDisp::openingDone, &app, [&] {
        // Polling from now on: the longest time-out, and channel 1 switched off.
        QTimer::singleShot(0, &app, [&] {
            program.main->mnuTime1_Click(14);
            program.sim.command(QStringLiteral("present 1 off"));
            gaps.start();
            QTimer::singleShot(seconds * 1000, &app, [] { QCoreApplication::exit(0); });
        });
    });
    QTimer::singleShot(seconds * 1000 + 120000, &app, [] { QCoreApplication::exit(2); });
    const int code = program.entry->run();
    if (code != 0 || gaps.turns() == 0) {
        std::fprintf(stderr, "polling did not run (status %d)\n", code);
        return 1;
    }
    std::printf("polling 3 channels, channel 1 silent, 4000 ms time-out, paced 9600 baud: %d s, %ld event-loop turns\n",
                seconds, gaps.turns());
    std::printf("longest gap between two turns: %.1f ms = %.4f of the silent exchange's 8000 ms (aim: under 250 ms)\n",
                gaps.longestMs(), gaps.longestMs() / 8000.0);
    return 0;
}
