// The value board, the per-channel properties and the property store round trip.
#include "ChartTestSupport.h"

#include "controls/chart/ChartWidgets.h"
#include "platform/PropertyStore.h"
#include "resources/StringTable.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QtTest>

using namespace chart;

namespace {

// Drives a Varkel_ChartCtl built by a new ChartRig for each test and checks its 40 board rows, its
// 95 per-channel properties and their passage through a PropertyStore. Caption setters keep a
// channel's text and write a label when the channel is on the selected tab's page. Names, colours
// and row visibility wait for the next setChartMaxCh(), so the tests change the model, settings or
// tab first and then call it. ReadProperties() fills the stored values without feeding the plot,
// and WriteProperties() leaves out values that equal their defaults.
QColor textColour(const QLabel *l)
{
    return l->palette().color(QPalette::WindowText);
}

// Counts paint events of the board's labels.
class PaintCounter : public QObject
{
public:
    // Keyed by the watched object, so size() is the number of different widgets painted and not
    // the number of paints.
    QHash<QObject *, int> paints;
    // Returning false lets the paint event go on to the widget; true would swallow it and the
    // label would not be drawn.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints[o];
        return false;
    }
};

// Sends one full scan to all 95 channels, whatever page is showing. With salt 0, channel 3 gets PV
// "3.0" and SV "6". The same salt repeats the same texts, which repaintsOnlyWhatChanged() needs
// for its second pass.
void feedAll(Varkel_ChartCtl &c, int salt)
{
    for (int n = 0; n < 95; ++n) {
        c.setPvCaption(n, QString::number(n + salt) + QStringLiteral(".0"));
        c.setSvCaption(n, QString::number(n * 2 + salt));
    }
}

} // namespace

// QtTest runs the private slots in the order declared here. A slot whose name ends in _data
// supplies the table for the slot of the same name and is not run as a test itself.
class tst_ChartBoard : public QObject
{
    Q_OBJECT
private slots:
    void initialLabels();
    void rows_data();
    void rows();
    void names();
    void colours();
    void hiddenRowKeepsCaptionAndColour();
    void textProperties();
    void tabChangesNothingAtOnce();
    void notifications();
    void repaintsOnlyWhatChanged();
    void emptyStore();
    void roundTrip();
    void storedValuesApplyOnly();
    void shortWinsWhenBothStored();
    void readStopsAtBadValue_data();
    void readStopsAtBadValue();
    void japaneseCaptions();
    void initPropertiesKeepsLayoutCaptions();
};

// Checks the board as constructed, before any setChartMaxCh(): the placeholder texts, default
// colours and tab captions come from the layout and not from the model or settings.
void tst_ChartBoard::initialLabels()
{
    ChartRig rig;
    Varkel_ChartCtl &c = *rig.chart;
    for (int k = 0; k < 40; ++k) {
        QCOMPARE(c.lblName[size_t(k)]->text(), QStringLiteral("Dev%1").arg(k));
        QCOMPARE(c.lblPv[size_t(k)]->text(), QStringLiteral("xxxxx"));
        QCOMPARE(textColour(c.lblPv[size_t(k)]), QColor(192, 0, 192));
        QCOMPARE(textColour(c.lblSv[size_t(k)]), QColor(0, 192, 0));
        QCOMPARE(c.lblSv[size_t(k)]->palette().color(QPalette::Window), QColor(Qt::white));
    }
    QCOMPARE(c.TabStrip1->count(), 3);
    QCOMPARE(c.TabStrip1->tabText(2), QStringLiteral("81 to 95"));
    QCOMPARE(c.TabStrip1->currentIndex(), 0);
    // rows: ten down each of four columns
    QCOMPARE(c.lblName[11]->x() - c.lblName[1]->x(), 190);
    // Rows are 18 pixels apart and columns 190. Label 10 starts the second column, so it sits
    // level with label 0, and labels 1 and 11 share the second line.
    QCOMPARE(c.lblName[1]->y() - c.lblName[0]->y(), 18);
    QCOMPARE(c.lblName[10]->y(), c.lblName[0]->y());
}

void tst_ChartBoard::rows_data()
{
    // Channels are counted from 0 and a page holds 40, so a row's channel is (page - 1) * 40 +
    // row. The last page has only channels 80 to 94, which are rows 0 to 14.
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("maxCh");
    QTest::addColumn<QList<int>>("absent");
    QTest::addColumn<QList<int>>("shown"); // rows shown

    auto range = [](int a, int b) {
        QList<int> r;
        for (int i = a; i <= b; ++i)
            r << i;
        return r;
    };
    QTest::newRow("page 1, 95") << 1 << 95 << QList<int>{} << range(0, 39);
    QTest::newRow("page 2, 95") << 2 << 95 << QList<int>{} << range(0, 39);
    QTest::newRow("page 3, 95") << 3 << 95 << QList<int>{} << range(0, 14);
    // Page 2 starts at channel 40, and a limit of 40 admits channels 0 to 39 only, so no row is
    // left.
    QTest::newRow("page 2, 40 hides all") << 2 << 40 << QList<int>{} << QList<int>{};
    QTest::newRow("page 1, 0 hides all") << 1 << 0 << QList<int>{} << QList<int>{};
    QTest::newRow("page 3, 0 hides all") << 3 << 0 << QList<int>{} << QList<int>{};
    QTest::newRow("page 1, negative") << 1 << -5 << QList<int>{} << QList<int>{};
    QTest::newRow("page 1, 10") << 1 << 10 << QList<int>{} << range(0, 9);
    // A limit of 90 admits channels 80 to 89 here, giving rows 0 to 9.
    QTest::newRow("page 3, 90") << 3 << 90 << QList<int>{} << range(0, 9);
    // The largest value the 16-bit property can hold; the page still ends at its fortieth row.
    QTest::newRow("page 1, 32767") << 1 << 32767 << QList<int>{} << range(0, 39);
    // Channels 5 and 39 leave gaps at their own rows and the rows after them don't move up.
    // Channel 40 belongs to page 2, so marking it absent changes nothing here.
    QTest::newRow("absent channels") << 1 << 95 << QList<int>{5, 39, 40} << (range(0, 4) + range(6, 38));
    // Channels 80 and 94 are the first and last rows of this page, 0 and 14.
    QTest::newRow("absent on page 3") << 3 << 95 << QList<int>{80, 94} << range(1, 13);
}

void tst_ChartBoard::rows()
{
    QFETCH(int, page);
    QFETCH(int, maxCh);
    QFETCH(QList<int>, absent);
    QFETCH(QList<int>, shown);
    ChartRig rig;
    Varkel_ChartCtl &c = *rig.chart;
    // isVisible() is false for every child of a window that has not been shown, so the rows
    // expected to be visible would fail without this.
    c.show();
    for (int ch : absent)
        rig.model.Ch_noreply[size_t(ch)] = 1;
    c.setChartMaxCh(95); // everything present shown first, so hiding is seen too
    // The tab is chosen before the second setChartMaxCh(), because that call is what applies the
    // new page to the rows.
    c.TabStrip1->setCurrentIndex(page - 1);
    c.setChartMaxCh(qint16(maxCh));
    QCOMPARE(int(c.chartMaxCh()), maxCh);
    for (int k = 0; k < 40; ++k) {
        const bool want = shown.contains(k);
        // Names the row in the failure message, since the same check runs 40 times for each table
        // line.
        QVERIFY2(c.lblPv[size_t(k)]->isVisible() == want, qPrintable(QStringLiteral("row %1").arg(k)));
        QCOMPARE(c.lblSv[size_t(k)]->isVisible(), want);
        QCOMPARE(c.lblName[size_t(k)]->isVisible(), want);
    }
}

void tst_ChartBoard::names()
{
    ChartRig rig;
    Varkel_ChartCtl &c = *rig.chart;
    // Setting keys count channels from 1 with two digits, so Chname02 names the label at index 1.
    // The next key is in capitals and must be found as well, so the lookup may not depend on case.
    rig.settings->save(QStringLiteral("Chname02"), QStringLiteral("Boiler"));
    rig.settings->save(QStringLiteral("CHNAME03"), QStringLiteral("Oven 3"));
    c.setChartMaxCh(95);
    // A channel without a saved name falls back to "Ch" and its number counted from 1.
    QCOMPARE(c.lblName[0]->text(), QStringLiteral("Ch01"));
    QCOMPARE(c.lblName[1]->text(), QStringLiteral("Boiler"));
    QCOMPARE(c.lblName[2]->text(), QStringLiteral("Oven 3"));
    QCOMPARE(c.lblName[6]->text(), QStringLiteral("Ch07"));
    // a name saved elsewhere shows at the next refresh
    rig.settings->save(QStringLiteral("Chname07"), QStringLiteral("Kiln"));
    QCOMPARE(c.lblName[6]->text(), QStringLiteral("Ch07"));
    c.setChartMaxCh(95);
    QCOMPARE(c.lblName[6]->text(), QStringLiteral("Kiln"));
    c.TabStrip1->setCurrentIndex(2);
    c.setChartMaxCh(95);
    // Row 14 of page 3 is channel 80 + 14 = 94, shown as Ch95.
    QCOMPARE(c.lblName[14]->text(), QStringLiteral("Ch95"));
    QCOMPARE(c.lblName[0]->text(), QStringLiteral("Ch81"));
}

void tst_ChartBoard::colours()
{
    ChartRig rig;
    Varkel_ChartCtl &c = *rig.chart;
    rig.start();
    c.setChartMaxCh(95);
    QCOMPARE(textColour(c.lblPv[0]), QColor(255, 0, 0));   // palette entry 0, red in the low byte
    QCOMPARE(textColour(c.lblSv[4]), QColor(0, 255, 255)); // entry 4: &HFFFF00
    QCOMPARE(textColour(c.lblPv[25]), QColor(128, 64, 64));
    // Colours are held with red in the low byte: 0x332211 is red 0x11, green 0x22, blue 0x33. The
    // label keeps its palette colour until the next setChartMaxCh().
    rig.model.Pvchart_color[3] = 0x332211;
    QCOMPARE(textColour(c.lblPv[3]), colourFromBgr(paletteBgr(3)));
    c.setChartMaxCh(95);
    QCOMPARE(textColour(c.lblPv[3]), QColor(0x11, 0x22, 0x33));
    // page 2 rows take page 2's channels' colours
    rig.model.Svchart_color[41] = 0x0000AA;
    c.TabStrip1->setCurrentIndex(1);
    c.setChartMaxCh(95);
    QCOMPARE(textColour(c.lblSv[1]), QColor(0xAA, 0, 0));
}

// A refresh that hides a row leaves its text and colour alone. The colour set in the model while
// the channel is absent reaches the label only at the refresh that shows the row again.
void tst_ChartBoard::hiddenRowKeepsCaptionAndColour()
{
    ChartRig rig;
    Varkel_ChartCtl &c = *rig.chart;
    c.show();
    rig.model.Pvchart_color[2] = 0x00FF00;
    c.setChartMaxCh(95);
    c.setPvCaption(2, QStringLiteral("12.5"));
    rig.model.Ch_noreply[2] = 1;
    // Blue in this byte order; the label must stay green, 0x00FF00, while the row is hidden.
    rig.model.Pvchart_color[2] = 0xFF0000;
    c.setChartMaxCh(95);
    QVERIFY(!c.lblPv[2]->isVisible());
    QCOMPARE(c.lblPv[2]->text(), QStringLiteral("12.5"));
    QCOMPARE(textColour(c.lblPv[2]), QColor(0, 255, 0));
    rig.model.Ch_noreply[2] = 0;
    c.setChartMaxCh(95);
    QVERIFY(c.lblPv[2]->isVisible());
    QCOMPARE(textColour(c.lblPv[2]), QColor(0, 0, 255));
}

void tst_ChartBoard::textProperties()
{
    ChartRig rig;
    Varkel_ChartCtl &c = *rig.chart;
    c.TabStrip1->setCurrentIndex(2);
    // Channel 86 is row 86 - 80 = 6 of page 3. The label is written at once, with no refresh after
    // the tab change, because caption setters go by the selected tab.
    c.setSvCaption(86, QStringLiteral("55.0"));
    QCOMPARE(c.lblSv[6]->text(), QStringLiteral("55.0"));
    QCOMPARE(c.svNow(86), QStringLiteral("55.0"));
    QCOMPARE(c.svCaption(86), QStringLiteral("55.0"));
    c.TabStrip1->setCurrentIndex(0);
    // With page 1 selected the same channel has no row, so the label keeps 55.0 while the plot
    // input moves on to 56.0.
    c.setSvCaption(86, QStringLiteral("56.0"));
    QCOMPARE(c.lblSv[6]->text(), QStringLiteral("55.0"));
    QCOMPARE(c.svNow(86), QStringLiteral("56.0"));
    // a channel of another page: labels untouched, stored text and plot input updated
    c.setPvCaption(45, QStringLiteral("77"));
    for (int k = 0; k < 40; ++k)
        QCOMPARE(c.lblPv[size_t(k)]->text(), QStringLiteral("xxxxx"));
    QCOMPARE(c.pvCaption(45), QStringLiteral("77"));
    QCOMPARE(c.pvNow(45), QStringLiteral("77"));
    // page 1 channel: its row
    c.setPvCaption(39, QStringLiteral("-12.3"));
    QCOMPARE(c.lblPv[39]->text(), QStringLiteral("-12.3"));
    // the label is written whether shown or not
    c.setChartMaxCh(0);
    c.setPvCaption(1, QStringLiteral("9"));
    QCOMPARE(c.lblPv[1]->text(), QStringLiteral("9"));
    // out of range channels are ignored
    c.setPvCaption(95, QStringLiteral("1"));
    c.setSvCaption(-1, QStringLiteral("1"));
    QCOMPARE(c.pvCaption(95), QString());
    // Stat values are only stored
    c.setStatCaption(5, 1234);
    QCOMPARE(int(c.statCaption(5)), 1234);
}

// Between a tab change and the next setChartMaxCh() the board still shows the old page's names,
// texts and rows. Row 20 is the witness for visibility, as page 3 ends at row 14.
void tst_ChartBoard::tabChangesNothingAtOnce()
{
    ChartRig rig;
    Varkel_ChartCtl &c = *rig.chart;
    c.show();
    c.setChartMaxCh(95);
    feedAll(c, 0);
    QCOMPARE(c.lblPv[3]->text(), QStringLiteral("3.0"));
    c.TabStrip1->setCurrentIndex(2);
    QCOMPARE(c.lblPv[3]->text(), QStringLiteral("3.0"));
    QCOMPARE(c.lblName[3]->text(), QStringLiteral("Ch04"));
    QVERIFY(c.lblPv[20]->isVisible());
    c.setChartMaxCh(95);
    QCOMPARE(c.lblName[3]->text(), QStringLiteral("Ch84"));
    QVERIFY(!c.lblPv[20]->isVisible());
    // The refresh renames row 3 to Ch84, and the next scan then puts channel 83's value in it.
    feedAll(c, 0);
    QCOMPARE(c.lblPv[3]->text(), QStringLiteral("83.0"));
}

void tst_ChartBoard::notifications()
{
    ChartRig rig;
    Varkel_ChartCtl &c = *rig.chart;
    // The signal carries the property name, with the channel counted from 0. The order of the
    // names is checked as well as their number.
    QSignalSpy spy(&c, &Varkel_ChartCtl::propertyChanged);
    c.setPvCaption(5, QStringLiteral("1"));
    c.setPvCaption(5, QStringLiteral("1")); // same value: still reported
    c.setSvCaption(94, QStringLiteral("2"));
    c.setChartMaxCh(95);
    c.setStatCaption(5, 3);
    c.setYScaleDivision(QStringLiteral("5"));
    c.setXScaleTime(QStringLiteral("6"));
    QStringList names;
    for (const auto &args : spy)
        names << args.at(0).toString();
    QCOMPARE(names, (QStringList{"Pv5Caption", "Pv5Caption", "Sv94Caption", "ChartMaxCh", "Stat5Caption",
                                 "YScaleDivision", "XScaleTime"}));
    spy.clear();
    // Charttime is reported before YScaleHigh, so the scale routine runs before the setter
    // announces its own property.
    c.setYScaleHigh(QStringLiteral("500"));
    names.clear();
    for (const auto &args : spy)
        names << args.at(0).toString();
    // the scale routine sets Charttime on the way
    QCOMPARE(names, (QStringList{"Charttime", "YScaleHigh"}));
}

void tst_ChartBoard::repaintsOnlyWhatChanged()
{
    ChartRig rig;
    Varkel_ChartCtl &c = *rig.chart;
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    // Repaints of one window are made together: once a repaint asked for afterwards (of
    // the chart's state label) has been made, every repaint pending before it has been too.
    PaintCounter sentinel;
    // Installed on lblMsg only, and kept apart from the counter for the board labels so that the
    // forced repaints don't enter that count.
    c.lblMsg->installEventFilter(&sentinel);
    int settled = 0;
    const auto settle = [&] {
        c.lblMsg->update();
        ++settled;
        // Waits until lblMsg has been painted as often as settle() has been called, so a paint
        // from an earlier call can't satisfy a later one.
        return QTest::qWaitFor([&] { return sentinel.paints.value(c.lblMsg) >= settled; }, 30000);
    };
    c.setChartMaxCh(95);
    feedAll(c, 0);
    QVERIFY(settle());
    // Attached only after the first fill has been painted, so the count starts from a settled
    // board.
    PaintCounter counter;
    for (int k = 0; k < 40; ++k)
        for (QLabel *l : {c.lblName[size_t(k)], c.lblPv[size_t(k)], c.lblSv[size_t(k)]})
            l->installEventFilter(&counter);
    // the same texts, names and colours again: nothing to repaint
    c.setChartMaxCh(95);
    feedAll(c, 0);
    QVERIFY(settle());
    QCOMPARE(counter.paints.size(), 0);
    // one new PV text: its label only
    c.setChartMaxCh(95);
    c.setPvCaption(7, QStringLiteral("99.9"));
    for (int n = 0; n < 95; ++n)
        if (n != 7)
            c.setPvCaption(n, QString::number(n) + QStringLiteral(".0"));
    QVERIFY(settle());
    // value() is used because operator[] would add an entry for a missing label and upset the size
    // check that follows.
    QVERIFY(counter.paints.value(c.lblPv[7]) > 0);
    QCOMPARE(counter.paints.size(), 1);
}

// With nothing stored, ReadProperties() gives each property its default, silently: no signals, no
// status text, no timer and no data files. The stored captions become "0" while the plot input
// stays empty.
void tst_ChartBoard::emptyStore()
{
    ChartRig rig;
    Varkel_ChartCtl &c = *rig.chart;
    QSignalSpy spy(&c, &Varkel_ChartCtl::propertyChanged);
    QSignalSpy status(&c, &Varkel_ChartCtl::statusText);
    platform::PropertyStore store;
    QVERIFY(c.ReadProperties(store));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(status.count(), 0);
    for (int n = 0; n < 95; ++n) {
        QCOMPARE(c.pvCaption(n), QStringLiteral("0"));
        QCOMPARE(c.svCaption(n), QStringLiteral("0"));
        QCOMPARE(int(c.statCaption(n)), 0);
        QVERIFY(c.pvNow(n).isEmpty());
    }
    QCOMPARE(int(c.chartMaxCh()), 0);
    QCOMPARE(c.charttime(), 0);
    QVERIFY(c.xScaleLong());
    QVERIFY(!c.xScaleShort());
    QCOMPARE(c.yScaleLow(), QStringLiteral("0"));
    QCOMPARE(c.yScaleHigh(), QStringLiteral("400"));
    QCOMPARE(c.xScaleTime(), QStringLiteral("5"));
    QCOMPARE(c.yScaleDivision(), QStringLiteral("4"));
    QVERIFY(!c.timerActive());
    QVERIFY(!QFile::exists(ChartRig::filePath("PVCHART1.DAT")));
    QVERIFY(!QFile::exists(ChartRig::filePath("SVCHART2.DAT")));
    // Reading also replaces the layout's captions with texts from the string table, even when the
    // store is empty.
    QCOMPARE(c.lblMsg->text(), LoadResString(20));
    QCOMPARE(c.frmXScale->title(), LoadResString(658));
    QCOMPARE(c.cmdSelend->text(), LoadResString(673));
    QCOMPARE(c.lblXscal[11]->text(), LoadResString(700));
    // the board is not refreshed: initial captions stay
    QCOMPARE(c.lblPv[0]->text(), QStringLiteral("xxxxx"));
    // and writing it back keeps the store empty
    c.WriteProperties(store);
    // Every property equals its default here, so WriteProperties() adds no key. InitProperties()
    // must lead to the same defaults, which the second write checks.
    QCOMPARE(store.size(), 0);
    c.InitProperties();
    c.WriteProperties(store);
    QCOMPARE(store.size(), 0);
}

void tst_ChartBoard::roundTrip()
{
    platform::PropertyStore store;
    {
        // The inner block destroys the first chart before the second is built, so only the store
        // carries values across.
        ChartRig rig;
        Varkel_ChartCtl &c = *rig.chart;
        c.InitProperties();
        for (int n = 0; n < 95; ++n) {
            c.setPvCaption(n, QStringLiteral("p%1").arg(n));
            c.setSvCaption(n, QStringLiteral("s%1").arg(n));
            // n + 1 keeps channel 0 away from the default of 0, which would not be written and
            // would spoil the key count below.
            c.setStatCaption(n, qint16(n + 1));
        }
        c.setChartMaxCh(95);
        c.setXScaleShort(true);
        // The period has to be set before the Y scale: setting it reports no Charttime change, and
        // the scale routine run by setYScaleHigh() then turns 9 into 9000.
        c.setXScaleTime(QStringLiteral("9"));
        c.setYScaleDivision(QStringLiteral("7"));
        c.setYScaleHigh(QStringLiteral("900"));
        c.setYScaleLow(QStringLiteral("-50"));
        c.WriteProperties(store);
        // Three values for each of 95 channels plus eight single properties, 293 keys in all, none
        // of them at its default.
        QCOMPARE(store.size(), 95 + 95 + 95 + 8);
        QCOMPARE(c.charttime(), 9000);
    }
    ChartRig rig;
    Varkel_ChartCtl &c = *rig.chart;
    QVERIFY(c.ReadProperties(store));
    QCOMPARE(c.pvCaption(94), QStringLiteral("p94"));
    QCOMPARE(c.svCaption(0), QStringLiteral("s0"));
    QCOMPARE(int(c.statCaption(10)), 11);
    QCOMPARE(int(c.chartMaxCh()), 95);
    // selecting the short axis while reading ran its handler, whose scale routine set
    // Charttime from the period caption as it was then (the stored period comes later)
    QCOMPARE(c.charttime(), 5000);
    QVERIFY(!c.xScaleLong());
    QVERIFY(c.xScaleShort());
    QCOMPARE(c.xScaleTime(), QStringLiteral("9"));
    QCOMPARE(c.yScaleDivision(), QStringLiteral("7"));
    QCOMPARE(c.yScaleHigh(), QStringLiteral("900"));
    QCOMPARE(c.yScaleLow(), QStringLiteral("-50"));
    platform::PropertyStore again;
    c.WriteProperties(again);
    QCOMPARE(again.keys(), store.keys());
    // Charttime is left out of the comparison because the first chart wrote 9000 and the second
    // now holds 5000.
    for (const QString &k : store.keys())
        if (k != QLatin1String("Charttime"))
            QCOMPARE(again.read(k, QVariant()), store.read(k, QVariant()));
}

void tst_ChartBoard::storedValuesApplyOnly()
{
    ChartRig rig;
    Varkel_ChartCtl &c = *rig.chart;
    rig.start();
    // Taken after start() so the checks below can show that reading stored values leaves the
    // running scale and timer as they were.
    const int yHigh = c.yHigh();
    const int interval = c.timerInterval();
    platform::PropertyStore store;
    store.write(QStringLiteral("YScaleHigh"), QStringLiteral("1000"), QStringLiteral("400"));
    store.write(QStringLiteral("Charttime"), 20000, 0);
    store.write(QStringLiteral("Pv5Caption"), QStringLiteral("42"), QStringLiteral("0"));
    QVERIFY(rig.chart->ReadProperties(store));
    QCOMPARE(c.yScaleHigh(), QStringLiteral("1000"));
    QCOMPARE(c.yHigh(), yHigh);
    QCOMPARE(c.charttime(), 20000);
    QCOMPARE(c.timerInterval(), interval);
    QCOMPARE(c.pvCaption(5), QStringLiteral("42"));
    // A stored caption reaches neither the plot input nor the label; only setPvCaption() feeds
    // those.
    QVERIFY(c.pvNow(5).isEmpty());
    QCOMPARE(c.lblPv[5]->text(), QStringLiteral("xxxxx"));
    // the scale routine takes the caption and replaces the interval
    c.ScaleSet();
    QCOMPARE(c.yHigh(), 1000);
    // The period caption is still its default of 5, so the routine replaces the stored 20000 with
    // 5000.
    QCOMPARE(c.charttime(), 5000);
}

void tst_ChartBoard::shortWinsWhenBothStored()
{
    ChartRig rig;
    rig.start();
    platform::PropertyStore store;
    store.write(QStringLiteral("XScaleShort"), true, false);
    // Stored as text and not as a bool, so the read has to convert "True" as well as settle the
    // conflict between the two options.
    store.write(QStringLiteral("XScaleLong"), QStringLiteral("True"), false);
    QVERIFY(rig.chart->ReadProperties(store));
    QVERIFY(rig.chart->xScaleShort());
    QVERIFY(!rig.chart->xScaleLong());
    // selecting short ran its handler: record 96 is 0 in both files
    QCOMPARE(longAtLE(rig.fileBytes("PVCHART1.DAT"), 96), 0);
    QCOMPARE(longAtLE(rig.fileBytes("SVCHART2.DAT"), 96), 0);
}

void tst_ChartBoard::readStopsAtBadValue_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    // Each value fails conversion to its property's type: the 16-bit range is -32768 to 32767, and
    // 2 to the power 40 is beyond 32 bits.
    QTest::newRow("ChartMaxCh above 16 bits") << "ChartMaxCh" << QVariant(40000);
    QTest::newRow("ChartMaxCh not a number") << "ChartMaxCh" << QVariant(QStringLiteral("many"));
    QTest::newRow("XScaleLong not a boolean") << "XScaleLong" << QVariant(QStringLiteral("maybe"));
    QTest::newRow("Stat3Caption below 16 bits") << "Stat3Caption" << QVariant(-40000);
    QTest::newRow("Charttime above 32 bits") << "Charttime" << QVariant(qint64(1) << 40);
}

void tst_ChartBoard::readStopsAtBadValue()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    ChartRig rig;
    Varkel_ChartCtl &c = *rig.chart;
    platform::PropertyStore store;
    store.write(QStringLiteral("Pv0Caption"), QStringLiteral("a"), QStringLiteral("0"));
    store.write(QStringLiteral("Sv0Caption"), QStringLiteral("b"), QStringLiteral("0"));
    // An invalid QVariant as the default can't equal the bad value, so the value is kept in the
    // store.
    store.write(key, value, QVariant());
    QString failed;
    QVERIFY(!c.ReadProperties(store, &failed));
    QCOMPARE(failed, key);
    // keys before it were applied, keys after it keep the initial state
    QCOMPARE(c.pvCaption(0), QStringLiteral("a"));
    // The read order shows here: Sv0Caption is read before Stat3Caption but after the other tested
    // keys. Moving a key in ReadProperties() changes how much is applied before a failure.
    if (!key.startsWith(QLatin1String("Stat")))
        QVERIFY(c.svCaption(0).isEmpty());
    else
        QCOMPARE(c.svCaption(0), QStringLiteral("b"));
    // The string table captions are in place even when the read fails.
    QCOMPARE(c.frmXScale->title(), LoadResString(658));
}

void tst_ChartBoard::japaneseCaptions()
{
    // The language is shared by the whole process, so the previous one is put back for the tests
    // that follow. It is switched before ReadProperties(), which is where the captions are loaded.
    const Language before = currentLanguage();
    setLanguage(Language::Japanese);
    ChartRig rig;
    platform::PropertyStore store;
    QVERIFY(rig.chart->ReadProperties(store));
    QCOMPARE(rig.chart->optShort->text(), QString::fromUtf8("600ｻﾝﾌﾟﾙ"));
    QCOMPARE(rig.chart->lblMsg->text(), QString::fromUtf8("ﾁｬｰﾄ 待機中"));
    setLanguage(before);
}

// InitProperties() sets the default values but does not load the string table, so the captions
// stay exactly as the layout spells them. Compare emptyStore(), where ReadProperties() replaces
// them.
void tst_ChartBoard::initPropertiesKeepsLayoutCaptions()
{
    ChartRig rig;
    Varkel_ChartCtl &c = *rig.chart;
    c.InitProperties();
    QCOMPARE(c.lblMsg->text(), QStringLiteral("Chart stanby"));
    QCOMPARE(c.frmXScale->title(), QStringLiteral("X scal"));
    QCOMPARE(c.pvCaption(3), QStringLiteral("0"));
    QCOMPARE(c.svCaption(3), QStringLiteral("0"));
}

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_ChartBoard)
#include "tst_chartboard.moc"
