// The window's responsiveness during the start-up scan: the program (its entry, opening
// window and main window) scans 95 present channels on a paced 9600 baud line, while a
// zero-interval timer notes every turn of the event loop. Prints the scan's length, the
// longest gap between two turns and its share of the scan. A desktop counts a window
// that has not answered for several seconds as hung; the aim is under one second.
//
//   bench_scan_turns [--without-yield]   (for reference: no turns while the line is held)
#include "bench/ProgramTurns.h"
#include "line/LineWork.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    benchturns::prepareEnvironment(home, QTR_SIM_PATH);
    QApplication app(argc, argv);
    const bool withoutYield = app.arguments().contains(QStringLiteral("--without-yield"));

    benchturns::Program program({"--pace", "--still", "--baud", "9600", "--channels", "1-95"});
    if (!program.start()) {
        std::fprintf(stderr, "the simulator or the main window did not start\n");
        return 1;
    }
    if (withoutYield)
        program.main->createLineWork()->setYield({});

    benchturns::TurnGaps gaps;
    double scanSecs = 0;
    QObject::connect(program.main, &MainDisp::openingDone, &app, [&] {
        // Emitted from inside the scan.
        gaps.stop();
        scanSecs = gaps.sinceFirstSecs();
        QCoreApplication::exit(0);
    });
    gaps.start();
    QTimer::singleShot(600000, &app, [] { QCoreApplication::exit(2); });
    const int code = program.entry->run();
    if (code != 0 || scanSecs <= 0) {
        std::fprintf(stderr, "the scan did not end (status %d)\n", code);
        return 1;
    }
    std::printf("start-up scan, 95 channels, paced 9600 baud%s: %.1f s, %ld event-loop turns\n",
                withoutYield ? " (without the yield)" : "", scanSecs, gaps.turns());
    std::printf("longest gap between two turns: %.1f ms = %.4f of the scan (aim: under 1000 ms)\n", gaps.longestMs(),
                gaps.longestMs() / 1000.0 / scanSecs);
    return 0;
}
