// Soak: the program itself runs for a while against the simulator on a paced 9600 baud
// line with faults injected all along, alarm bits coming and going and logging on, and
// this prints what an operator who left it running would want to know: exchanges made
// against what the line carries, faults injected, alarm events and NAK/checksum lines
// expected against recorded, log lines due against written, resident memory at start
// and end, and the program's share of one CPU core.
//
//   bench_soak [--minutes N] [--seconds N]      (default 3 minutes)
#include "tests/e2e/E2eHarness.h"
#include "tests/support/FileBytes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <bitset>
#include <cstdio>
#include <deque>
#include <map>

using e2e::Harness;
using e2e::SimEvent;

namespace {

constexpr char16_t ACK = 0x06, NAK = 0x15;

// The status bits that write alarm history events (the AT bit writes none).
constexpr int kAlarmBits = 0x0004 | 0x0008 | 0x0010 | 0x0020 | 0x0040 | 0x1000 | 0x0080 | 0x0100 | 0x0200 | 0x0400
                           | 0x2000;
constexpr int kAlarmPatterns[] = {0x0004, 0x0008, 0x0044, 0x0100, 0x0200, 0x0030, 0x1000, 0x2400, 0x0080, 0x0804};

// One poll read: an 11-character request and a 15-character reply of 10 bits each.
constexpr double kExchangeSecsAt9600 = (11 + 15) * 10 / 9600.0;

// The reply the link takes from the bytes sent: from the last ACK or NAK before the first
// ETX that follows one, to that ETX; empty when there is none.
QString replyIn(const QString &bytes)
{
    QString got;
    bool started = false;
    for (QChar c : bytes) {
        if (c == QChar(ACK) || c == QChar(NAK)) {
            got = c;
            started = true;
            continue;
        }
        got += c;
        if (c == QChar(0x03) && started)
            return got;
    }
    return QString();
}

int events(int from, int to)
{
    return int(std::bitset<16>(quint16((from ^ to) & kAlarmBits)).count());
}

struct Args {
    int seconds = 180;
};

Args parse(const QStringList &a)
{
    Args out;
    for (qsizetype i = 1; i + 1 < a.size(); ++i) {
        if (a[i] == QLatin1String("--minutes"))
            out.seconds = qMax(1, a[i + 1].toInt()) * 60;
        else if (a[i] == QLatin1String("--seconds"))
            out.seconds = qMax(30, a[i + 1].toInt());
    }
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const Args args = parse(app.arguments());
    if (qEnvironmentVariableIsEmpty("QTR_SIM"))
        qputenv("QTR_SIM", QTR_SIM_PATH);
    if (qEnvironmentVariableIsEmpty("QTR_APP"))
        qputenv("QTR_APP", QTR_APP_PATH);

    Harness h({QStringLiteral("--channels"), QStringLiteral("1-95")});
    if (!h.startSim()) {
        std::fprintf(stderr, "soak: the simulator does not start\n");
        return 1;
    }
    // Logging on from the start, ten channels every 10 s, in a file of its own.
    const QString logFile = h.programFolder() + QStringLiteral("/Logging/soak.csv");
    h.setSetting(QStringLiteral("log_start"), QStringLiteral("1"));
    h.setSetting(QStringLiteral("Check1"), QStringLiteral("1"));
    h.setSetting(QStringLiteral("Log_Filename"), logFile);
    h.setSetting(QStringLiteral("Logtim"), QStringLiteral("0"));
    for (int ch = 0; ch < 10; ++ch)
        h.setSetting(QStringLiteral("LogName %1").arg(ch), QStringLiteral("1"));
    // Status words under the soak's control; everything else simulated.
    h.sim().command(QStringLiteral("set all stat 0"));

    if (!h.startApp() || !h.waitForPolling(60000)) {
        std::fprintf(stderr, "soak: the program does not start polling: %s\n", qPrintable(h.describe()));
        return 1;
    }
    // Logging started at the end of the scan.
    QElapsedTimer sinceLogStart;
    sinceLogStart.start();
    // The scan ran on the fast line; from here on the line keeps 9600 baud timing.
    h.sim().command(QStringLiteral("pace on"));
    const auto afterScan = h.appStat();
    Harness::pause(10000); // warm-up: pages, fonts and caches settle
    h.sim().clearLog();
    const auto atStart = h.appStat();
    if (!afterScan || !atStart) {
        std::fprintf(stderr, "soak: the program ended: %s\n", qPrintable(h.describe()));
        return 1;
    }
    QElapsedTimer wall;
    wall.start();
    const qint64 runMs = qint64(args.seconds) * 1000;
    std::printf("soak: %d s against 95 simulated channels, paced 9600 baud line, time-out 200 ms\n", args.seconds);
    std::fflush(stdout);

    // Alarm bits: every 6 s one more channel (1..60) gets a pattern, which goes again 40 s
    // later; nothing changes in the last 45 s, so every change is read at least twice.
    struct Held {
        int number;
        qint64 since;
    };
    std::deque<Held> held;
    std::map<int, int> status; // operator number -> status word set
    int alarmChanges = 0, expectedEvents = 0, nextAlarmCh = 1, pattern = 0;
    // Faults on channels 61..95 (and the whole line), one every 10 s, in turn.
    int faultCommands = 0, nextFault = 0, faultCh = 61;
    qint64 presentBackAt = -1, rateOffAt = -1, reopenAt = -1;
    int presentOffCh = 0;
    bool hungUp = false;
    qint64 lastAlarm = -6000, lastFault = -10000;

    auto set = [&](int number, int word) {
        expectedEvents += events(status[number], word);
        status[number] = word;
        h.sim().command(QStringLiteral("set %1 stat 0x%2").arg(number).arg(word, 4, 16, QLatin1Char('0')));
        ++alarmChanges;
    };

    QList<qint64> rssTrend; // kB, every 30 s
    // One step every 250 ms, each sleeping in the event loop.
    const qint64 steps = runMs / 250;
    for (qint64 step = 0; step < steps && h.appRunning(); ++step) {
        Harness::pause(250);
        const qint64 now = wall.elapsed();
        if (now >= qint64(rssTrend.size()) * 30000)
            if (const auto st = h.appStat())
                rssTrend << st->rssKb;
        const bool quiet = now > runMs - 45000;

        while (!held.empty() && now - held.front().since >= 40000 && !quiet) {
            set(held.front().number, 0);
            held.pop_front();
        }
        if (!quiet && now - lastAlarm >= 6000) {
            lastAlarm = now;
            set(nextAlarmCh, kAlarmPatterns[pattern++ % std::size(kAlarmPatterns)]);
            held.push_back({nextAlarmCh, now});
            nextAlarmCh = nextAlarmCh % 60 + 1;
        }

        if (presentBackAt >= 0 && now >= presentBackAt) {
            h.sim().command(QStringLiteral("present %1 on").arg(presentOffCh));
            presentBackAt = -1;
        }
        if (rateOffAt >= 0 && now >= rateOffAt) {
            h.sim().command(QStringLiteral("rate none"));
            rateOffAt = -1;
        }
        if (reopenAt >= 0 && now >= reopenAt) {
            h.sim().command(QStringLiteral("reopen"));
            reopenAt = -1;
        }
        if (!quiet && now - lastFault >= 10000) {
            lastFault = now;
            const int k = faultCh;
            faultCh = faultCh >= 95 ? 61 : faultCh + 1;
            QString command;
            switch (nextFault++ % 10) {
            case 0:
                command = QStringLiteral("fault %1 noreply x3").arg(k);
                break;
            case 1:
                command = QStringLiteral("fault %1 nak 1 x2").arg(k);
                break;
            case 2:
                command = QStringLiteral("fault %1 checksum x3").arg(k);
                break;
            case 3:
                command = QStringLiteral("fault %1 garbage-before x2").arg(k);
                break;
            case 4:
                command = QStringLiteral("fault %1 garbage-after x2").arg(k);
                break;
            case 5:
                command = QStringLiteral("fault %1 late 400 x1").arg(k);
                break;
            case 6:
                command = QStringLiteral("fault %1 wrongaddr %2 x2").arg(k).arg(k == 95 ? 94 : k + 1);
                break;
            case 7:
                command = QStringLiteral("present %1 off").arg(k);
                presentOffCh = k;
                presentBackAt = now + 15000;
                break;
            case 8:
                command = QStringLiteral("rate checksum 0.02");
                rateOffAt = now + 10000;
                break;
            default:
                if (!hungUp) {
                    command = QStringLiteral("hangup");
                    reopenAt = now + 5000;
                    hungUp = true;
                } else {
                    command = QStringLiteral("fault %1 nak 4 x1").arg(k);
                }
                break;
            }
            h.sim().command(command);
            ++faultCommands;
        }
    }
    if (rateOffAt >= 0)
        h.sim().command(QStringLiteral("rate none"));
    if (reopenAt >= 0)
        h.sim().command(QStringLiteral("reopen"));
    h.waitForNextRequest(3000);
    const double elapsed = wall.elapsed() / 1000.0;
    const auto atEnd = h.appStat();
    const bool alive = h.appRunning();
    const QList<SimEvent> ev = h.simEvents();
    qint64 loggedSecs = sinceLogStart.elapsed() / 1000;
    const QTime stoppedAt = QTime::currentTime();
    h.stopApp();

    // The line.
    long rx = 0, tx = 0, nakReplies = 0, faultReplies = 0;
    QList<std::pair<QString, QString>> xs; // request, reply
    for (const SimEvent &e : ev) {
        if (e.tag == QLatin1String("RX")) {
            ++rx;
            xs.append({e.payload, QString()});
        } else if (e.tag == QLatin1String("TX")) {
            ++tx;
            if (!xs.isEmpty() && xs.last().second.isEmpty())
                xs.last().second = replyIn(e.payload);
        } else if (e.tag == QLatin1String("EV") && e.payload.contains(QLatin1String(" fault "))) {
            ++faultReplies;
        }
    }
    // Replies that came back negative, and requests whose both tries had a bad checksum.
    long expectChksum = 0;
    for (qsizetype i = 0; i < xs.size(); ++i) {
        const QString &reply = xs[i].second;
        if (!reply.isEmpty() && reply.at(0) == QChar(NAK) && e2e::replyChecksumOk(reply))
            ++nakReplies;
        if (!reply.isEmpty() && !e2e::replyChecksumOk(reply) && i + 1 < xs.size() && xs[i + 1].first == xs[i].first) {
            const QString &reply2 = xs[i + 1].second;
            if (!reply2.isEmpty() && !e2e::replyChecksumOk(reply2))
                ++expectChksum;
            ++i;
        }
    }

    // The files.
    int alarmLines = 0, nakLines = 0, chksumLines = 0;
    for (const QString &path : h.historyFiles()) {
        for (const QString &l : fileLines(path).mid(2)) {
            if (l.endsWith(QLatin1String("\"Negative acknowledgement was returned from controller.\"")))
                ++nakLines;
            else if (l.endsWith(QLatin1String("\"Checksum error occurred.\"")))
                ++chksumLines;
            else
                ++alarmLines;
        }
    }
    const QStringList log = fileLines(logFile);
    // Lines are due at the start of logging and every 10 s after it: from the first data
    // line's time of day to the stop. Every step between lines should be 10 s.
    QList<QTime> lineTimes;
    for (const QString &l : log) {
        const QStringList items = l.split(QStringLiteral("\",\""));
        const QTime t = items.size() > 2 ? QTime::fromString(items.at(1), QStringLiteral("HH:mm:ss")) : QTime();
        if (t.isValid())
            lineTimes << t;
    }
    int offBeat = 0;
    for (qsizetype i = 1; i < lineTimes.size(); ++i)
        offBeat += (lineTimes[i - 1].secsTo(lineTimes[i]) + 86400) % 86400 != 10;
    if (!lineTimes.isEmpty())
        loggedSecs = (lineTimes.first().secsTo(stoppedAt) + 86400) % 86400;
    const int linesDue = int(loggedSecs / 10) + 1;
    const int dataLines = int(lineTimes.size());

    const double cpu = atEnd && alive ? atEnd->cpuSecs - atStart->cpuSecs : -1;
    const double lineRate = 1.0 / kExchangeSecsAt9600;
    std::printf("exchanges: %ld requests, %ld replies (%.1f/s; the line carries %.1f reads/s: %.0f %%)\n", rx, tx,
                rx / elapsed, lineRate, 100.0 * rx / elapsed / lineRate);
    std::printf("faults injected: %d commands (noreply, nak, checksum, garbage, late, wrong address, absent, "
                "checksum rate, hangup); %ld replies faulted on the line\n",
                faultCommands, faultReplies);
    std::printf("alarm events: expected %d, recorded %d (%d status changes)\n", expectedEvents, alarmLines,
                alarmChanges);
    std::printf("NAK lines: expected %ld, recorded %d; CHKSUM lines: expected %ld, recorded %d\n", nakReplies, nakLines,
                expectChksum, chksumLines);
    std::printf("log lines: due %d, written %d (%s to %s, %d steps other than 10 s)\n", linesDue, dataLines,
                lineTimes.isEmpty() ? "-" : qPrintable(lineTimes.first().toString(QStringLiteral("HH:mm:ss"))),
                lineTimes.isEmpty() ? "-" : qPrintable(lineTimes.last().toString(QStringLiteral("HH:mm:ss"))), offBeat);
    if (offBeat > 0 || linesDue != dataLines)
        for (const QTime &t : lineTimes)
            std::printf("  line at %s\n", qPrintable(t.toString(QStringLiteral("HH:mm:ss"))));
    std::printf("resident memory: %.1f MB after the scan, %.1f MB at start, %.1f MB at end (%+.1f MB), peak %.1f MB\n",
                afterScan->rssKb / 1024.0, atStart->rssKb / 1024.0, atEnd ? atEnd->rssKb / 1024.0 : -1.0,
                atEnd ? (atEnd->rssKb - atStart->rssKb) / 1024.0 : 0.0, atEnd ? atEnd->peakRssKb / 1024.0 : -1.0);
    QStringList trend;
    for (qint64 kb : rssTrend)
        trend << QString::number(kb / 1024.0, 'f', 1);
    std::printf("resident memory every 30 s (MB): %s\n", qPrintable(trend.join(QStringLiteral(" "))));
    std::printf("CPU: %.2f %% of one core (%.2f s in %.0f s)\n", 100.0 * cpu / elapsed, cpu, elapsed);
    std::printf("program: %s (stopped %s)\n", alive ? "ran to the end" : qPrintable(h.describe()),
                qPrintable(stoppedAt.toString(QStringLiteral("HH:mm:ss.zzz"))));
    const QStringList err = h.unexpectedStderr();
    if (!err.isEmpty())
        std::printf("stderr: %s\n", qPrintable(err.join(QStringLiteral(" | "))));
    return alive ? 0 : 1;
}
