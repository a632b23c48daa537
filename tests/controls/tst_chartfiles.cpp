// The chart settings files: creation at first start, the bytes each change writes,
// damaged files, and files that cannot be written.
#include "ChartTestSupport.h"

#include "controls/chart/ChartWidgets.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/FileFaults.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QtTest>

using namespace chart;

struct Patch {
    // Record numbers start at 1 and each record takes four bytes, so record n begins at byte (n -
    // 1) * 4. Record 97, for example, begins at byte 384, and the 199 records make 796 bytes.
    int record;
    qint32 value;
    // True for the 16-bit records (selections, run, divisions), which are patched with putIntLE.
    // False for the 32-bit ones (colours, X mode, period, Y limits), which go through putLongLE.
    bool integer;
    int files; // 1 PV, 2 SV, 3 both
};
// QtTest looks up a data column's type by its meta type, so the patch list has to be declared as
// one before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(QList<Patch>)

enum Change {
    // Each value picks one case of the switch in changes(). The data table carries it as a plain
    // int, so a new change needs an enumerator, a row and a case.
    StartRun,
    StopRun,
    ShortMode,
    LongModeAgain,
    PeriodUp,
    PeriodDownAtEnd,
    DivisionUp,
    HighUp,
    HighRefused,
    LowUp,
    ColourOnPage,
    ColourOtherPage,
    ColourCancelled,
    SelectionCompleted,
    PlotEnd,
};

// Drives a real chart through ChartRig and compares the two settings files with byte arrays built
// by hand. The usual path is to prepare or omit the files, call rig.start() so that the chart
// reads or creates them, act on the controls, then compare the model, the controls and the file
// bytes. The colour and selection records belong to the PV or the SV file, while the X, Y, run and
// division records are written to both.
class tst_ChartFiles : public QObject
{
    Q_OBJECT
private slots:
    void firstStartCreatesBoth();
    // QtTest pairs a slot with the one of the same name ending in _data and runs it once for each
    // row filled there, so the two must be renamed together.
    void changes_data();
    void changes();
    void onlyPvPresent();
    void onlySvPresent();
    void damaged_data();
    void damaged();
    void damagedStartsAndPlots();
    void shortFileCompletedOnWrite();
    void writeFailureReportedOnce();
    void noRoomAtStart_data();
    void noRoomAtStart();
};

void tst_ChartFiles::firstStartCreatesBoth()
{
    ChartRig rig;
    rig.start();
    const QByteArray expected = handMadeCreation();
    // 199 records of four bytes make 796. Checking the length first makes a truncated or padded
    // file easier to tell from one with a wrong value.
    QCOMPARE(rig.fileBytes("PVCHART1.DAT").size(), 796);
    QCOMPARE(rig.fileBytes("PVCHART1.DAT"), expected);
    QCOMPARE(rig.fileBytes("SVCHART2.DAT"), expected);
    QCOMPARE(rig.model.Pvchart_color[40], 0x0000FF); // channel 41 takes channel 1's colour
    // The creation colours repeat every 40 channels, so indexes 0, 40 and 80 share one. Colours
    // are stored with red in the lowest byte, which makes 0x0000FF red.
    QCOMPARE(rig.model.Svchart_color[80], 0x0000FF);
    QCOMPARE(rig.model.Chart_XScaleLong, 1);
    QCOMPARE(rig.model.Chart_XScaleTime, 5);
    QCOMPARE(rig.model.Chart_YScaleHigh, 400);
    QCOMPARE(rig.model.Chart_YScaleLow, 0);
    QCOMPARE(int(rig.model.Chart_YScaleDivision), 4);
    QCOMPARE(int(rig.model.Chart_Run), 0);
    // The model and the controls are checked separately, because a value can reach one of them
    // without reaching the other.
    QVERIFY(rig.chart->xScaleLong());
    QVERIFY(!rig.chart->xScaleShort());
    QCOMPARE(rig.chart->xScaleTime(), QStringLiteral("5"));
    QCOMPARE(rig.chart->yScaleHigh(), QStringLiteral("400"));
    QCOMPARE(rig.chart->yScaleLow(), QStringLiteral("0"));
    QCOMPARE(rig.chart->yScaleDivision(), QStringLiteral("4"));
    for (int c = 0; c < 95; ++c)
        QVERIFY(rig.chart->pvSel(c) == 0 && rig.chart->svSel(c) == 0);
    QVERIFY(rig.messages().isEmpty());
}

// Each row names a change and the records it may alter. An empty list means that both files must
// stay exactly as they were after the selection was saved.
void tst_ChartFiles::changes_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<QList<Patch>>("patches");
    // every case starts from channel 1's PV and channel 3's SV selected and saved
    QTest::newRow("start") << int(StartRun) << QList<Patch>{{195, 1, true, 3}};
    // Stopping puts the run record back to 0, so the expected files equal those from before the
    // run.
    QTest::newRow("stop") << int(StopRun) << QList<Patch>{{195, 0, true, 3}};
    QTest::newRow("short mode") << int(ShortMode) << QList<Patch>{{96, 0, false, 3}};
    QTest::newRow("long mode again") << int(LongModeAgain) << QList<Patch>{{96, 1, false, 3}};
    QTest::newRow("period up") << int(PeriodUp) << QList<Patch>{{97, 6, false, 3}};
    // The start value is 5, so a final 1 shows that the step from 2 down to 1 was stored.
    QTest::newRow("period down at its end") << int(PeriodDownAtEnd) << QList<Patch>{{97, 1, false, 3}};
    QTest::newRow("division up") << int(DivisionUp) << QList<Patch>{{199, 5, true, 3}};
    QTest::newRow("Y high up") << int(HighUp) << QList<Patch>{{98, 450, false, 3}};
    // Only the low limit changes on disk. The patch names record 99 with 350 and leaves record 98
    // at 400, since the refused high value must not be stored.
    QTest::newRow("Y high refused keeps 400") << int(HighRefused) << QList<Patch>{{99, 350, false, 3}};
    QTest::newRow("Y low up") << int(LowUp) << QList<Patch>{{99, 50, false, 3}};
    // Record 81 is the colour of channel index 80. Channel 81 is picked on the SV side, so only
    // the SV file changes, hence files = 2.
    QTest::newRow("colour on shown page") << int(ColourOnPage) << QList<Patch>{{81, 0x123456, false, 2}};
    QTest::newRow("colour of another page") << int(ColourOtherPage) << QList<Patch>{{1, 0x00AB01, false, 1}};
    QTest::newRow("colour cancelled") << int(ColourCancelled) << QList<Patch>{};
    // Selection records start at 100 for channel index 0. PV index 10 therefore lands in record
    // 110 and SV index 94 in record 194, each in its own file.
    QTest::newRow("selection completed") << int(SelectionCompleted)
                                         << QList<Patch>{{100 + 10, 1, true, 1}, {100 + 94, 1, true, 2}};
    QTest::newRow("plot end (short)") << int(PlotEnd) << QList<Patch>{{96, 0, false, 3}, {195, 0, true, 3}};
}

// Saves a known selection, makes one change through the controls, applies the row's patches to the
// expected bytes and compares both files whole. A stray write to a record that the row doesn't
// name fails the case as well.
void tst_ChartFiles::changes()
{
    QFETCH(int, change);
    QFETCH(QList<Patch>, patches);

    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    // Selection clicks come between cmdChartsel_Click and cmdSelend_Click, and the second of these
    // stores them. Channel index 0 goes to record 100 of the PV file and index 2 to record 102 of
    // the SV file.
    c.cmdChartsel_Click();
    c.cmdDev_Click(0);  // channel 1 PV
    c.cmdDev1_Click(2); // channel 3 SV
    c.cmdSelend_Click();
    QByteArray pv = handMadeCreation(), sv = handMadeCreation();
    putIntLE(pv, 100, 1);
    putIntLE(sv, 102, 1);
    // The starting point is checked before the change, so a failure here points to the selection
    // and not to the change under test.
    QCOMPARE(rig.fileBytes("PVCHART1.DAT"), pv);
    QCOMPARE(rig.fileBytes("SVCHART2.DAT"), sv);

    switch (Change(change)) {
    case StartRun:
        c.cmdRUN_Click();
        break;
    case StopRun:
        c.cmdRUN_Click();
        c.cmdStop_Click();
        break;
    case ShortMode:
        c.optShort->click();
        break;
    case LongModeAgain:
        c.optShort->click();
        c.optLong->click();
        break;
    case PeriodUp:
        // stepUp and stepDown return whether a step was made, so the check also proves that the
        // control was not already at its end.
        QVERIFY(c.updChartitv->stepUp());
        break;
    case PeriodDownAtEnd:
        c.setXScaleTime(QStringLiteral("1"));
        QVERIFY(!c.updChartitv->stepDown()); // already at 1: no step, nothing written
        c.setXScaleTime(QStringLiteral("2"));
        QVERIFY(c.updChartitv->stepDown());
        break;
    case DivisionUp:
        QVERIFY(c.UpDown1->stepUp());
        break;
    case HighUp:
        QVERIFY(c.updSH->stepUp());
        break;
    case HighRefused:
        // low raised to 350, then high stepped down to 350: refused, back to 400
        for (int i = 0; i < 7; ++i)
            QVERIFY(c.updSL->stepUp());
        // The step itself succeeds and the refusal follows it. Seven steps of 50 raised low from 0
        // to 350, so one step down from 400 would make both limits equal, and high goes back to
        // 400.
        QVERIFY(c.updSH->stepDown());
        QCOMPARE(c.yScaleHigh(), QStringLiteral("400"));
        QCOMPARE(rig.model.Chart_YScaleHigh, 400);
        break;
    case LowUp:
        QVERIFY(c.updSL->stepUp());
        break;
    case ColourOnPage:
        // The chooser replaces the colour dialog, which would wait for a user. QColor takes red,
        // green, blue, so (0x56, 0x34, 0x12) is stored as 0x123456.
        c.setColourChooser([] { return std::optional<QColor>(QColor(0x56, 0x34, 0x12)); });
        c.cmdChartsel_Click();
        // Each tab shows 40 channels. Tab index 2 starts at channel index 80, so button 0 there
        // means channel 81.
        c.TabStrip2->setCurrentIndex(2);
        c.TabStrip2_Click();
        c.cmdDev1_Click(0); // channel 81 SV
        c.cmdColor_Click();
        // nothing else written until Selection completed
        break;
    case ColourOtherPage:
        c.setColourChooser([] { return std::optional<QColor>(QColor(0x01, 0xAB, 0x00)); });
        c.cmdChartsel_Click();
        c.cmdDev_Click(0); // channel 1 PV off ...
        c.cmdDev_Click(0); // ... and on again: ColorCh 0, PV
        c.TabStrip2->setCurrentIndex(1);
        c.TabStrip2_Click();
        c.cmdColor_Click(); // acts on channel 1, which is not on the shown page
        QCOMPARE(rig.model.Pvchart_color[0], 0x00AB01);
        break;
    case ColourCancelled:
        // An empty optional stands for a cancelled dialog. Channel 6 is clicked twice, so its
        // selection ends as it began and the colour must stay that of the palette.
        c.setColourChooser([] { return std::nullopt; });
        c.cmdChartsel_Click();
        c.cmdDev_Click(5);
        c.cmdDev_Click(5);
        c.cmdColor_Click();
        QCOMPARE(rig.model.Pvchart_color[5], paletteBgr(5));
        break;
    case SelectionCompleted:
        c.cmdChartsel_Click();
        c.cmdDev_Click(10);
        c.TabStrip2->setCurrentIndex(2);
        c.TabStrip2_Click();
        // Button 14 on tab index 2 is channel index 80 + 14 = 94, the last channel.
        c.cmdDev1_Click(14); // channel 95 SV
        c.cmdSelend_Click();
        break;
    case PlotEnd:
        c.optShort->click();
        c.cmdRUN_Click();
        // The ticks are called directly, so the test needs no real time. The loop ends when the
        // plot finishes by itself, which also clears the run record.
        while (c.plotRun() == 1)
            c.timChart_Timer();
        break;
    }

    for (const Patch &p : patches) {
        // The loop goes over pointers so that the patches change pv and sv themselves and not
        // copies. Bit 1 selects the PV buffer and bit 2 the SV buffer, and 3 reaches both.
        for (QByteArray *b : {&pv, &sv}) {
            const int bit = b == &pv ? 1 : 2;
            if (!(p.files & bit))
                continue;
            if (p.integer)
                putIntLE(*b, p.record, qint16(p.value));
            else
                putLongLE(*b, p.record, p.value);
        }
    }
    QCOMPARE(rig.fileBytes("PVCHART1.DAT"), pv);
    QCOMPARE(rig.fileBytes("SVCHART2.DAT"), sv);
    QVERIFY(rig.messages().size() <= 1); // at most the plot-end message
}

// A PV file without its SV partner gives only its own data, such as the colour of channel 1. The
// shared records in it differ on purpose from the creation values (period 30 against 5), so using
// them by mistake would show.
void tst_ChartFiles::onlyPvPresent()
{
    QByteArray pv = handMadeCreation();
    putLongLE(pv, 1, 0x00FF00);
    putLongLE(pv, 97, 30);
    putLongLE(pv, 96, 0);
    putIntLE(pv, 199, 8);
    {
        // The rig has to exist before the file is written, because constructing it empties the
        // folder.
        ChartRig rig; // clears the folder
        rig.writeFile("PVCHART1.DAT", pv);
        rig.start();
        QCOMPARE(rig.model.Pvchart_color[0], 0x00FF00);
        // the shared settings are the creation values, whatever the PV file holds
        QCOMPARE(rig.model.Chart_XScaleTime, 5);
        QCOMPARE(rig.model.Chart_XScaleLong, 1);
        QCOMPARE(int(rig.model.Chart_YScaleDivision), 4);
        QCOMPARE(rig.fileBytes("SVCHART2.DAT"), handMadeCreation());
        QCOMPARE(rig.fileBytes("PVCHART1.DAT"), pv); // not rewritten
    }
}

// With only the SV file present, the shared settings come from it: period 12, limits -100 to 1000,
// 10 divisions and the run flag. The missing PV file is created without copying them, apart from
// the X mode described below.
void tst_ChartFiles::onlySvPresent()
{
    QByteArray sv = handMadeCreation();
    putLongLE(sv, 97, 12);
    putLongLE(sv, 96, 0);
    putLongLE(sv, 98, 1000);
    putLongLE(sv, 99, -100);
    putIntLE(sv, 195, 1);
    putIntLE(sv, 199, 10);
    putIntLE(sv, 100 + 7, 1);
    ChartRig rig;
    rig.writeFile("SVCHART2.DAT", sv);
    rig.start();
    // created with the creation values; then the short X mode taken from the SV file
    // runs its option handler, which stores record 96 in both files
    QByteArray pv = handMadeCreation();
    putLongLE(pv, 96, 0);
    QCOMPARE(rig.fileBytes("PVCHART1.DAT"), pv);
    QCOMPARE(rig.fileBytes("SVCHART2.DAT"), sv);
    QCOMPARE(rig.model.Chart_XScaleTime, 12);
    QCOMPARE(rig.model.Chart_XScaleLong, 0);
    QCOMPARE(rig.model.Chart_YScaleHigh, 1000);
    QCOMPARE(rig.model.Chart_YScaleLow, -100);
    QCOMPARE(int(rig.model.Chart_Run), 1);
    QCOMPARE(int(rig.model.Chart_YScaleDivision), 10);
    QVERIFY(rig.chart->xScaleShort());
    QCOMPARE(rig.chart->xScaleTime(), QStringLiteral("12"));
    QCOMPARE(rig.chart->yScaleHigh(), QStringLiteral("1000"));
    QCOMPARE(rig.chart->yScaleLow(), QStringLiteral("-100"));
    QCOMPARE(rig.chart->yScaleDivision(), QStringLiteral("10"));
    // Record 107 was set in the SV file only. The selections of the two sides are kept apart, so
    // PV channel index 7 stays unselected.
    QCOMPARE(int(rig.chart->svSel(7)), 1);
    QCOMPARE(int(rig.chart->pvSel(7)), 0);
    QCOMPARE(rig.model.YScaleHigh_last, qint16(1000));
    QCOMPARE(rig.model.YScaleLow_last, qint16(-100));
}

// Each row gives the bytes placed in both files and the values expected after loading. A value
// outside its range is replaced by its creation value, while the good records around it are kept.
void tst_ChartFiles::damaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("xLong");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("run");
    QTest::addColumn<int>("division");
    QTest::addColumn<qint32>("colour0");
    QTest::addColumn<qint32>("colour94");
    QTest::addColumn<int>("sel3");

    const QByteArray good = handMadeCreation();
    // Works on a copy of the creation bytes, so the damage in one row never carries over into the
    // next.
    auto with = [&](auto f) {
        QByteArray b = good;
        f(b);
        return b;
    };
    const qint32 p0 = paletteBgr(0), p94 = paletteBgr(94);

    QTest::newRow("empty file") << QByteArray() << 1 << 5 << 400 << 0 << 0 << 4 << p0 << p94 << 0;
    QTest::newRow("three bytes") << QByteArray("\x01\x02\x03", 3) << 1 << 5 << 400 << 0 << 0 << 4 << p0 << p94 << 0;
    {
        // Cutting at 100 bytes keeps 25 whole records, and 96 * 4 + 2 leaves two of the four bytes
        // of record 97. The changed first colour proves that the records before the cut are still
        // used.
        QByteArray b = with([](QByteArray &x) { putLongLE(x, 1, 0x010203); });
        QTest::newRow("first 25 records only")
            << b.left(100) << 1 << 5 << 400 << 0 << 0 << 4 << qint32(0x010203) << p94 << 0;
        QTest::newRow("cut inside record 97")
            << b.left(96 * 4 + 2) << 1 << 5 << 400 << 0 << 0 << 4 << qint32(0x010203) << p94 << 0;
    }
    QTest::newRow("period 0") << with([](QByteArray &x) { putLongLE(x, 97, 0); }) << 1 << 5 << 400 << 0 << 0 << 4 << p0
                              << p94 << 0;
    QTest::newRow("period 61") << with([](QByteArray &x) { putLongLE(x, 97, 61); }) << 1 << 5 << 400 << 0 << 0 << 4
                               << p0 << p94 << 0;
    // The period is accepted from 1 to 60. This row keeps the upper end, while 0 and 61 on either
    // side fall back to 5.
    QTest::newRow("period 60 kept") << with([](QByteArray &x) { putLongLE(x, 97, 60); }) << 1 << 60 << 400 << 0 << 0
                                    << 4 << p0 << p94 << 0;
    // Two limits that are each in range but not in order are both dropped, so 300 and 300 become
    // 400 and 0.
    QTest::newRow("Y high equals Y low") << with([](QByteArray &x) {
        putLongLE(x, 98, 300);
        putLongLE(x, 99, 300);
    }) << 1 << 5 << 400 << 0 << 0 << 4 << p0
                                         << p94 << 0;
    QTest::newRow("Y low above Y high") << with([](QByteArray &x) {
        putLongLE(x, 98, 100);
        putLongLE(x, 99, 200);
    }) << 1 << 5 << 400 << 0 << 0 << 4 << p0
                                        << p94 << 0;
    // Here only the high limit is out of range. It goes back to 400, and the low limit of 100 is
    // kept because it still lies below that.
    QTest::newRow("Y high out of range") << with([](QByteArray &x) {
        putLongLE(x, 98, 5000);
        putLongLE(x, 99, 100);
    }) << 1 << 5 << 400 << 100 << 0 << 4 << p0
                                         << p94 << 0;
    QTest::newRow("Y low out of range") << with([](QByteArray &x) { putLongLE(x, 99, -201); }) << 1 << 5 << 400 << 0
                                        << 0 << 4 << p0 << p94 << 0;
    // The ends of the range, -200 and 2000, are themselves valid. One step further, as with -201
    // above, is not.
    QTest::newRow("Y limits at their ends") << with([](QByteArray &x) {
        putLongLE(x, 98, 2000);
        putLongLE(x, 99, -200);
    }) << 1 << 5 << 2000 << -200 << 0 << 4 << p0
                                            << p94 << 0;
    QTest::newRow("zero divisions") << with([](QByteArray &x) { putIntLE(x, 199, 0); }) << 1 << 5 << 400 << 0 << 0 << 4
                                    << p0 << p94 << 0;
    QTest::newRow("eleven divisions") << with([](QByteArray &x) { putIntLE(x, 199, 11); }) << 1 << 5 << 400 << 0 << 0
                                      << 4 << p0 << p94 << 0;
    // 0x01000000 is the first value past 24 bits and -1 is negative, so both the first and the
    // last channel go back to their palette colours.
    QTest::newRow("colour over 24 bits") << with([](QByteArray &x) {
        putLongLE(x, 1, 0x01000000);
        putLongLE(x, 95, -1);
    }) << 1 << 5 << 400 << 0 << 0 << 4 << p0
                                         << p94 << 0;
    QTest::newRow("colour white kept") << with([](QByteArray &x) { putLongLE(x, 1, 0xFFFFFF); }) << 1 << 5 << 400 << 0
                                       << 0 << 4 << qint32(0xFFFFFF) << p94 << 0;
    QTest::newRow("selection 2 is not selected")
        << with([](QByteArray &x) { putIntLE(x, 103, 2); }) << 1 << 5 << 400 << 0 << 0 << 4 << p0 << p94 << 0;
    QTest::newRow("selection -1 is not selected")
        << with([](QByteArray &x) { putIntLE(x, 103, -1); }) << 1 << 5 << 400 << 0 << 0 << 4 << p0 << p94 << 0;
    // A selection uses only the low 16 bits of its record. 0x7F7F0001 has 1 there, so the channel
    // counts as selected whatever the upper two bytes hold.
    QTest::newRow("selection 1 with noise in the spare bytes")
        << with([](QByteArray &x) { putLongLE(x, 103, 0x7F7F0001); }) << 1 << 5 << 400 << 0 << 0 << 4 << p0 << p94 << 1;
    QTest::newRow("run 7") << with([](QByteArray &x) { putIntLE(x, 195, 7); }) << 1 << 5 << 400 << 0 << 0 << 4 << p0
                           << p94 << 0;
    // The X mode has no range check: the model keeps the 5 as read, unlike the period or the
    // divisions.
    QTest::newRow("X mode 5 means long") << with([](QByteArray &x) { putLongLE(x, 96, 5); }) << 5 << 5 << 400 << 0 << 0
                                         << 4 << p0 << p94 << 0;
    QTest::newRow("longer than complete")
        << good + QByteArray(5000, '\xEE') << 1 << 5 << 400 << 0 << 0 << 4 << p0 << p94 << 0;
    // Every record reads as -1. The X mode keeps that value, and the other settings checked fall
    // back to their creation values.
    QTest::newRow("all bytes 0xFF") << QByteArray(796, '\xFF') << -1 << 5 << 400 << 0 << 0 << 4 << p0 << p94 << 0;
}

void tst_ChartFiles::damaged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, xLong);
    QFETCH(int, period);
    QFETCH(int, high);
    QFETCH(int, low);
    QFETCH(int, run);
    QFETCH(int, division);
    QFETCH(qint32, colour0);
    QFETCH(qint32, colour94);
    QFETCH(int, sel3);

    ChartRig rig;
    rig.writeFile("PVCHART1.DAT", bytes);
    rig.writeFile("SVCHART2.DAT", bytes);
    rig.start();
    QCOMPARE(rig.model.Chart_XScaleLong, xLong);
    QCOMPARE(rig.model.Chart_XScaleTime, period);
    QCOMPARE(rig.model.Chart_YScaleHigh, high);
    QCOMPARE(rig.model.Chart_YScaleLow, low);
    QCOMPARE(int(rig.model.Chart_Run), run);
    QCOMPARE(int(rig.model.Chart_YScaleDivision), division);
    // Colour 0 is read on the PV side and colour 94 on the SV side, so the two files and both ends
    // of the colour records are covered.
    QCOMPARE(rig.model.Pvchart_color[0], colour0);
    QCOMPARE(rig.model.Svchart_color[94], colour94);
    QCOMPARE(int(rig.chart->pvSel(3)), sel3);
    QCOMPARE(int(rig.chart->svSel(3)), sel3);
    // reading never rewrites a file
    QCOMPARE(rig.fileBytes("SVCHART2.DAT"), bytes);
    QVERIFY(rig.messages().isEmpty());
}

// The properties accept values that loading a file would replace, so the drawing code itself must
// cope with a zero span, zero divisions and a zero period.
void tst_ChartFiles::damagedStartsAndPlots()
{
    // a zero Y span and zero divisions reaching the chart through its properties
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    c.setYScaleDivision(QStringLiteral("0"));
    c.setXScaleTime(QStringLiteral("0"));
    c.setYScaleHigh(QStringLiteral("100"));
    c.setYScaleLow(QStringLiteral("100"));
    c.cmdChartsel_Click();
    c.cmdDev_Click(0);
    c.cmdSelend_Click();
    c.setPvCaption(0, QStringLiteral("100"));
    c.cmdRUN_Click();
    QCOMPARE(int(c.plotRun()), 1);
    // a zero period never makes the timer spin
    QVERIFY(c.timerInterval() >= 1000);
    c.setPvCaption(0, QStringLiteral("150"));
    c.timChart_Timer();
    c.setPvCaption(0, QStringLiteral("1e300"));
    c.timChart_Timer();
    // One channel is selected, so the tick gives one mark, even for a reading as large as 1e300.
    QCOMPARE(c.lastTickMarks().size(), size_t(1));
    c.setYScaleDivision(QStringLiteral("100000")); // a step of 0 must not loop
    c.ScaleSet();
    c.cmdStop_Click();
}

// The PV file holds only 10 of its 199 records. Storing the period, record 97, must give a
// complete file: the old records kept, the gap filled with creation values and the new period of 6
// in place.
void tst_ChartFiles::shortFileCompletedOnWrite()
{
    QByteArray cut = handMadeCreation().left(40);
    putLongLE(cut, 2, 0x0A0B0C);
    ChartRig rig;
    rig.writeFile("PVCHART1.DAT", cut);
    rig.writeFile("SVCHART2.DAT", handMadeCreation());
    rig.start();
    QVERIFY(rig.chart->updChartitv->stepUp());
    QByteArray expected = handMadeCreation();
    putLongLE(expected, 2, 0x0A0B0C); // what the file had stays
    putLongLE(expected, 97, 6);
    QCOMPARE(rig.fileBytes("PVCHART1.DAT"), expected);
}

// Three changes fail for the PV file but give a single message, and the SV file is written each
// time. The message waits for the event loop, so it can't appear before processEvents() runs.
void tst_ChartFiles::writeFailureReportedOnce()
{
    ChartRig rig;
    // a folder in place of the PV file: it can be neither read nor replaced
    QDir().mkpath(ChartRig::filePath("PVCHART1.DAT"));
    rig.start();
    QCOMPARE(rig.model.Chart_XScaleTime, 5);
    Varkel_ChartCtl &c = *rig.chart;
    QVERIFY(c.updChartitv->stepUp());
    QVERIFY(c.updChartitv->stepUp());
    QVERIFY(c.UpDown1->stepUp());
    QVERIFY(rig.msgs.texts.isEmpty()); // shown once the handler has returned
    QCoreApplication::processEvents();
    QCOMPARE(rig.msgs.texts.size(), 1);
    QVERIFY(rig.msgs.texts.first().startsWith(LoadResString(str::ChartFileWriteFailed)));
    QVERIFY(rig.msgs.texts.first().contains(QStringLiteral("PVCHART1.DAT")));
    QVERIFY(rig.msgs.texts.first().endsWith(QStringLiteral("\nIs a directory")));
    QCOMPARE(rig.msgs.titles, QStringList{LoadResString(str::ProgramName)});
    // the SV file still gets every record
    const QByteArray sv = rig.fileBytes("SVCHART2.DAT");
    // Two steps up from 5 give period 7, and one step up from 4 gives 5 divisions.
    QCOMPARE(longAtLE(sv, 97), 7);
    QCOMPARE(int(intAtLE(sv, 199)), 5);
    // once writing works again, a later failure is reported again
    QDir(ChartRig::filePath("PVCHART1.DAT")).removeRecursively();
    QVERIFY(c.updChartitv->stepUp());
    QCoreApplication::processEvents();
    QCOMPARE(rig.msgs.texts.size(), 1);
    QCOMPARE(longAtLE(rig.fileBytes("PVCHART1.DAT"), 97), 8);
    // mkpath can't make a folder where a file of that name stands, so the SV file is removed
    // first.
    QFile::remove(ChartRig::filePath("SVCHART2.DAT"));
    QDir().mkpath(ChartRig::filePath("SVCHART2.DAT"));
    QVERIFY(c.updChartitv->stepUp());
    QCoreApplication::processEvents();
    QCOMPARE(rig.msgs.texts.size(), 2);
    QDir(ChartRig::filePath("SVCHART2.DAT")).removeRecursively();
}

// The reasons are the system's own texts for a full disk and for a file over the size limit, so
// they must match what the platform reports.
void tst_ChartFiles::noRoomAtStart_data()
{
    QTest::addColumn<bool>("tmpfs");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full file system") << true << QStringLiteral("No space left on device");
    QTest::newRow("file size limit") << false << QStringLiteral("File too large");
}

// A chart that was running restarts at start-up and stores its run record: with no room
// on the disk, both files stay as they were, and the operator reads why.
void tst_ChartFiles::noRoomAtStart()
{
    QFETCH(bool, tmpfs);
    QFETCH(QString, reason);
    ChartRig rig;
    std::unique_ptr<SmallTmpfs> fs;
    if (tmpfs) {
        // The small file system is mounted over the program folder before the settings files are
        // written, so that they lie on it. Where mounting isn't possible the row is skipped.
        fs = std::make_unique<SmallTmpfs>(platform::programFolder());
        if (!fs->mounted())
            QSKIP(qPrintable(fs->why()));
    }
    QByteArray pv = handMadeCreation(), sv = handMadeCreation();
    // The selections and the colour differ from the creation values, so a file rebuilt from those
    // would not pass the final comparison.
    for (int ch : {0, 4, 40})
        putIntLE(pv, 100 + ch, 1);
    putLongLE(pv, 3, 0x123456);
    for (QByteArray *b : {&pv, &sv})
        putIntLE(*b, 195, 1);
    rig.writeFile("PVCHART1.DAT", pv);
    rig.writeFile("SVCHART2.DAT", sv);
    std::unique_ptr<FileSizeLimit> limit;
    // Room is taken away only after both files are in place. The limit of 700 bytes is below the
    // 796 of a complete file, so no full rewrite can succeed.
    if (fs)
        QVERIFY(fs->fill());
    else
        limit = std::make_unique<FileSizeLimit>(700);

    rig.start();
    QCOMPARE(int(rig.model.Chart_Run), 1);
    rig.chart->auto_run(); // what the scheduler's start-up step does
    QCOMPARE(rig.chart->plotRun(), 1);
    QCoreApplication::processEvents();
    // Stopping stores the run record again and fails again. The later count of two messages shows
    // that the second failure of each file is not reported.
    rig.chart->cmdStop_Click();
    QCoreApplication::processEvents();
    // Lifts the size limit before the results are checked. In the tmpfs row the pointer is null
    // and this does nothing.
    limit.reset();

    QCOMPARE(rig.fileBytes("PVCHART1.DAT"), pv);
    QCOMPARE(rig.fileBytes("SVCHART2.DAT"), sv);
    // no temporary file left behind
    QCOMPARE(QDir(platform::programFolder()).entryList({QStringLiteral("*CHART*")}, QDir::Files),
             QStringList({"PVCHART1.DAT", "SVCHART2.DAT"}));
    // one message per file, each with its path and the system's reason
    QCOMPARE(rig.msgs.texts.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QVERIFY(rig.msgs.texts.at(i).startsWith(LoadResString(str::ChartFileWriteFailed)));
        QVERIFY(rig.msgs.texts.at(i).contains(QLatin1String(i == 0 ? "PVCHART1.DAT" : "SVCHART2.DAT")));
        QVERIFY(rig.msgs.texts.at(i).endsWith(QLatin1Char('\n') + reason));
        QCOMPARE(rig.msgs.titles.at(i), LoadResString(str::ProgramName));
    }
}

// The chart is made of widgets, which need an application object, and QTEST_MAIN creates one
// before the slots run.
QTEST_MAIN(tst_ChartFiles)
#include "tst_chartfiles.moc"
