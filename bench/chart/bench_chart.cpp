// Trend chart costs per poll tick, measured in one run and printed as ratios:
//  - one plot tick with all 190 traces selected, against one 19200-baud exchange (13.5 ms);
//  - the host's per-tick feed (190 PV/SV texts + ChartMaxCh), against the same exchange;
//  - resident memory at the start and the end of a whole Long run (9000 ticks).
// The chart files go to a temporary program folder; the screen is Qt's offscreen one.
#include "controls/chart/ChartFiles.h"
#include "controls/chart/Varkel_ChartCtl.h"
#include "core/Model.h"
#include "platform/AppIdentity.h"
#include "platform/PropertyStore.h"
#include "platform/Settings.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Messages.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace {

// Builds one chart over a temporary store, selects its traces and drives it through three phases:
// the feed alone, a Short run, then a Long run. Feed prepares the texts outside the timed stretch
// and hands them over inside it, as the host would at a poll. The phases share one chart and one
// Feed, so their order matters: traces must be selected before a run starts, and the Short run is
// stopped before the Long one begins.
constexpr double ExchangeMs = 13.5; // one request/reply at 19200 baud

// The second field of statm is the resident size in pages: 2500 pages of 4096 bytes give 10000 kB.
// An unreadable file gives 0, which the closing printout checks before dividing.
long rssKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

struct Feed {
    std::array<QString, 95> pv, sv;
    void make(int tick, bool all)
    {
        for (int ch = 0; ch < 95; ++ch) {
            // Without all, only channel tick % 95 gets new texts, such as channel 5 at tick 100.
            // The empty check fills a channel never made before.
            if (!all && ch != tick % 95 && !pv[size_t(ch)].isEmpty())
                continue;
            pv[size_t(ch)] = QString::number(150 + 100 * std::sin((tick + 7 * ch) / 30.0), 'f', 1);
            // SV holds for 50 ticks at a time: channel 4 at tick 120 gives 100 + 4 + 2 = 106.
            // Between the steps only PV texts can differ.
            sv[size_t(ch)] = QString::number(100 + ch + (tick / 50) % 3);
        }
    }
    void give(Varkel_ChartCtl &c) const
    {
        c.setChartMaxCh(95);
        for (int ch = 0; ch < 95; ++ch) {
            c.setPvCaption(ch, pv[size_t(ch)]);
            c.setSvCaption(ch, sv[size_t(ch)]);
        }
    }
};

// Takes a copy, so the caller's samples keep their order. An even count yields the upper middle
// one, index 200 of 400; an empty vector must not be passed.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, which picks the platform then; a platform
    // chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir tmp;
    qputenv("XDG_DATA_HOME", tmp.filePath(QStringLiteral("data")).toLocal8Bit());
    QApplication app(argc, argv);
    platform::initApplicationIdentity();
    platform::ScriptedMessages msgs;
    platform::setMessages(&msgs);
    platform::setBeepHook([] {});

    Model model;
    platform::Settings settings(tmp.filePath(QStringLiteral("store.ini")));
    for (int ch = 0; ch < 95; ch += 3)
        settings.save(QStringLiteral("Chname%1").arg(ch + 1, 2, 10, QLatin1Char('0')),
                      QStringLiteral("Line %1").arg(ch));
    Varkel_ChartCtl chart(model, settings);
    platform::PropertyStore store;
    chart.ReadProperties(store);
    chart::chart_system_init(model, chart);
    chart.show();
    QCoreApplication::processEvents();

    // all 190 traces selected
    chart.cmdChartsel_Click();
    // The click index counts within the page, so the tab is switched first. 40 + 40 + 15 covers
    // the 95 channels, with two clicks for each.
    for (int page = 0; page < 3; ++page) {
        chart.TabStrip2->setCurrentIndex(page);
        chart.TabStrip2_Click();
        for (int i = 0; i < (page == 2 ? 15 : 40); ++i) {
            chart.cmdDev_Click(i);
            chart.cmdDev1_Click(i);
        }
    }
    chart.cmdSelend_Click();

    Feed feed;
    // Fills every text once and lets the chart draw them, so the first feed stays out of the
    // samples.
    feed.make(0, true);
    feed.give(chart);
    QCoreApplication::processEvents();

    // 1. the host's feed per poll tick
    QElapsedTimer t;
    std::vector<double> feedAll, feedAllPaint, feedOne, feedOnePaint;
    for (int tick = 1; tick <= 400; ++tick) {
        feed.make(tick, true);
        t.start();
        feed.give(chart);
        // Read before the events run, so this is the feed alone. The timer keeps running, and the
        // paint sample below therefore includes the feed.
        const double a = t.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents();
        feedAll.push_back(a);
        feedAllPaint.push_back(t.nsecsElapsed() / 1e6);
    }
    for (int tick = 1; tick <= 400; ++tick) {
        feed.make(tick, false);
        t.start();
        feed.give(chart);
        const double a = t.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents();
        feedOne.push_back(a);
        feedOnePaint.push_back(t.nsecsElapsed() / 1e6);
    }

    // 2. plot ticks with all traces selected (Short mode: 599 points per run)
    chart.setXScaleShort(true);
    chart.cmdRUN_Click();
    std::vector<double> tickMs, tickPaintMs;
    // Stops at tick 589, short of the 599 points, so the run does not reach its end among the
    // samples. Events are processed before the timer starts, which keeps the feed's repaint out of
    // the plot tick's cost.
    for (int tick = 1; tick < 590; ++tick) {
        feed.make(tick, true);
        feed.give(chart);
        QCoreApplication::processEvents();
        t.start();
        chart.timChart_Timer();
        const double a = t.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents();
        tickMs.push_back(a);
        tickPaintMs.push_back(t.nsecsElapsed() / 1e6);
    }
    chart.cmdStop_Click();

    // 3. memory over a whole Long run
    chart.setXScaleLong(true);
    chart.cmdRUN_Click();
    long rssStart = 0;
    int ticks = 1;
    while (chart.plotRun() == 1) {
        feed.make(ticks, false);
        feed.give(chart);
        chart.timChart_Timer();
        QCoreApplication::processEvents();
        ++ticks;
        // The baseline is taken after 499 passes, once early allocations have been made. A run
        // ending sooner leaves it 0, and the ratio prints as 0.
        if (ticks == 500)
            rssStart = rssKb();
    }
    const long rssEnd = rssKb();

    std::printf("chart bench (offscreen, median of each)\n");
    std::printf(
        "feed 190 texts + ChartMaxCh, all changed:      %.3f ms  ratio %.4f  (with repaint %.3f ms, ratio %.4f)\n",
        median(feedAll), median(feedAll) / ExchangeMs, median(feedAllPaint), median(feedAllPaint) / ExchangeMs);
    std::printf(
        "feed 190 texts + ChartMaxCh, one channel new:  %.3f ms  ratio %.4f  (with repaint %.3f ms, ratio %.4f)\n",
        median(feedOne), median(feedOne) / ExchangeMs, median(feedOnePaint), median(feedOnePaint) / ExchangeMs);
    std::printf(
        "plot tick, 190 traces:                          %.3f ms  ratio %.4f  (with repaint %.3f ms, ratio %.4f)\n",
        median(tickMs), median(tickMs) / ExchangeMs, median(tickPaintMs), median(tickPaintMs) / ExchangeMs);
    std::printf("targets: ratio < 0.05\n");
    std::printf("Long run: %d ticks, RSS at tick 500 %ld kB, at the end %ld kB, end/start %.3f\n", ticks, rssStart,
                rssEnd, rssStart ? double(rssEnd) / double(rssStart) : 0.0);
    // The target is only printed; a ratio above it does not change the exit code.
    return 0;
}
