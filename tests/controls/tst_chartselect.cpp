// The channel selection panel, trace colours and the colour dialog.
#include "ChartTestSupport.h"

#include "controls/chart/ChartWidgets.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

using namespace chart;

namespace {

// True only when the stored trace colour and the painted Button role both match. The isValid()
// test matters for black: a missing property also converts to 0, so without it an uncoloured
// button could pass the property half of the check for bgr 0.
bool coloured(const QPushButton *b, qint32 bgr)
{
    return b->property("traceColour").isValid() && b->property("traceColour").toInt() == bgr
           && b->palette().color(QPalette::Button) == colourFromBgr(bgr);
}

// The plain state is the property being absent, not zero, together with the Button role of a
// default QPalette, which is the application's own palette.
bool buttonFace(const QPushButton *b)
{
    return !b->property("traceColour").isValid()
           && b->palette().color(QPalette::Button) == QPalette().color(QPalette::Button);
}

// Takes the page counted from 1, while the tab index counts from 0. The handler is called directly
// because setCurrentIndex() emits nothing when the tab is already current, and some tests rebuild
// the page they are on.
void showPage(Varkel_ChartCtl &c, int page)
{
    c.TabStrip2->setCurrentIndex(page - 1);
    c.TabStrip2_Click();
}

} // namespace

// Every test that needs a control builds its own ChartRig, so no selection, colour or file carries
// over from one test or data row to the next.
class tst_ChartSelect : public QObject
{
    Q_OBJECT
private slots:
    void colourConversion_data();
    void colourConversion();
    void openAndClose();
    void cannotOpenWhileRunning();
    void pages_data();
    void pages();
    void absentChannelKeepsSelection();
    void pressTwice();
    void colourOnPage();
    void colourOtherPageKept();
    void colourCancelled();
    void colourSetAndTextColours();
    void pageKeptWhileClosed();
    void selectedButtonShowsTraceColour_data();
    void selectedButtonShowsTraceColour();
    void pictureOfPanel();
};

void tst_ChartSelect::colourConversion_data()
{
    QTest::addColumn<qint32>("bgr");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("red") << qint32(0x0000FF) << QColor(255, 0, 0);
    QTest::newRow("blue") << qint32(0xFF0000) << QColor(0, 0, 255);
    // Three different bytes expose a swapped order: the low byte 0x12 is red, 0x34 is green and
    // the high byte 0x56 is blue.
    QTest::newRow("mixed") << qint32(0x563412) << QColor(0x12, 0x34, 0x56);
    QTest::newRow("white") << qint32(0xFFFFFF) << QColor(255, 255, 255);
    QTest::newRow("black") << qint32(0) << QColor(0, 0, 0);
}

void tst_ChartSelect::colourConversion()
{
    QFETCH(qint32, bgr);
    QFETCH(QColor, colour);
    QCOMPARE(colourFromBgr(bgr), colour);
    QCOMPARE(bgrFromColour(colour), bgr);
    // a colour from another model converts through RGB
    QCOMPARE(bgrFromColour(colour.toHsv()), bgr);
}

void tst_ChartSelect::openAndClose()
{
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    // isVisible() is true only when the parents are shown too, so the control itself must be shown
    // before the panel's visibility means anything.
    c.show();
    QVERIFY(!c.frmChartsel->isVisible());
    QVERIFY(!c.cmdColor->isEnabled());
    c.cmdChartsel_Click();
    QVERIFY(c.frmChartsel->isVisible());
    QVERIFY(!c.cmdRUN->isEnabled());
    QVERIFY(!c.cmdStop->isEnabled());
    QCOMPARE(c.cmdDev[6]->text(), QStringLiteral("Ch07"));
    QCOMPARE(c.cmdDev1[6]->text(), QStringLiteral("Ch07"));
    c.cmdSelend_Click();
    QVERIFY(!c.frmChartsel->isVisible());
    QVERIFY(c.cmdRUN->isEnabled());
    QVERIFY(c.cmdStop->isEnabled());
    // the operator's buttons reach the same handlers
    QTest::mouseClick(c.cmdChartsel, Qt::LeftButton);
    QVERIFY(c.frmChartsel->isVisible());
    QTest::mouseClick(c.cmdDev[2], Qt::LeftButton);
    QCOMPARE(int(c.pvSel(2)), 1);
    QTest::mouseClick(c.cmdSelend, Qt::LeftButton);
    QVERIFY(!c.frmChartsel->isVisible());
    // Selection flags are stored at 100 plus the channel index counted from 0, so button 2 of page
    // 1 lands at 102. The flag is looked for only after cmdSelend, which writes it.
    QCOMPARE(int(intAtLE(rig.fileBytes("PVCHART1.DAT"), 102)), 1);
}

void tst_ChartSelect::cannotOpenWhileRunning()
{
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    c.show();
    c.cmdChartsel_Click();
    c.cmdDev_Click(0);
    c.cmdSelend_Click();
    c.cmdRUN_Click();
    QVERIFY(!c.cmdChartsel->isEnabled());
    // The name changes after the buttons were first built, so the new text on button 0 proves that
    // the refused opening still rebuilt them from the settings.
    rig.settings->save(QStringLiteral("Chname01"), QStringLiteral("Renamed"));
    c.cmdChartsel_Click(); // rebuilds the buttons only
    QVERIFY(!c.frmChartsel->isVisible());
    QCOMPARE(c.cmdDev[0]->text(), QStringLiteral("Renamed"));
    QVERIFY(c.cmdStop->isEnabled());
    c.cmdStop_Click();
    QVERIFY(c.cmdChartsel->isEnabled());
}

void tst_ChartSelect::pages_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("shownButtons");
    QTest::addColumn<QString>("firstName");
    QTest::newRow("page 1") << 1 << 40 << "Ch01";
    QTest::newRow("page 2") << 2 << 40 << "Ch41";
    // Page p starts at channel (p - 1) * 40 + 1. Page 3 therefore starts at 81 and has only
    // channels 81 to 95, which leaves 15 buttons.
    QTest::newRow("page 3") << 3 << 15 << "Ch81";
}

void tst_ChartSelect::pages()
{
    QFETCH(int, page);
    QFETCH(int, shownButtons);
    QFETCH(QString, firstName);
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    c.show();
    c.cmdChartsel_Click();
    showPage(c, 3); // page 3 first, so rebuilding another page must show 15..39 again
    showPage(c, page);
    int shown = 0, shown1 = 0;
    for (int i = 0; i < 40; ++i) {
        // A bool adds 0 or 1, so the sums count the visible buttons of each kind.
        shown += c.cmdDev[size_t(i)]->isVisible();
        shown1 += c.cmdDev1[size_t(i)]->isVisible();
    }
    QCOMPARE(shown, shownButtons);
    QCOMPARE(shown1, shownButtons);
    QCOMPARE(c.cmdDev[0]->text(), firstName);
    // button k sits in column k div 8, row k mod 8
    QCOMPARE(c.cmdDev[8]->y(), c.cmdDev[0]->y());
    QVERIFY(c.cmdDev[8]->x() > c.cmdDev[0]->x());
    QVERIFY(c.cmdDev[1]->y() > c.cmdDev[0]->y());
    QVERIFY(c.cmdDev1[0]->y() > c.cmdDev[7]->y());
}

void tst_ChartSelect::absentChannelKeepsSelection()
{
    ChartRig rig;
    QByteArray pv = handMadeCreation();
    // Channel index 4 is already selected in the file before the start, so its flag comes from
    // loading and not from a press.
    putIntLE(pv, 100 + 4, 1);
    rig.writeFile("PVCHART1.DAT", pv);
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    c.show();
    // before the first scan every channel counts as present
    c.cmdChartsel_Click();
    QVERIFY(c.cmdDev[4]->isVisible());
    QVERIFY(coloured(c.cmdDev[4], paletteBgr(4)));
    rig.model.Ch_noreply[4] = 1;
    // Ch_noreply takes effect on the buttons when the page is rebuilt, hence the second showPage()
    // for the page already open.
    showPage(c, 1);
    QVERIFY(!c.cmdDev[4]->isVisible());
    QVERIFY(!c.cmdDev1[4]->isVisible());
    c.cmdSelend_Click();
    // Hiding a button must not clear its selection: closing the panel writes the flag kept for the
    // channel, whether or not its button is visible.
    QCOMPARE(int(intAtLE(rig.fileBytes("PVCHART1.DAT"), 104)), 1);
}

void tst_ChartSelect::pressTwice()
{
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    c.cmdChartsel_Click();
    showPage(c, 2);
    // Button 3 of page 2 is index 40 + 3 = 43, which is channel 44 when counted from 1.
    c.cmdDev1_Click(3); // channel 44 SV on
    QCOMPARE(int(c.svSel(43)), 1);
    QCOMPARE(c.colorCh(), 43);
    QCOMPARE(c.colorKind(), 1);
    QVERIFY(c.cmdColor->isEnabled());
    QVERIFY(coloured(c.cmdDev1[3], paletteBgr(43)));
    c.cmdDev1_Click(3); // off again
    QCOMPARE(int(c.svSel(43)), 0);
    // Deselecting leaves the last pressed channel in colorCh; it is the disabled cmdColor that
    // shows there is nothing to colour.
    QCOMPARE(c.colorCh(), 43);
    QVERIFY(!c.cmdColor->isEnabled());
    QVERIFY(buttonFace(c.cmdDev1[3]));
    // nothing reaches the files before Selection completed
    QCOMPARE(rig.fileBytes("SVCHART2.DAT"), handMadeCreation());
    // a button past the last channel of page 3 does nothing
    showPage(c, 3);
    // Button 20 of page 3 would be index 80 + 20 = 100, past the last index 94. colorCh staying at
    // 43 shows that the press was dropped before it changed the colour target.
    c.cmdDev_Click(20);
    QCOMPARE(c.colorCh(), 43);
}

void tst_ChartSelect::colourOnPage()
{
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    // The chooser stands in for the modal dialog, which would otherwise wait for an operator and
    // block the test.
    c.setColourChooser([] { return std::optional<QColor>(QColor(10, 20, 30)); });
    c.cmdChartsel_Click();
    showPage(c, 3);
    c.cmdDev_Click(0); // channel 81 PV
    c.cmdColor_Click();
    const qint32 bgr = 10 + 20 * 256 + 30 * 65536;
    QCOMPARE(rig.model.Pvchart_color[80], bgr);
    QVERIFY(coloured(c.cmdDev[0], bgr));
    // Comparing the whole file shows that only colour record 81 changed. The selection made by the
    // press, which belongs at 100 + 80, is not written until the panel is closed.
    QByteArray expected = handMadeCreation();
    putLongLE(expected, 81, bgr);
    QCOMPARE(rig.fileBytes("PVCHART1.DAT"), expected);
    QCOMPARE(rig.fileBytes("SVCHART2.DAT"), handMadeCreation());
}

void tst_ChartSelect::colourOtherPageKept()
{
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    c.setColourChooser([] { return std::optional<QColor>(QColor(1, 2, 3)); });
    c.cmdChartsel_Click();
    c.cmdDev1_Click(9); // channel 10 SV
    // The colour target is the channel and kind last pressed, not a button position, so changing
    // the page must leave it on channel 10 SV.
    showPage(c, 2);
    c.cmdColor_Click();
    const qint32 bgr = 0x030201;
    QCOMPARE(rig.model.Svchart_color[9], bgr);
    // no button of page 2 took the colour
    for (int i = 0; i < 40; ++i)
        QVERIFY(!coloured(c.cmdDev1[size_t(i)], bgr));
    // the record is on disk at once, without Selection completed
    QCOMPARE(longAtLE(rig.fileBytes("SVCHART2.DAT"), 10), bgr);
    QCOMPARE(longAtLE(rig.fileBytes("PVCHART1.DAT"), 10), paletteBgr(9));
    // and shows on its button when its page is built
    showPage(c, 1);
    QVERIFY(coloured(c.cmdDev1[9], bgr));
    // the next start reads it back even though the panel was never closed
    Model next;
    // A fresh model and control on the same settings share no memory with the first pair, so the
    // colour can only come back through the files.
    Varkel_ChartCtl restarted(next, *rig.settings);
    chart_system_init(next, restarted);
    QCOMPARE(next.Svchart_color[9], bgr);
}

void tst_ChartSelect::colourCancelled()
{
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    int asked = 0;
    c.setColourChooser([&] {
        ++asked;
        // An empty optional means the dialog was cancelled. The counter separates that from a
        // chooser that was never asked.
        return std::optional<QColor>();
    });
    c.cmdChartsel_Click();
    c.cmdDev_Click(1);
    c.cmdColor_Click();
    QCOMPARE(asked, 1);
    QCOMPARE(rig.model.Pvchart_color[1], paletteBgr(1));
    QVERIFY(coloured(c.cmdDev[1], paletteBgr(1)));
    QCOMPARE(rig.fileBytes("PVCHART1.DAT"), handMadeCreation());
    QVERIFY(rig.msgs.texts.isEmpty());
}

void tst_ChartSelect::colourSetAndTextColours()
{
    ChartRig rig;
    QByteArray pv = handMadeCreation(), sv = handMadeCreation();
    putIntLE(pv, 100 + 2, 1);
    // The two records of one channel count differently: the selection flag uses the index from 0,
    // here 100 + 42, while the colour uses the channel number from 1, here 43.
    putIntLE(sv, 100 + 42, 1);
    putLongLE(sv, 43, 0x00AA00);
    rig.writeFile("PVCHART1.DAT", pv);
    rig.writeFile("SVCHART2.DAT", sv);
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    QCOMPARE(int(c.pvSel(2)), 1);
    QCOMPARE(int(c.svSel(42)), 1);
    // The buttons already carry their colours after the start, before the panel has been opened.
    QVERIFY(coloured(c.cmdDev[2], paletteBgr(2)));
    QVERIFY(buttonFace(c.cmdDev[3]));
    // the board's labels of selected channels of its page take the trace colour
    QCOMPARE(c.lblPv[2]->palette().color(QPalette::WindowText), colourFromBgr(paletteBgr(2)));
    QCOMPARE(c.lblPv[3]->palette().color(QPalette::WindowText), QColor(192, 0, 192));
    QCOMPARE(c.lblSv[2]->palette().color(QPalette::WindowText), QColor(0, 192, 0)); // channel 43 is not on page 1
    // Label 2 on the second tab stands for index 40 + 2 = 42, the channel selected in the SV file,
    // so the same label now takes its trace colour 0x00AA00.
    c.TabStrip1->setCurrentIndex(1);
    c.text_color_ref();
    QCOMPARE(c.lblSv[2]->palette().color(QPalette::WindowText), QColor(0, 0xAA, 0));
    // Selection completed colours them too
    c.TabStrip1->setCurrentIndex(0);
    c.cmdChartsel_Click();
    c.cmdDev_Click(5);
    // The colour changes after the press, so the label can only turn to it if closing the panel
    // reads the model again. In this byte order 0x0000AA is a red of 0xAA.
    rig.model.Pvchart_color[5] = 0x0000AA;
    c.cmdSelend_Click();
    QCOMPARE(c.lblPv[5]->palette().color(QPalette::WindowText), QColor(0xAA, 0, 0));
}

void tst_ChartSelect::pageKeptWhileClosed()
{
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    c.show();
    c.cmdChartsel_Click();
    showPage(c, 3);
    c.cmdSelend_Click();
    c.cmdChartsel_Click();
    QCOMPARE(c.TabStrip2->currentIndex(), 2);
    QCOMPARE(c.cmdDev[0]->text(), QStringLiteral("Ch81"));
    QVERIFY(!c.cmdDev[15]->isVisible());
}

void tst_ChartSelect::selectedButtonShowsTraceColour_data()
{
    QTest::addColumn<qint32>("bgr");
    QTest::newRow("pure red") << qint32(0x0000FF);
    QTest::newRow("dark blue") << qint32(0x800000);
    QTest::newRow("light grey") << qint32(0xE0E0E0);
    QTest::newRow("black") << qint32(0x000000);
}

// The face of a selected button is the trace colour itself, pixel for pixel, as the trace
// and the value board show it; not a tint of it. Pressed again it is a plain button again.
void tst_ChartSelect::selectedButtonShowsTraceColour()
{
    QFETCH(qint32, bgr);
    ChartRig rig;
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    // The colour is set before the press, so the button must take it from the model when it
    // becomes selected.
    rig.model.Pvchart_color[2] = bgr;
    c.cmdChartsel_Click();
    c.cmdDev_Click(2);
    const QColor trace = colourFromBgr(bgr);

    // The colour of most pixels inside the button's border, and how many have it.
    auto face = [](QWidget *b) {
        // Format_RGB32 gives every pixel an opaque alpha, so equal colours count under one key.
        const QImage img = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QHash<QRgb, int> count;
        for (int y = 4; y < img.height() - 4; ++y)
            for (int x = 4; x < img.width() - 4; ++x)
                ++count[img.pixel(x, y)];
        // No counted pixel can equal 0, because even black is read as 0xFF000000. The start value
        // therefore has a count of 0 and the first colour found replaces it.
        QRgb best = 0;
        for (auto it = count.cbegin(); it != count.cend(); ++it)
            if (it.value() > count.value(best))
                best = it.key();
        const int inside = (img.width() - 8) * (img.height() - 8);
        // Integer percentage, rounded down: with 624 pixels inside, 375 of the colour give 60 and
        // 374 give 59. The max() keeps an empty area from dividing by zero.
        return std::make_pair(QColor(best), 100 * count.value(best) / std::max(inside, 1));
    };
    const auto [selected, share] = face(c.cmdDev[2]);
    QCOMPARE(selected, trace);
    // The share stays below 100 because the button's text covers part of the face.
    QVERIFY2(share >= 60, qPrintable(QStringLiteral("only %1 % of the face is the trace colour").arg(share)));

    c.cmdDev_Click(2);
    QVERIFY(buttonFace(c.cmdDev[2]));
    // The neighbour was never pressed, so it shows what a plain face looks like under the current
    // style.
    QCOMPARE(face(c.cmdDev[2]).first, face(c.cmdDev[3]).first);
}

void tst_ChartSelect::pictureOfPanel()
{
    ChartRig rig;
    rig.settings->save(QStringLiteral("Chname03"), QStringLiteral("Dryer line 3"));
    rig.start();
    Varkel_ChartCtl &c = *rig.chart;
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    c.cmdChartsel_Click();
    for (int i : {0, 2, 5, 17, 23, 31})
        c.cmdDev_Click(i);
    for (int i : {2, 11, 39})
        c.cmdDev1_Click(i);
    // Lets pending layout and paint events run before the control is grabbed.
    QCoreApplication::processEvents();
    const QImage shot = c.grab().toImage();
    const QString dir = qEnvironmentVariable("QTR_TEST_OUTPUT");
    // Without the environment variable no picture is written and only the button text is checked.
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        QVERIFY(shot.save(QDir(dir).filePath(QStringLiteral("chart_selection.png"))));
    }
    QCOMPARE(c.cmdDev[2]->text(), QStringLiteral("Dryer line 3"));
}

// QTEST_MAIN creates the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_ChartSelect)
#include "tst_chartselect.moc"
