// Read exchanges per second against the paced simulator, as a share of what the line
// allows, and the process CPU time they cost as a share of wall time.
//   bench_link [seconds per run]
#include "link/STDComm.h"
#include "support/SimProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <cstdio>

#include <sys/resource.h>

namespace {

struct Cpu {
    double user = 0, sys = 0;
};

Cpu cpuSeconds()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return {double(ru.ru_utime.tv_sec) + double(ru.ru_utime.tv_usec) / 1e6,
            double(ru.ru_stime.tv_sec) + double(ru.ru_stime.tv_usec) / 1e6};
}

// One-item read: 11 characters out, 15 back, 10 bits each.
double lineLimit(int baud)
{
    return baud / (26.0 * 10.0);
}

bool run(int baud, int turnaroundMs, bool eventsCheck, double seconds)
{
    SimProcess sim({"--channels", "1", "--still", "--pace", "--baud", QString::number(baud), "--turnaround",
                    QString::number(turnaroundMs)});
    if (!sim.start()) {
        std::fprintf(stderr, "cannot start the simulator\n");
        return false;
    }
    sim.pointCom(1);
    STDComm comm;
    comm.setBaudRate(QString::number(baud));
    comm.setEventsCheck(eventsCheck);
    comm.setTimeOut(200);
    if (!comm.PortOpen())
        return false;
    comm.RWcomm(" ", " ", " ", "0080", "", 1); // warm up

    int answered = 0, total = 0;
    const Cpu cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // Each pass blocks in one exchange; the run ends at the first exchange after the deadline.
    for (const QDeadlineTimer end(qint64(seconds * 1000)); !end.hasExpired();) {
        const QString r = comm.RWcomm(" ", " ", " ", "0080", "", 1);
        ++total;
        answered += comm.isDataNum(r) == 1;
    }
    const double elapsed = wall.nsecsElapsed() / 1e9;
    const Cpu cpu1 = cpuSeconds();
    const double user = cpu1.user - cpu0.user, sys = cpu1.sys - cpu0.sys;
    comm.PortClose();

    const double rate = total / elapsed;
    std::printf("%5d baud  turnaround %d ms  EventsCheck %-5s  %6.1f exchanges/s  line limit %5.1f/s  "
                "ratio %.3f  CPU %.2f %% of wall (user %.2f, system %.2f)  (%d of %d answered)\n",
                baud, turnaroundMs, eventsCheck ? "True" : "False", rate, lineLimit(baud), rate / lineLimit(baud),
                100.0 * (user + sys) / elapsed, 100.0 * user / elapsed, 100.0 * sys / elapsed, answered, total);
    return answered == total;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("QTR_SIM"))
        qputenv("QTR_SIM", QTR_SIM_PATH);
    const double seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 5.0;
    bool ok = true;
    // The link's own share (the controller answers at once) ...
    for (int baud : {9600, 19200})
        ok &= run(baud, 0, true, seconds);
    // ... the program's mode with the simulator's default controller turnaround, and the yielding wait.
    for (int baud : {9600, 19200})
        ok &= run(baud, 2, true, seconds);
    ok &= run(9600, 0, false, seconds);
    return ok ? 0 : 1;
}
