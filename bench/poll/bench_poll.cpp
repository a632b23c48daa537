// Poll throughput of the scheduler against the byte-paced simulator, as a ratio of what
// the line allows, with the process CPU time as a fraction of wall time; and the length
// of a start-up scan of 95 absent addresses against the sum of its time-outs.
//
//   bench_poll [seconds per run, default 5]
#include "core/Model.h"
#include "line/LineWork.h"
#include "link/STDComm.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "resources/StringTable.h"
#include "tests/support/SimProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Characters of one poll exchange: the 11-character read request and the 15-character
// reply, 10 bits each (start, 7 data, parity, stop).
constexpr int kCharsPerExchange = 11 + 15;

struct Run {
    double ratio = 0;
    double cpu = 0;
    long exchanges = 0;
};

bool startSim(SimProcess &sim, int baud)
{
    if (!sim.start())
        return false;
    sim.pointCom(1);
    return sim.command(QStringLiteral("ping")).isEmpty() && sim.lastCommandOk() && baud > 0;
}

// direct: poll steps called back to back without the scheduler's timer, as a reference
// for what the scheduler itself costs.
Run pollRun(int channels, int baud, int seconds, bool direct = false)
{
    Run out;
    QTemporaryDir dir;
    SimProcess sim({"--pace", "--turnaround", "0", "--still", "--baud", QString::number(baud), "--channels",
                    QStringLiteral("1-%1").arg(channels)});
    if (!startSim(sim, baud)) {
        std::fprintf(stderr, "cannot start the simulator\n");
        return out;
    }
    Model model;
    platform::Settings settings(dir.filePath("store.ini"));
    settings.save(QStringLiteral("Speed"), QString::number(baud));
    platform::SystemClock clock;
    STDCommPtr comm = createSTDComm();
    model.Time_Count = 2;
    model.His_File = dir.filePath("His.txt");
    LineWork work(model, *comm, settings, clock);
    long steps = 0;
    QObject::connect(&work, &LineWork::refreshRequested, [&] { ++steps; });

    if (direct) {
        comm->setEventsCheck(true);
        model.Com_state = work.portSetup().Comm_open().isEmpty() ? Com_retry : Com_start;
    } else {
        work.communicate();
    }
    if (model.Com_state != Com_start) {
        std::fprintf(stderr, "port test failed at %d baud\n", baud);
        return out;
    }
    // Present channels as a scan would leave them (a paced scan of 95 channels takes minutes).
    model.Com_state = Com_poll;
    for (int ch = 0; ch < ChCount; ++ch)
        model.Ch_noreply[size_t(ch)] = ch < channels ? 0 : 1;

    // Let the rotation settle, then measure.
    QEventLoop loop;
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
    const long steps0 = steps;
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    if (direct) {
        for (long n = 0; n < long(seconds) * baud / (10 * kCharsPerExchange); ++n) {
            work.poll().Data_poll();
            ++steps;
        }
    } else {
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const double wallS = wall.nsecsElapsed() / 1e9;
    const double cpuS = cpuSeconds() - cpu0;
    work.shutdown();

    out.exchanges = steps - steps0;
    const double limit = double(baud) / (10.0 * kCharsPerExchange); // exchanges per second
    out.ratio = (out.exchanges / wallS) / limit;
    out.cpu = cpuS / wallS;
    return out;
}

void scanRun()
{
    QTemporaryDir dir;
    SimProcess sim({"--channels", "1"});
    if (!startSim(sim, 9600)) {
        std::fprintf(stderr, "cannot start the simulator\n");
        return;
    }
    Model model;
    platform::Settings settings(dir.filePath("store.ini"));
    platform::SystemClock clock;
    STDCommPtr comm = createSTDComm();
    comm->setEventsCheck(true);
    model.Time_Count = 1; // 100 ms
    model.His_File = dir.filePath("His.txt");
    LineWork work(model, *comm, settings, clock);
    if (work.portSetup().Comm_open() != QLatin1String("ok")) {
        std::fprintf(stderr, "port test failed\n");
        return;
    }
    sim.command(QStringLiteral("present all off"));
    const int timeoutMs = comm->TimeOut();
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    work.scan().Setdata_read();
    const double wallS = wall.nsecsElapsed() / 1e9;
    const double cpuS = cpuSeconds() - cpu0;
    const double sum = 95 * timeoutMs / 1000.0;
    std::printf("scan of 95 absent addresses, %d ms time-out: %.3f s for %.3f s of time-outs, ratio %.3f, "
                "CPU %.2f %%\n",
                timeoutMs, wallS, sum, wallS / sum, 100.0 * cpuS / wallS);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    setLanguage(Language::English);
    if (qEnvironmentVariableIsEmpty("QTR_SIM"))
        qputenv("QTR_SIM", QTR_SIM_PATH);
    const int seconds = argc > 1 ? qMax(1, atoi(argv[1])) : 5;

    std::printf("poll throughput against the paced simulator, %d s per run "
                "(line limit = %d characters x 10 bits per exchange)\n",
                seconds, kCharsPerExchange);
    for (int baud : {9600, 19200}) {
        for (int channels : {8, 95}) {
            const Run r = pollRun(channels, baud, seconds);
            std::printf("  %5d baud, %2d channels: %6ld exchanges, %.3f of the line limit, CPU %.2f %% of wall time\n",
                        baud, channels, r.exchanges, r.ratio, 100.0 * r.cpu);
            std::fflush(stdout);
        }
    }
    for (int baud : {9600, 19200}) {
        const Run r = pollRun(8, baud, seconds, true);
        std::printf("  %5d baud, reference without the scheduler (poll steps back to back): %.3f, CPU %.2f %%\n", baud,
                    r.ratio, 100.0 * r.cpu);
        std::fflush(stdout);
    }
    scanRun();
    return 0;
}
