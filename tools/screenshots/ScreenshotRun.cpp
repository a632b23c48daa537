/*
 * Takes the main window through a fixed list of steps and saves pictures on the way. start() hooks
 * up the line work; scanDone() and then enough pollDone() calls lead to buildSteps(), which only
 * fills m_steps. runNext() carries out one step and re-arms itself with a timer until the list
 * ends. A run ends through runNext() with code 0 or fail() with code 1, and m_done keeps it from
 * ending twice.
 */
#include "ScreenshotRun.h"

#include "controls/chart/ChartWidgets.h"
#include "controls/chart/Varkel_ChartCtl.h"
#include "line/LineWork.h"
#include "mainwindow/MainDisp.h"
#include "mainwindow/pages/AllChannelsPage.h"
#include "mainwindow/pages/ChartPage.h"
#include "mainwindow/pages/ListPage.h"
#include "mainwindow/pages/LoggingPage.h"
#include "mainwindow/pages/OneChannelPage.h"
#include "mainwindow/pages/SettingPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include <cstdio>

namespace {

// Time for the refresh to show a page after a switch (several poll steps).
constexpr int SettleMs = 1200;

void say(const QString &text)
{
    std::fprintf(stderr, "qtr-screenshots: %s\n", qPrintable(text));
    std::fflush(stderr);
}

} // namespace

ScreenshotRun::ScreenshotRun(MainDisp &main, Options options, QObject *parent)
    : QObject(parent), m_main(main), m_opt(std::move(options))
{
    m_watchdog.setSingleShot(true);
    // The message tells which phase hung: before scanDone() has run it is the scan, afterwards the
    // polls or the steps.
    connect(&m_watchdog, &QTimer::timeout, this, [this] {
        fail(m_scanDone ? QStringLiteral("the pages did not come round in time")
                        : QStringLiteral("the start-up scan did not end in time"));
    });
}

void ScreenshotRun::start()
{
    LineWork *lw = m_main.createLineWork();
    if (!lw) {
        // This emits finished(1) before start() returns, so the receiver must be connected before
        // start() is called.
        fail(QStringLiteral("no link object: the line cannot be set up"));
        return;
    }
    connect(lw, &LineWork::startupScanDone, this, &ScreenshotRun::scanDone);
    connect(lw, &LineWork::refreshRequested, this, &ScreenshotRun::pollDone);
    connect(lw, &LineWork::portDialogRequested, this,
            [this] { fail(QStringLiteral("the port test failed (is the simulator running?)")); });
    m_watchdog.start(m_opt.timeoutSec * 1000);
    // Comes last, so that the signals are connected and the watchdog is running before the line
    // work begins.
    lw->communicate();
}

void ScreenshotRun::scanDone()
{
    say(QStringLiteral("start-up scan done"));
    m_scanDone = true;
    m_pollsAfterScan = 0;
}

void ScreenshotRun::pollDone()
{
    // refreshRequested keeps coming during the scan and while the pages are shown; only polls
    // between the two count.
    if (!m_scanDone || m_sequenceStarted || m_done)
        return;
    // With minPolls at 60 the first 59 polls return here and the 60th starts the sequence.
    if (++m_pollsAfterScan < m_opt.minPolls)
        return;
    m_sequenceStarted = true;
    buildSteps();
    runNext();
}

void ScreenshotRun::page(int index)
{
    m_main.SSTab2->setCurrentIndex(index);
}

void ScreenshotRun::buildSteps()
{
    MainDisp &w = m_main;
    Varkel_ChartCtl *chart = w.chartPage()->ui().Varkel_ChartCtl1;
    auto add = [this](std::function<void()> action, int waitAfterMs = SettleMs) {
        m_steps.push_back({std::move(action), waitAfterMs});
    };
    // name is captured by value, as the step runs after buildSteps() has returned. The wait of 0
    // still goes through the event loop before the next step.
    auto grab = [this, add](const QString &name) { add([this, name] { shot(name); }, 0); };

    // Main display: the 20-channel list, then the bar graphs of channels 1 to 40.
    add([&w, this] {
        page(0);
        w.listPage()->ui().Option2[0]->setChecked(true);
    });
    grab(QStringLiteral("main-list"));
    add([&w] { w.listPage()->ui().Option2[1]->setChecked(true); });
    grab(QStringLiteral("bar-graphs"));
    add([&w] { w.listPage()->ui().Option2[0]->setChecked(true); }, 0);

    // One channel: channel 2 carries an alarm.
    add([&w, this] {
        page(1);
        w.oneChannelPage()->ui().tb3_CHName->setCurrentIndex(1);
        w.oneChannelPage()->ui().SSTab1->setCurrentIndex(0);
    });
    grab(QStringLiteral("one-channel-alarms"));
    add([&w] { w.oneChannelPage()->ui().SSTab1->setCurrentIndex(1); });
    grab(QStringLiteral("one-channel-other"));

    // Setting display, channels 1 to 20.
    add([&w, this] {
        page(2);
        w.settingPage()->ui().Option1[0]->setChecked(true);
    });
    grab(QStringLiteral("setting"));

    // Chart: PV of channels 1, 5, 7 and 8 and SV of channel 5, recorded every second on
    // the short time scale, Y from 100 to 400 in six divisions.
    add([this] { page(3); }, 300);
    add([chart] { chart->cmdChartsel->click(); }, 300);
    add(
        [chart] {
            // The indices are zero-based: 0, 4, 6 and 7 are channels 1, 5, 7 and 8, and index 4 of
            // cmdDev1 is channel 5.
            for (int k : {0, 4, 6, 7})
                chart->cmdDev[size_t(k)]->click();
            chart->cmdDev1[4]->click();
        },
        300);
    grab(QStringLiteral("chart-selection"));
    // The wait after this step is the recording time: 120 s gives 120000 ms. It counts against the
    // watchdog together with the scan, the polls and the other waits, which add up to 9.3 s, so
    // timeoutSec has to cover them all.
    add(
        [chart] {
            chart->cmdSelend->click();
            chart->optShort->click();
            while (chart->updChartitv->stepDown()) {}
            for (int k = 0; k < 2; ++k) {
                chart->updSL->stepUp();
                chart->UpDown1->stepUp();
            }
            chart->cmdRUN->click();
        },
        m_opt.chartSeconds * 1000);
    grab(QStringLiteral("chart"));

    // Logging: the first four channels ticked.
    add([this, &w] {
        page(4);
        for (int ch = 0; ch < 4; ++ch)
            w.loggingPage()->ui().log_Check1[size_t(ch)]->click();
    });
    grab(QStringLiteral("logging"));
    // All channels: a few items of the data set ticked.
    add([this, &w] {
        page(5);
        for (int i : {0, 7, 10, 30})
            w.allChannelsPage()->ui().Option_Check[size_t(i)]->click();
    });
    grab(QStringLiteral("all-channels"));

    // Back to the first page with the chart stopped, as the next start would find it.
    add(
        [chart, this] {
            if (chart->cmdStop->isEnabled())
                chart->cmdStop->click();
            page(0);
        },
        0);
}

void ScreenshotRun::runNext()
{
    // A step that fails in shot() still leaves the timer below armed; that last call ends here.
    if (m_done)
        return;
    if (m_next >= m_steps.size()) {
        m_done = true;
        m_watchdog.stop();
        emit finished(0);
        return;
    }
    // The reference stays valid during the action because m_steps no longer grows once
    // buildSteps() is done.
    const Step &s = m_steps[m_next++];
    s.action();
    // Armed after the action returns, so the wait does not include the time the action took.
    QTimer::singleShot(s.waitAfterMs, this, &ScreenshotRun::runNext);
}

void ScreenshotRun::shot(const QString &name)
{
    const QString path = QDir(m_opt.outDir).filePath(name + QStringLiteral(".png"));
    // RGB32 has no alpha channel, so the saved picture is opaque.
    const QImage image = m_main.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Quality 0 is the strongest compression of Qt's PNG writer.
    if (!image.save(path, "PNG", 0)) {
        fail(QStringLiteral("cannot write %1").arg(path));
        return;
    }
    m_saved << path;
    say(QStringLiteral("%1 (%2x%3)").arg(path).arg(image.width()).arg(image.height()));
}

void ScreenshotRun::fail(const QString &why)
{
    // Only the first failure is reported; a later one, or one after a completed run, has no
    // effect.
    if (m_done)
        return;
    m_done = true;
    say(QStringLiteral("failed: %1").arg(why));
    m_watchdog.stop();
    emit finished(1);
}
