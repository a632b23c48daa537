// A simulated day of 10-second logging while the line keeps the window thread busy: the
// sampler is called at irregular gaps, as a busy scheduler leaves it room (mostly every
// 200 ms, often after a chain of exchanges of a few seconds, now and then after a long
// write chain). Prints the due times against the lines written (one line per check that
// finds a due time; the due times a long chain let pass are gaps), and what the rule of
// writing only when the time of day equals the due time would have written.
#include "core/Model.h"
#include "line/Logger.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "resources/StringTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <random>

namespace {

struct EqualityRule {
    std::array<int, 3> next{};
    qint64 written = 0;
    QTime missedAt; // the first due time it let pass
    void start(const QTime &t, int interval) { next = advance({t.hour(), t.minute(), t.second()}, interval); }
    static std::array<int, 3> advance(std::array<int, 3> t, int secs)
    {
        const int s = (t[0] * 3600 + t[1] * 60 + t[2] + secs) % 86400;
        return {s / 3600, (s / 60) % 60, s % 60};
    }
    void check(const QTime &t, int interval)
    {
        const std::array<int, 3> now{t.hour(), t.minute(), t.second()};
        if (now != next) {
            const int behind = (now[0] - next[0]) * 3600 + (now[1] - next[1]) * 60 + (now[2] - next[2]);
            if (!missedAt.isValid() && behind > 0 && behind < 43200)
                missedAt = QTime(next[0], next[1], next[2]);
            return;
        }
        ++written;
        next = advance(now, interval);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    setLanguage(Language::English);
    QTemporaryDir dir;
    platform::Settings settings(dir.filePath(QStringLiteral("store.ini")));
    Model model;
    const QDateTime start(QDate(2026, 3, 7), QTime(0, 0, 0));
    platform::ManualClock clock(start);
    Logger logger(model, settings, clock);

    const QString file = dir.filePath(QStringLiteral("day.csv"));
    const QList<int> channels{0, 1, 2, 3, 4};
    logger.schedule(0);
    if (logger.begin(file, false, channels) != Logger::Result::Ok) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    const int interval = logger.intervalSecs();
    EqualityRule rule;
    rule.start(start.time(), interval);

    std::mt19937 rng(20260307);
    std::uniform_int_distribution<int> pick(0, 999);
    std::uniform_int_distribution<int> busy(1000, 9800);    // a chain of exchanges
    std::uniform_int_distribution<int> chain(10000, 60000); // a long write chain
    const QDateTime end = start.addSecs(86400);
    qint64 calls = 0, busyGaps = 0, longGaps = 0, lateLines = 0, maxLateMs = 0, failures = 0;
    // Counted apart from the logger: due times passed since the previous check, whole seconds.
    qint64 checkedSecs = 0, expectedLines = 0, passedDue = 0;
    while (clock.now() < end) {
        const int p = pick(rng);
        int gap = 200;
        if (p < 30) {
            gap = chain(rng);
            ++longGaps;
        } else if (p < 150) {
            gap = busy(rng);
            ++busyGaps;
        }
        QDateTime next = clock.now().addMSecs(gap);
        if (next > end)
            next = end;
        clock.set(next);
        for (int ch = 0; ch < 5; ++ch) {
            model.Pv_data[size_t(ch)] = qint16((calls + ch * 37) % 2000 - 500);
            model.Pv_read[size_t(ch)] = true;
        }
        const qint64 nowSecs = start.secsTo(clock.now());
        const qint64 dueNow = nowSecs / interval - checkedSecs / interval;
        checkedSecs = nowSecs;
        passedDue += dueNow;
        expectedLines += dueNow > 0 ? 1 : 0;

        const QDateTime due = logger.due();
        const Logger::Result r = logger.sample();
        ++calls;
        if (r == Logger::Result::Ok) {
            const qint64 lateMs = due.msecsTo(clock.now());
            if (lateMs >= 1000)
                ++lateLines;
            maxLateMs = qMax(maxLateMs, lateMs);
        } else if (r != Logger::Result::NotDue) {
            ++failures;
        }
        rule.check(clock.now().time(), interval);
    }

    const qint64 due = 86400 / interval;
    const qint64 written = logger.linesWritten() - 1; // the line of the Start is extra
    QFile f(file);
    qint64 fileLines = 0;
    if (f.open(QIODevice::ReadOnly))
        fileLines = f.readAll().count("\r\n");

    std::printf("simulated day of %d s logging, %lld sampler calls (%lld after 1-9.8 s, %lld after 10-60 s)\n",
                interval, static_cast<long long>(calls), static_cast<long long>(busyGaps),
                static_cast<long long>(longGaps));
    std::printf("due times:                 %lld (passed %lld)\n", static_cast<long long>(due),
                static_cast<long long>(passedDue));
    std::printf("checks finding a due time: %lld, gaps left by long chains: %lld\n",
                static_cast<long long>(expectedLines), static_cast<long long>(passedDue - expectedLines));
    std::printf("lines written:             %lld (file: %lld lines = 2 header + 1 start + %lld)\n",
                static_cast<long long>(written), static_cast<long long>(fileLines),
                static_cast<long long>(fileLines - 3));
    std::printf("written / due:             %.4f\n", double(written) / double(due));
    std::printf("written late (>=1 s):      %lld, latest by %.1f s; write failures %lld\n",
                static_cast<long long>(lateLines), double(maxLateMs) / 1000.0, static_cast<long long>(failures));
    std::printf("time-of-day equality rule: %lld written, %.4f of due (silent from %s on)\n",
                static_cast<long long>(rule.written), double(rule.written) / double(due),
                rule.missedAt.isValid() ? qPrintable(rule.missedAt.toString(QStringLiteral("HH:mm:ss"))) : "never");
    return passedDue == due && written == expectedLines && fileLines - 3 == written ? 0 : 2;
}
