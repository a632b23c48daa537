// Plot area, scales, Start/Stop, the plot tick with its points and segments, the plot end.
#include "ChartTestSupport.h"

#include "controls/chart/ChartMath.h"
#include "controls/chart/ChartWidgets.h"
#include "controls/chart/PlotCanvas.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QThread>
#include <QtTest>

#include <cmath>

using namespace chart;

namespace {

// Records each message with the number of beeps heard before it.
class OrderedMessages : public platform::MessageService
{
public:
    // Holds the rig's counter by reference, so show() reads the count at the moment of each
    // message. The counter must therefore outlive this object.
    explicit OrderedMessages(int &beeps) : m_beeps(beeps) {}
    platform::MsgAnswer show(const QString &text, const QString &, platform::MsgButtons, platform::MsgIcon) override
    {
        // Answers Ok at once, so no test blocks on a dialog. The text and the beep count are
        // appended together, so entry i of one list belongs to entry i of the other.
        texts << text;
        beepsBefore << m_beeps;
        return platform::MsgAnswer::Ok;
    }
    QStringList texts;
    QList<int> beepsBefore;

private:
    int &m_beeps;
};

// Goes through a whole selection by calling the click handlers in the order an operator would:
// open, mark channels, close. A tab holds 40 channels, so channel 45 is button 5 on tab 1. Call it
// in standby, because the selection button is disabled during a run.
void selectPv(Varkel_ChartCtl &c, std::initializer_list<int> channels, std::initializer_list<int> svChannels = {})
{
    c.cmdChartsel_Click();
    for (int ch : channels) {
        c.TabStrip2->setCurrentIndex(ch / 40);
        // The tab handler is called explicitly, so the following button number refers to the new
        // tab without depending on a signal from setCurrentIndex.
        c.TabStrip2_Click();
        c.cmdDev_Click(ch % 40);
    }
    for (int ch : svChannels) {
        c.TabStrip2->setCurrentIndex(ch / 40);
        c.TabStrip2_Click();
        c.cmdDev1_Click(ch % 40);
    }
    c.cmdSelend_Click();
}

// Takes plot units, not image pixels, and reads the stored image rather than the widget on screen.
// The mask drops the alpha byte, so results compare directly with 0xRRGGBB values.
QRgb pixelAt(const Varkel_ChartCtl &c, int x, int y)
{
    return c.picCanbus->image().pixel(PlotCanvas::toImage(x, y)) & 0xFFFFFF;
}

// The controls that are locked while a run is active and released by Stop. The Start and Stop
// buttons are left out because they are checked separately: during a run Start is disabled but
// Stop stays enabled.
QList<QWidget *> startList(Varkel_ChartCtl &c)
{
    return {c.frmXScale, c.optShort, c.optLong, c.lblChartSpeed, c.lblSec,     c.lblChartitv, c.updChartitv,
            c.frmYScale, c.lblHi,    c.lblLo,   c.updSH,         c.updSL,      c.lblSH,       c.lblSL,
            c.Lbl_Y,     c.UpDown1,  c.Label2,  c.frmChartsel,   c.cmdChartsel};
}

} // namespace

// Each test builds its own rig, which removes the chart files first, so no test depends on what an
// earlier one wrote. Most runs are driven by calling timChart_Timer directly instead of waiting
// for the timer, which lets thousands of ticks pass without real time. The slots ending in _data
// supply the rows for the test of the same name.
class tst_ChartPlot : public QObject
{
    Q_OBJECT
private slots:
    void xNumbers_data();
    void xNumbers();
    void yNumbers_data();
    void yNumbers();
    void grid_data();
    void grid();
    void startWithoutSelection();
    void startAndStop();
    void stopInStandby();
    void shortRunEnds();
    void longRunEnds();
    void segments_data();
    void segments();
    void silentChannel();
    void drawOrder();
    void autoRunRestarts();
    void limitPropertyDuringRun();
    void scaleChangesKeepOrClear_data();
    void scaleChangesKeepOrClear();
    void refusedStep();
    void yLimitLabels();
    void lateTickDrawsOnce();
    void resizeKeepsTraces();
    void pictureAfterRun();
};

// The numbers are minutes at ten equal divisions of a full run. Short mode has 600 steps and long
// mode 9000, so a 5 s period gives 600 * 5 / 60 = 50 minutes or 9000 * 5 / 60 = 750 minutes at the
// right edge.
void tst_ChartPlot::xNumbers_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<bool>("shortMode");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("5 s short") << "5" << true
                               << QStringList{"0", "5", "10", "15", "20", "25", "30", "35", "40", "45", "50"};
    QTest::newRow("5 s long") << "5" << false
                              << QStringList{"0", "75", "150", "225", "300", "375", "450", "525", "600", "675", "750"};
    QTest::newRow("1 s short") << "1" << true << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    QTest::newRow("60 s long") << "60" << false << QStringList{"0",    "900",  "1800", "2700", "3600", "4500",
                                                               "5400", "6300", "7200", "8100", "9000"};
}

void tst_ChartPlot::xNumbers()
{
    QFETCH(QString, period);
    QFETCH(bool, shortMode);
    QFETCH(QStringList, numbers);
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    if (shortMode)
        c.setXScaleShort(true);
    c.setXScaleTime(period);
    c.ScaleSet();
    QStringList got;
    for (int i = 0; i <= 10; ++i)
        got << c.lblXscal[size_t(i)]->text();
    QCOMPARE(got, numbers);
    // The twelfth label carries a text from the string table, not a number, which is why the loop
    // above stops at index 10.
    QCOMPARE(c.lblXscal[11]->text(), LoadResString(700));
    QCOMPARE(c.timerInterval(), period.toInt() * 1000);
}

// The middle number is the mean of the two limits and keeps its half: 401 and 0 give 200.5, while
// 2000 and -200 give 900. The last row also shows that blanks and leading zeros are dropped before
// the limits are shown.
void tst_ChartPlot::yNumbers_data()
{
    QTest::addColumn<QString>("high");
    QTest::addColumn<QString>("low");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("400..0") << "400"
                            << "0" << QStringList{"400", "200", "0"};
    QTest::newRow("401..0") << "401"
                            << "0" << QStringList{"401", "200.5", "0"};
    QTest::newRow("2000..-200") << "2000"
                                << "-200" << QStringList{"2000", "900", "-200"};
    QTest::newRow("leading zeros and blanks") << " 0300"
                                              << "-0050" << QStringList{"300", "125", "-50"};
}

void tst_ChartPlot::yNumbers()
{
    QFETCH(QString, high);
    QFETCH(QString, low);
    QFETCH(QStringList, numbers);
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    // Starting from -200 keeps the low limit under each high of the table at the moment that high
    // is set.
    c.setYScaleLow(QStringLiteral("-200"));
    c.setYScaleHigh(high);
    c.setYScaleLow(low);
    QCOMPARE((QStringList{c.lblYscal[0]->text(), c.lblYscal[1]->text(), c.lblYscal[2]->text()}), numbers);
    // The model must hold the same limits as the labels, so the outer two numbers are compared
    // with it as integers.
    QCOMPARE(int(rig.model.YScaleHigh_last), numbers[0].toInt());
    QCOMPARE(int(rig.model.YScaleLow_last), numbers[2].toInt());
}

// N divisions give N - 1 inner lines. The spacing is 3800 / N cut to a whole number and then
// multiplied, so rounding is not spread over the lines: for 7 the step is 542 and the sixth line
// lies at 6 * 542 = 3252, not at 3257.
void tst_ChartPlot::grid_data()
{
    QTest::addColumn<QString>("divisions");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("4") << "4" << QList<int>{950, 1900, 2850};
    QTest::newRow("3") << "3" << QList<int>{1266, 2532};
    QTest::newRow("7") << "7" << QList<int>{542, 1084, 1626, 2168, 2710, 3252};
    QTest::newRow("2") << "2" << QList<int>{1900};
}

void tst_ChartPlot::grid()
{
    QFETCH(QString, divisions);
    QFETCH(QList<int>, lines);
    ChartRig rig;
    Varkel_ChartCtl &c = *rig.chart;
    c.setYScaleDivision(divisions);
    // The scale is drawn here without rig.start(), so the grid does not depend on the chart files
    // having been read.
    c.ScaleSet();
    // count the grey rows along a column between vertical grid lines
    const int x = 450;
    // Rows are collected over the full image height, so an extra, missing or two-pixel line fails
    // the comparison as well as a misplaced one.
    QList<int> greyRows;
    const QImage &img = c.picCanbus->image();
    const int col = PlotCanvas::toImage(x, 0).x();
    for (int row = 0; row < img.height(); ++row)
        if ((img.pixel(col, row) & 0xFFFFFF) == 0xC0C0C0)
            greyRows << row;
    QList<int> expected;
    for (int y : lines)
        expected << PlotCanvas::toImage(x, y).y();
    QCOMPARE(greyRows, expected);
    QCOMPARE(pixelAt(c, x, BottomAxisY), QRgb(0x000000));
    QCOMPARE(pixelAt(c, RightAxisX, 100), QRgb(0x000000));
    // Ten X divisions of 900 units leave nine inner vertical lines. Height 100 is above the first
    // horizontal line of each row in the table, so only a vertical line can make these pixels
    // grey.
    for (int vx = 900; vx <= 8100; vx += 900)
        QCOMPARE(pixelAt(c, vx, 100), QRgb(0xC0C0C0));
}

void tst_ChartPlot::startWithoutSelection()
{
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    // A refused Start must leave no trace: the file bytes, the status signal, the timer and the
    // tick marks are all checked against the state before the click.
    const QByteArray pv = rig.fileBytes("PVCHART1.DAT");
    QSignalSpy status(&c, &Varkel_ChartCtl::statusText);
    c.cmdRUN_Click();
    // Shown once the caller has returned to the event loop (the restart at start-up
    // runs inside a scheduler job, which never waits for the operator).
    QVERIFY(rig.msgs.texts.isEmpty());
    // messages() delivers the posted events first, which is what makes the postponed text appear.
    // Reading msgs.texts directly, as in the check before, does not.
    QCOMPARE(rig.messages(), QStringList{LoadResString(str::NoTraceSelected)});
    QCOMPARE(rig.msgs.titles, QStringList{LoadResString(str::ProgramName)});
    QCOMPARE(int(c.plotRun()), 0);
    QVERIFY(!c.timerActive());
    QCOMPARE(status.count(), 0);
    QCOMPARE(rig.fileBytes("PVCHART1.DAT"), pv);
    QVERIFY(c.lastTickMarks().empty());
    QVERIFY(c.cmdRUN->isEnabled());
}

void tst_ChartPlot::startAndStop()
{
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    c.show();
    selectPv(c, {0});
    c.setXScaleShort(true);
    // 200 is the middle of the default range 0 to 400, so the point lies halfway down the 3800
    // units, at 1900.
    c.setPvCaption(0, QStringLiteral("200"));
    QSignalSpy status(&c, &Varkel_ChartCtl::statusText);
    c.cmdRUN_Click();
    QCOMPARE(int(c.plotRun()), 1);
    QVERIFY(c.timerActive());
    // The interval is in milliseconds, from the default period of 5 seconds.
    QCOMPARE(c.timerInterval(), 5000);
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.at(0).at(0).toString(), LoadResString(str::ChartRun));
    QCOMPARE(c.lblMsg->text(), LoadResString(str::ChartRun));
    for (QWidget *w : startList(c))
        QVERIFY2(!w->isEnabled(), w->metaObject()->className());
    QVERIFY(!c.cmdRUN->isEnabled());
    QVERIFY(c.cmdStop->isEnabled());
    // the first points at once
    QCOMPARE(c.plotX(), 15);
    QCOMPARE(c.lastTickMarks().size(), size_t(1));
    QCOMPARE(c.lastTickMarks()[0].y, 1900);
    QCOMPARE(pixelAt(c, 15, 1900), QRgb(0xFF0000));
    // Start again while running only runs a tick
    c.cmdRUN_Click();
    // The second click moves on by one step and keeps the count going. A restart would have put
    // the position back to 15.
    QCOMPARE(c.plotX(), 30);

    c.cmdStop_Click();
    QCOMPARE(int(c.plotRun()), 0);
    QVERIFY(!c.timerActive());
    QCOMPARE(status.count(), 2);
    QCOMPARE(status.at(1).at(0).toString(), LoadResString(str::ChartStandby));
    for (QWidget *w : startList(c))
        QVERIFY(w->isEnabled());
    QVERIFY(c.cmdRUN->isEnabled());
    // the traces stay
    QCOMPARE(pixelAt(c, 15, 1900), QRgb(0xFF0000));
    // a tick after Stop does nothing
    c.timChart_Timer();
    QCOMPARE(c.plotX(), 30);
}

// Stop without a run must not write the chart files. Comparing bytes alone would miss a rewrite
// with equal content, so the second file is deleted first and must not come back.
void tst_ChartPlot::stopInStandby()
{
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    const QByteArray pv = rig.fileBytes("PVCHART1.DAT");
    QSignalSpy status(&c, &Varkel_ChartCtl::statusText);
    QFile::remove(ChartRig::filePath("SVCHART2.DAT"));
    c.cmdStop_Click();
    QCOMPARE(status.count(), 0);
    QCOMPARE(rig.fileBytes("PVCHART1.DAT"), pv);
    QVERIFY(!QFile::exists(ChartRig::filePath("SVCHART2.DAT")));
}

void tst_ChartPlot::shortRunEnds()
{
    ChartRig rig;
    OrderedMessages msgs(rig.beeps);
    // Replaces the rig's own message service, since this test needs the order of message and beep.
    // It therefore reads msgs, not rig.messages().
    platform::setMessages(&msgs);
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    selectPv(c, {3}, {3});
    c.setXScaleShort(true);
    c.setPvCaption(3, QStringLiteral("100"));
    c.setSvCaption(3, QStringLiteral("300"));
    c.cmdRUN_Click();
    // Starts at 1 because Start has already drawn a point.
    int points = 1;
    int lastX = c.plotX();
    while (c.plotRun() == 1) {
        c.timChart_Timer();
        if (c.plotRun() == 1) {
            ++points;
            QCOMPARE(c.plotX(), lastX + 15);
            lastX = c.plotX();
        }
    }
    // 599 points of 15 units reach 8985. The 600th step would reach the edge at 9000, so it ends
    // the run without drawing, yet it is still counted: 599 points but a count of 600.
    QCOMPARE(points, 599);
    QCOMPARE(lastX, 8985);
    QCOMPARE(c.plotCount(), 600);
    // The message comes after the tick that ended the run, the beep after its OK.
    QVERIFY(msgs.texts.isEmpty());
    QCOMPARE(rig.beeps, 0);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(msgs.texts, QStringList{LoadResString(str::PlotEnd)});
    QCOMPARE(msgs.beepsBefore, QList<int>{0}); // the beep follows the message
    QCOMPARE(rig.beeps, 1);
    QVERIFY(!c.timerActive());
    QCOMPARE(c.lblMsg->text(), LoadResString(str::ChartStandby));
    QVERIFY(c.cmdRUN->isEnabled() && c.cmdChartsel->isEnabled());
    for (const char *f : {"PVCHART1.DAT", "SVCHART2.DAT"}) {
        // Both files must show the state after the run: record 96 is 0 for short mode (a new file
        // has 1), record 97 is the period, and record 195 is 0 because the run is over. That last
        // record is 1 while a run is active.
        const QByteArray b = rig.fileBytes(f);
        QCOMPARE(longAtLE(b, 96), 0);
        QCOMPARE(longAtLE(b, 97), 5);
        QCOMPARE(int(intAtLE(b, 195)), 0);
    }
    // the traces stay on the plot area
    QCOMPARE(pixelAt(c, 8985, 2850), QRgb(0x00FF00));
    // On 0 to 400 the PV of 100 lies at 2850 and the SV of 300 at 950. Both have the same green,
    // because the colour belongs to the channel and not to the kind of value.
    QCOMPARE(pixelAt(c, 8985, 950), QRgb(0x00FF00));
}

// Long mode is the default and moves one unit per tick, so 8999 points are drawn and the 9000th
// tick ends the run.
void tst_ChartPlot::longRunEnds()
{
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    selectPv(c, {0});
    c.setPvCaption(0, QStringLiteral("50"));
    c.cmdRUN_Click();
    QCOMPARE(c.plotX(), 1);
    // The test on plotRun keeps a run that ends too early from looping forever; the checks after
    // the loop then report it.
    while (c.plotRun() == 1 && c.plotX() < 8999)
        c.timChart_Timer();
    QCOMPARE(c.plotX(), 8999);
    QCOMPARE(int(c.plotRun()), 1);
    QCOMPARE(c.plotCount(), 8999);
    c.timChart_Timer();
    QCOMPARE(int(c.plotRun()), 0);
    QCOMPARE(c.plotCount(), 9000);
    QCOMPARE(rig.messages(), QStringList{LoadResString(str::PlotEnd)});
    QCOMPARE(rig.msgs.titles, QStringList{LoadResString(str::ProgramName)});
}

// On 0 to 400 one unit of value is 9.5 plot units, so 100 gives 300 * 9.5 = 2850. The drawn y is
// held inside the plot area, but a segment start may lie outside it.
void tst_ChartPlot::segments_data()
{
    // one trace over several ticks against Y 0..400: (text, y, segment start)
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("ys");
    QTest::addColumn<QList<qint64>>("prevs");
    QTest::newRow("steady") << QStringList{"200", "200", "200"} << QList<int>{1900, 1900, 1900}
                            << QList<qint64>{1900, 1900, 1900};
    QTest::newRow("rise and fall") << QStringList{"100", "300", "100"} << QList<int>{2850, 950, 2850}
                                   << QList<qint64>{2850, 2850, 950};
    // 400.5 lies 4.75 units above the top edge and gives a start of -5; 500 gives -950. These
    // starts are not held at the edge, so the line back to 200 enters the plot from above.
    QTest::newRow("above the range and back") << QStringList{"400.5", "200", "500", "200"}
                                              << QList<int>{0, 1900, 1, 1900} << QList<qint64>{-5, -5, 1900, -950};
    // -50 gives 450 * 9.5 = 4275 as the start of its own first segment, but the next segment,
    // towards 10, starts at the held value 3792.
    QTest::newRow("below the range and back")
        << QStringList{"-50", "10", "-0.5"} << QList<int>{3792, 3705, 3792} << QList<qint64>{4275, 3792, 3705};
    // A text that is not a number is drawn at the lowest position, 3792, and the next segment
    // starts from there.
    QTest::newRow("no number") << QStringList{"----", "200"} << QList<int>{3792, 1900} << QList<qint64>{3792, 3792};
}

void tst_ChartPlot::segments()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, ys);
    QFETCH(QList<qint64>, prevs);
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    selectPv(c, {7});
    c.setPvCaption(7, texts[0]);
    c.cmdRUN_Click();
    // Pass 0 checks the point drawn by Start, which has no predecessor, so its segment starts from
    // its own value. Later passes set the new text before the tick, as the tick reads the text
    // current at that moment.
    for (int i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            c.setPvCaption(7, texts[i]);
            c.timChart_Timer();
        }
        QCOMPARE(c.lastTickMarks().size(), size_t(1));
        const PlotMark &m = c.lastTickMarks()[0];
        QCOMPARE(m.ch, 7);
        QCOMPARE(m.x, i + 1);
        QCOMPARE(m.y, ys[i]);
        QCOMPARE(m.prevY, prevs[i]);
        QCOMPARE(m.colour, paletteBgr(7));
        // The tick stores the text it has just drawn, and the next tick takes its segment start
        // from it.
        QCOMPARE(c.pvPrev(7), texts[i]);
    }
}

void tst_ChartPlot::silentChannel()
{
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    selectPv(c, {1, 2});
    c.setPvCaption(1, QStringLiteral("100"));
    c.setPvCaption(2, QStringLiteral("100"));
    c.cmdRUN_Click();
    QCOMPARE(c.lastTickMarks().size(), size_t(2));
    // A channel that does not reply gets no mark and its stored text is left alone, even though
    // its caption changes meanwhile. When it answers again, one segment spans the gap: from 100 at
    // 2850 to 300 at 950.
    rig.model.Ch_noreply[2] = 1;
    c.setPvCaption(2, QStringLiteral("300"));
    c.timChart_Timer();
    QCOMPARE(c.lastTickMarks().size(), size_t(1));
    QCOMPARE(c.pvPrev(2), QStringLiteral("100")); // kept
    rig.model.Ch_noreply[2] = 0;
    c.timChart_Timer();
    QCOMPARE(c.lastTickMarks().size(), size_t(2));
    QCOMPARE(c.lastTickMarks()[1].prevY, qint64(2850)); // from the stored text, not the current value
    QCOMPARE(c.lastTickMarks()[1].y, 950);
    // a channel silent from the start still counts for Start
    c.cmdStop_Click();
    // A second rig removes the chart files of the first and takes over the message service and the
    // beep hook, so the first chart is stopped before this and not used again.
    ChartRig rig2;
    rig2.start();
    selectPv(*rig2.chart, {4});
    rig2.model.Ch_noreply[4] = 1;
    rig2.chart->cmdRUN_Click();
    QCOMPARE(int(rig2.chart->plotRun()), 1);
    QVERIFY(rig2.chart->lastTickMarks().empty());
}

// All three marks fall on the same point, so the one drawn last is the one seen. The pixel can
// only prove the order of channels, since PV and SV of channel 1 share a colour; the order of the
// marks proves that SV follows PV.
void tst_ChartPlot::drawOrder()
{
    // later channels over earlier ones, and a channel's SV over its PV
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    selectPv(c, {0, 1}, {1});
    for (int ch : {0, 1}) {
        c.setPvCaption(ch, QStringLiteral("200"));
        c.setSvCaption(ch, QStringLiteral("200"));
    }
    c.cmdRUN_Click();
    const auto &m = c.lastTickMarks();
    QCOMPARE(m.size(), size_t(3));
    QVERIFY(m[0].ch == 0 && !m[0].sv);
    QVERIFY(m[1].ch == 1 && !m[1].sv);
    QVERIFY(m[2].ch == 1 && m[2].sv);
    QCOMPARE(pixelAt(c, 1, 1900), QRgb(colourFromBgr(paletteBgr(1)).rgb() & 0xFFFFFF));
}

void tst_ChartPlot::autoRunRestarts()
{
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    selectPv(c, {0});
    c.setXScaleShort(true);
    c.setPvCaption(0, QStringLiteral("210"));
    c.cmdRUN_Click();
    // With the point from Start this makes eleven points, and the tenth is at 10 * 15 = 150. The
    // value 210 gives 190 * 9.5 = 1805.
    for (int i = 0; i < 10; ++i)
        c.timChart_Timer();
    QCOMPARE(pixelAt(c, 150, 1805), QRgb(0xFF0000));
    // auto_run during a run begins again from an empty plot: position and count return to those of
    // a first point, and the run record in the file is 1.
    c.auto_run();
    QCOMPARE(c.plotX(), 15);
    QCOMPARE(c.plotCount(), 1);
    QCOMPARE(pixelAt(c, 150, 1805), QRgb(0xFFFFFF)); // the earlier run is gone
    QCOMPARE(int(intAtLE(rig.fileBytes("SVCHART2.DAT"), 195)), 1);
}

// A new limit set by property neither stops the run nor clears the plot. Old points stay where the
// old scale put them, and new ones use the new scale.
void tst_ChartPlot::limitPropertyDuringRun()
{
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    selectPv(c, {0});
    c.setPvCaption(0, QStringLiteral("210"));
    c.cmdRUN_Click();
    QCOMPARE(c.lastTickMarks()[0].y, 1805);
    c.setYScaleHigh(QStringLiteral("800"));
    QCOMPARE(pixelAt(c, 1, 1805), QRgb(0xFF0000)); // earlier points stay
    c.timChart_Timer();
    QCOMPARE(c.lastTickMarks()[0].y, tracePoint(u"210", u"210", false, 800, 0, yUnitFor(800, 0)).y);
    // The segment start is worked out from the stored text on the new scale, not taken from the
    // old position 1805, so no line joins the two scales.
    QCOMPARE(c.lastTickMarks()[0].prevY, tracePoint(u"210", u"210", false, 800, 0, yUnitFor(800, 0)).prevY);
    QCOMPARE(int(c.plotRun()), 1);
}

// Period and X mode leave the drawn traces in place, while a change to the Y limits or divisions
// clears them. The number in the first column selects the case in the test's switch.
void tst_ChartPlot::scaleChangesKeepOrClear_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("kept");
    QTest::newRow("period") << 0 << true;
    QTest::newRow("X mode") << 1 << true;
    QTest::newRow("Y high") << 2 << false;
    QTest::newRow("Y low") << 3 << false;
    QTest::newRow("divisions") << 4 << false;
}

void tst_ChartPlot::scaleChangesKeepOrClear()
{
    QFETCH(int, change);
    QFETCH(bool, kept);
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    selectPv(c, {0});
    c.setPvCaption(0, QStringLiteral("123"));
    c.cmdRUN_Click();
    c.timChart_Timer();
    c.cmdStop_Click();
    // The second point in long mode is at x = 2. Its y is taken from the tick mark, because 123
    // gives 277 * 9.5 = 2631.5 and the test should not depend on how that is rounded.
    const QPoint p = PlotCanvas::toImage(2, c.lastTickMarks()[0].y);
    QCOMPARE(c.picCanbus->image().pixel(p) & 0xFFFFFF, QRgb(0xFF0000));
    switch (change) {
    case 0:
        QVERIFY(c.updChartitv->stepUp());
        break;
    case 1:
        c.optShort->click();
        break;
    case 2:
        QVERIFY(c.updSH->stepUp());
        break;
    case 3:
        QVERIFY(c.updSL->stepUp());
        break;
    case 4:
        QVERIFY(c.UpDown1->stepUp());
        break;
    }
    QCOMPARE((c.picCanbus->image().pixel(p) & 0xFFFFFF) == 0xFF0000, kept);
}

// A step can be valid for the up-down and still be refused by the scale. stepDown then returns
// true, but the property, the model and the file keep the old limit, so high always stays above
// low here.
void tst_ChartPlot::refusedStep()
{
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    c.setYScaleHigh(QStringLiteral("100"));
    c.setYScaleLow(QStringLiteral("50"));
    QVERIFY(c.updSH->stepDown()); // 50: not above the low limit
    QCOMPARE(c.yScaleHigh(), QStringLiteral("100"));
    QCOMPARE(rig.model.Chart_YScaleHigh, 100);
    QCOMPARE(longAtLE(rig.fileBytes("PVCHART1.DAT"), 98), 100);
    QVERIFY(c.updSL->stepUp()); // 100: not below the high limit
    QCOMPARE(c.yScaleLow(), QStringLiteral("50"));
    QCOMPARE(longAtLE(rig.fileBytes("SVCHART2.DAT"), 99), 50);
    // the up-downs stay within their ranges
    c.setYScaleHigh(QStringLiteral("2000"));
    // At the end of its own range the up-down does not move and returns false: 2000 for the high
    // limit, 60 for the period, 2 for the divisions.
    QVERIFY(!c.updSH->stepUp());
    c.setXScaleTime(QStringLiteral("60"));
    QVERIFY(!c.updChartitv->stepUp());
    c.setYScaleDivision(QStringLiteral("2"));
    QVERIFY(!c.UpDown1->stepDown());
}

void tst_ChartPlot::yLimitLabels()
{
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    QSignalSpy spy(&c, &Varkel_ChartCtl::yLimitDialogRequested);
    // 5 is neither of the values the labels set, so the 0 checked after the click must have been
    // written by it. The high label sets 0 and the low label 1.
    rig.model.YScale_edit = 5;
    c.lblSH_Click();
    QCOMPARE(rig.model.YScale_edit, qint16(0));
    QCOMPARE(rig.beeps, 1);
    c.setYScaleLow(QStringLiteral("0050"));
    c.lblSL_Click();
    QCOMPARE(rig.model.YScale_edit, qint16(1));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("400"));
    // The request carries the limit as a plain number, so the 0050 set above arrives as 50.
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("50"));
    // a real click on the label does the same; while running the labels are disabled
    c.show();
    QTest::mouseClick(c.lblSH, Qt::LeftButton);
    QCOMPARE(spy.count(), 3);
    selectPv(c, {0});
    c.cmdRUN_Click();
    QTest::mouseClick(c.lblSH, Qt::LeftButton);
    // Calling the handler directly gets round the disabled label, so this checks that the handler
    // itself also refuses while a run is active.
    c.lblSL_Click();
    QCOMPARE(spy.count(), 3);
}

// Periods missed while the thread was blocked are not made up: after 3.3 seconds with a 1 second
// period the count goes from 1 to 2, not to 4. This test needs the real timer, so it must let real
// time pass.
void tst_ChartPlot::lateTickDrawsOnce()
{
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    selectPv(c, {0});
    c.setXScaleTime(QStringLiteral("1"));
    c.setPvCaption(0, QStringLiteral("200"));
    c.cmdRUN_Click();
    QCOMPARE(c.plotCount(), 1);
    // the thread is busy (a blocking exchange) for more than three periods
    QThread::msleep(3300);
    QCoreApplication::processEvents();
    QCOMPARE(c.plotCount(), 2);
    QCoreApplication::processEvents();
    QCOMPARE(c.plotCount(), 2);
    c.cmdStop_Click();
}

void tst_ChartPlot::resizeKeepsTraces()
{
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    selectPv(c, {5});
    c.setXScaleShort(true);
    c.setPvCaption(5, QStringLiteral("200"));
    c.cmdRUN_Click();
    for (int i = 0; i < 100; ++i)
        c.timChart_Timer();
    c.cmdStop_Click();
    // pixels of the trace's blue, allowing for the blending of a scaled picture
    auto hasTrace = [&] {
        // grab() gives the widget as painted, with the picture scaled to the window, whereas
        // image() would not show a fault in the scaling.
        const QImage shot = c.picCanbus->grab().toImage();
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor p = shot.pixelColor(x, y);
                // White and the grey grid fail the limits for red and green, and black fails the
                // one for blue, so only the trace of channel 5 is counted.
                if (p.blue() > 150 && p.red() < 120 && p.green() < 120)
                    ++count;
            }
        return count;
    };
    const int before = hasTrace();
    QVERIFY(before > 50);
    c.resize(1200, 800);
    QCoreApplication::processEvents();
    // A larger window must stretch the trace over more pixels. An equal count would mean the
    // picture was not scaled, and a count near zero that it was lost.
    QVERIFY(hasTrace() > before);
    c.hide();
    c.show();
    c.resize(783, 541);
    QCoreApplication::processEvents();
    QVERIFY(hasTrace() > 50);
}

void tst_ChartPlot::pictureAfterRun()
{
    ChartRig rig;
    // The name is stored before rig.start(), so it is there when the chart reads its start values;
    // the label check near the end relies on it.
    rig.settings->save(QStringLiteral("Chname01"), QStringLiteral("Furnace A"));
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    selectPv(c, {0, 1, 2, 3}, {0, 1});
    c.setXScaleShort(true);
    c.setYScaleHigh(QStringLiteral("300"));
    c.setYScaleDivision(QStringLiteral("6"));
    c.setChartMaxCh(95);
    for (int t = 0; t < 401; ++t) {
        // Start comes one pass after the first captions are set, so the first point already has
        // values to draw. The ticks then run from pass 2 to 400, which makes 400 points in all,
        // the last at x = 6000.
        if (t == 1)
            c.cmdRUN_Click();
        for (int ch = 0; ch < 95; ++ch) {
            // The phase and the offset depend on the channel, so the curves stay apart. For the
            // four selected channels the highest PV is 150 + 60 + 30 = 240.
            const double pv = 150 + 60 * std::sin((t + 25 * ch) / 40.0) + 10 * ch;
            c.setPvCaption(ch, QString::number(pv, 'f', 1));
            c.setSvCaption(ch, QString::number(150 + 140 * ch));
        }
        c.setChartMaxCh(95);
        if (t > 1)
            c.timChart_Timer();
    }
    c.cmdStop_Click();
    QCoreApplication::processEvents();
    const QImage shot = c.grab().toImage();
    // The picture is written only when this variable names a folder; otherwise the test just runs
    // its checks.
    const QString dir = qEnvironmentVariable("QTR_TEST_OUTPUT");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        QVERIFY(shot.save(QDir(dir).filePath(QStringLiteral("chart_run.png"))));
    }
    QCOMPARE(c.lblName[0]->text(), QStringLiteral("Furnace A"));
    QCOMPARE(c.lblSv[1]->text(), QStringLiteral("290"));
    // SV of channel 1 is a straight line at 290 on 0..300, above every PV
    const int y = toInteger((300 - 290) / double(yUnitFor(300, 0)));
    // The step is a multiple of 15, so each probe falls on a drawn point. The range 150 to below
    // 5850 stays inside the 400 points of the run.
    for (int x = 15 * 10; x < 15 * 390; x += 15 * 37)
        QCOMPARE(pixelAt(c, x, y), QRgb(colourFromBgr(paletteBgr(1)).rgb() & 0xFFFFFF));
}

QTEST_MAIN(tst_ChartPlot)
#include "tst_chartplot.moc"
