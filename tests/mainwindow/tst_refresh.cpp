// The display refresh of the main window: what each page shows for channels that cover
// the rules (sensor and linear inputs, options fitted or not, alarms, auto-tuning, not
// connected), the list's frames at their places whichever channels are present, one
// background on every page, the chart feed, that an unchanged model costs no widget work,
// and screenshots of every page for people to look at.
#include "controls/bargraph/BarGr.h"
#include "controls/chart/Varkel_ChartCtl.h"
#include "controls/mvbar/MV_BerGraph.h"
#include "core/Model.h"
#include "core/ValueText.h"
#include "mainwindow/MainDisp.h"
#include "mainwindow/pages/AllChannelsPage.h"
#include "mainwindow/pages/ChartPage.h"
#include "mainwindow/pages/ListPage.h"
#include "mainwindow/pages/OneChannelPage.h"
#include "mainwindow/pages/SettingPage.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/ui/Messages.h"
#include "resources/StringTable.h"
#include "tests/support/ScriptedMessages.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

// Fixture rows name only the fields they need; GCC warns about the rest although they
// have default initialisers (its bug 96868).
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Colours as the controllers' software gives them, 0x00BBGGRR.
constexpr qint32 White = 0xFFFFFF, Red = 0x0000FF, Green = 0x00C000, Yellow = 0x00FFFF, LightYellow = 0x80FFFF,
                 Blue = 0xFF0000;
// Four values that differ from each other and from the fixed colours above. init() copies them
// into the model, so a lamp or bar painted with one of them must have taken it from the model's
// field for that alarm.
constexpr qint32 Alm1 = 0x00FF00, Alm2 = 0xFF00FF, Alm3 = 0x808000, Alm4 = 0x123456;

// The lowest byte is red and the third byte is blue, the reverse of QRgb. For example 0x80FFFF
// becomes QColor(255, 255, 128), a light yellow, and 0x123456 becomes QColor(0x56, 0x34, 0x12).
// Bits above the third byte are dropped.
QColor bgr(qint32 c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Reads the colour from the widget's palette, not from the screen. It shows what the refresh asked
// for even when the widget is hidden; a check of the painted result needs a grab, as in
// list20Lamps().
QColor fill(const QWidget *w)
{
    return w->palette().color(QPalette::Window);
}

// One channel of a fixture table. Settings not named stay 0.
struct Channel {
    // Zero-based channel index. In the list, channel / 20 gives the tab and channel % 20 the row,
    // so channel 86 is row 6 of tab 4.
    int ch = 0;
    int model = 1; // answer to the start-up probe; 0 = not connected
    int type = 0;  // input type (item 54)
    // Written for sensor inputs as well. For those the rows expect the input type to decide the
    // decimals: type 1 shows tenths with dp left at 0.
    int dp = 0;    // decimal place of a linear input (item 66)
    QString unit = QStringLiteral("%");
    // Bit masks. In opt the rows use 0x1 to 0x8 for alarms 1 to 4, 0x10 for loop break, 0x20 and
    // 0x40 for heaters 1 and 2, and 0x100 for cooling. In stat they use 0x1 and 0x2 for the
    // outputs, 0x4 to 0x20 for alarms 1 to 4, 0x40 and 0x1000 for heater burnout, 0x80 for loop
    // break, 0x100 and 0x200 for over and underscale, and 0x400 and 0x2000 for short circuits.
    int opt = 0, stat = 0;
    // Raw integers without a decimal point, stored as 16 bits. A pv of 1234 reads 1234, 123.4,
    // 12.34 or 1.234 depending on the decimals of the input.
    int pv = 0, sv = 0, mv1 = 0, mv2 = 0, ct1 = 0, ct2 = 0;
    std::vector<std::pair<int, int>> para; // further (item, raw value)
};

// Writes every named field of the channel, so a field the row leaves out goes back to its default.
// Parameter items are different: one that is not in c.para keeps what an earlier put() stored,
// until init() replaces the whole model. A second put() that must undo an item has to name it.
void put(Model &m, const Channel &c)
{
    const size_t ch = size_t(c.ch);
    m.Model_data[ch] = qint16(c.model);
    m.Para_data[ch][54] = qint16(c.type);
    m.Para_data[ch][66] = qint16(c.dp);
    m.Unit_str[ch] = c.unit;
    m.Opt_data[ch] = qint16(c.opt);
    m.Stat_data[ch] = qint16(c.stat);
    m.Pv_data[ch] = qint16(c.pv);
    m.Para_data[ch][10] = qint16(c.sv);
    m.Mv1_data[ch] = qint16(c.mv1);
    m.Mv2_data[ch] = qint16(c.mv2);
    m.Ct1_data[ch] = qint16(c.ct1);
    m.Ct2_data[ch] = qint16(c.ct2);
    // Runs last, so an entry for item 10, 54 or 66 would win over sv, type or dp.
    for (const auto &[item, v] : c.para)
        m.Para_data[ch][size_t(item)] = qint16(v);
}

// Exact decimal text of raw / 10^d, built from integers.
QByteArray decimalText(int raw, int d)
{
    // Ten to the power d, so 1 for d = 0 and 10000 for d = 4.
    int div = 1;
    for (int i = 0; i < d; ++i)
        div *= 10;
    // The digits come from the magnitude and the sign is put in front at the end. Integer division
    // of -7 by 100 gives 0, which would lose the minus; this way -7 with two decimals gives
    // "-0.07". The int also holds the magnitude of -32768.
    const int a = std::abs(raw);
    QByteArray s = QByteArray::number(a / div);
    // The remainder is padded with zeros on the left to d digits. Raw 1005 with two decimals
    // leaves a remainder of 5, which must become "05" to give "10.05" and not "10.5".
    if (d > 0)
        s += '.' + QByteArray::number(a % div).rightJustified(d, '0');
    return raw < 0 ? '-' + s : s;
}

} // namespace

// Lets QVariant carry a Channel, which addColumn, the row streams and QFETCH need. The macro
// specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Channel)

class tst_Refresh : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the first test, init() before every test function and
    // every data row, and cleanupTestCase() once at the end.
    void initTestCase();
    void init();
    void cleanupTestCase();

    // Qt Test finds the rows of a test by its name with _data appended, so the two slots of a pair
    // must be renamed together.
    void list20_data();
    void list20();
    void list20Lamps_data();
    void list20Lamps();
    void list20FifthTab();
    void list20FramesKeepTheirPlaces_data();
    void list20FramesKeepTheirPlaces();
    void pagesPaintOneBackground();

    void bars_data();
    void bars();
    void barsKeepScaleOnBadDecimalPlace();
    void scaledValueMatchesItsText();

    void oneChannel_data();
    void oneChannel();
    void oneChannelNoSelection();
    void alarmPage_data();
    void alarmPage();
    void heaterCurrentsOnEitherTab_data();
    void heaterCurrentsOnEitherTab();
    void otherPage_data();
    void otherPage();

    void settingPage_data();
    void settingPage();
    void settingPageLastGroup();

    void allChannels();
    void chartFeed_data();
    void chartFeed();
    void unchangedModelCostsNoWidgetWork_data();
    void unchangedModelCostsNoWidgetWork();

    void newValueRepaintsOnlyItsBox_data();
    void newValueRepaintsOnlyItsBox();

    void screenshots();

private:
    // The tests use index 0 for the main display, 1 for the one-channel page, 2 for the setting
    // page and 5 for all channels.
    void showPage(int page);
    void showView(int option2); // 0 list, 1..3 bar groups
    void showListTab(int tab);
    void showSettingGroup(int group);

    // Members are destroyed in reverse order of declaration, so the window, declared last, goes
    // before the model, settings and clock it was built on. Keep that order when adding a member.
    std::unique_ptr<platform::ScriptedMessages> m_msgs;
    std::unique_ptr<platform::Settings> m_settings;
    std::unique_ptr<platform::ManualClock> m_clock;
    std::unique_ptr<Model> m_model;
    std::unique_ptr<MainDisp> m_w;
};

// Builds one window that all tests share. A test therefore starts with whatever page, tab,
// selection and texts the previous one left, and has to choose its own before it checks anything.
void tst_Refresh::initTestCase()
{
    // The language is chosen before the window is built, so texts taken during construction and
    // those the tests later fetch with LoadResString() are in the same language.
    setLanguage(Language::English);
    m_msgs = std::make_unique<platform::ScriptedMessages>();
    // Hands over a bare pointer while the fixture keeps the object. The scripted messages are in
    // place before the window exists, so a message raised during its construction is collected
    // too.
    platform::setMessages(m_msgs.get());
    m_settings = std::make_unique<platform::Settings>();
    m_clock = std::make_unique<platform::ManualClock>();
    m_model = std::make_unique<Model>();
    m_w = std::make_unique<MainDisp>(*m_model, *m_settings, *m_clock);
    // A fixed size gives the geometry and pixel checks room for the whole layout. screenshots()
    // changes it for one picture and puts it back.
    m_w->resize(1280, 900);
    m_w->show();
    // Visibility, layout and grabs are checked against a window that is really on screen, so
    // nothing may run before the window system has exposed it.
    QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
    m_w->CHname_read();
}

// Assigns a fresh model into the existing object instead of creating a new one, because the window
// was built with a reference to that object. The widgets are not reset here.
void tst_Refresh::init()
{
    *m_model = Model();
    // The assignment above also wiped the alarm colours, so they are set again for each row.
    m_model->Alm1color = Alm1;
    m_model->Alm2color = Alm2;
    m_model->Alm3color = Alm3;
    m_model->Alm4color = Alm4;
    // The bar graph rows expect this colour when more than one alarm is on at once, as with status
    // 0xC.
    m_model->Alm_other = 0x404040;
    // Item 10 is the set value. Tests of the setting page that need another item choose it after
    // this.
    m_model->Sel_item = 10;
    m_msgs->texts.clear();
}

void tst_Refresh::cleanupTestCase()
{
    // The refresh shows no message, whatever it is given.
    QCOMPARE(m_msgs->texts, QStringList());
    // The window goes first, while the model and the message object it may still use are alive.
    // Then the global message pointer is cleared, before m_msgs itself is destroyed with the
    // fixture.
    m_w.reset();
    platform::setMessages(nullptr);
}

// Changes the tab and nothing else. The tests call SelectDispItem() afterwards to fill the page,
// and should keep doing so rather than rely on the tab change.
void tst_Refresh::showPage(int page)
{
    m_w->SSTab2->setCurrentIndex(page);
}

// Chooses a view of the main display: the 20-channel list for 0, or the bars of channels 0 to 39,
// 40 to 79 and 80 to 94 for 1, 2 and 3.
void tst_Refresh::showView(int option2)
{
    showPage(0);
    m_w->listPage()->ui().Option2[size_t(option2)]->setChecked(true);
    // The page switch belongs to the menus; make the chosen view the one on screen.
    m_w->listPage()->ui().List20->setVisible(option2 == 0);
    // Each of the four views is compared with option2, so for 0 to 3 one is shown and the other
    // three are hidden. Tests that use isVisible() or grab() depend on this, since a child of a
    // hidden view counts as not visible.
    m_w->listPage()->ui().Frame3->setVisible(option2 == 1);
    m_w->listPage()->ui().Frame4->setVisible(option2 == 2);
    m_w->listPage()->ui().Frame5->setVisible(option2 == 3);
}

// Selects the list view first, because the previous test may have left a bar group on screen. Tab
// n holds channels n * 20 to n * 20 + 19; tab 4 ends at channel 94.
void tst_Refresh::showListTab(int tab)
{
    showView(0);
    m_w->listPage()->ui().TabStrip1->setCurrentIndex(tab);
}

// Group n of the setting page covers twenty channels from n * 20, so group 3 starts at channel 60
// and group 4 holds the last fifteen.
void tst_Refresh::showSettingGroup(int group)
{
    showPage(2);
    m_w->settingPage()->ui().Option1[size_t(group)]->setChecked(true);
}

// ---- 20-channel list --------------------------------------------------------------------

void tst_Refresh::list20_data()
{
    QTest::addColumn<Channel>("c");
    QTest::addColumn<QString>("pv");
    QTest::addColumn<QString>("sv");
    QTest::addColumn<QString>("unit");

    auto row = [](const char *name, Channel c, const char *pv, const char *sv, const char *unit) {
        QTest::newRow(name) << c << QString::fromUtf8(pv) << QString::fromUtf8(sv) << QString::fromUtf8(unit);
    };
    // The rows spread over all five tabs: channels 0 and 1, then 22, 43, 64 and 65, and 86 and 94.
    // An error in the tab or row arithmetic shows as a wrong or missing text.
    row("K whole degrees", {.ch = 0, .type = 0, .pv = 1234, .sv = 500}, "1234", "500", "deg.C");
    // Raw -5 in tenths must read "-0.5". The sign has to survive although the whole part is zero.
    row("Pt tenths", {.ch = 1, .type = 1, .pv = 1234, .sv = -5}, "123.4", "-0.5", "deg.C");
    // Zero still carries its decimal, so the set value reads "0.0" and not "0".
    row("Fahrenheit tenths", {.ch = 22, .type = 16, .pv = 9320, .sv = 0}, "932.0", "0.0", "deg.F");
    row("Fahrenheit whole", {.ch = 43, .type = 15, .pv = -200, .sv = 2500}, "-200", "2500", "deg.F");
    row("linear dp 0", {.ch = 64, .type = 30, .dp = 0, .unit = "kPa", .pv = 1234, .sv = 7}, "1234", "7", "kPa");
    row("linear dp 1", {.ch = 65, .type = 31, .dp = 1, .unit = "m3/h", .pv = 1234, .sv = 7}, "123.4", "0.7", "m3/h");
    // Raw -7 with two decimals needs both the sign and a filled-in zero: "-0.07".
    row("linear dp 2", {.ch = 86, .type = 32, .dp = 2, .unit = "pH", .pv = 1234, .sv = -7}, "12.34", "-0.07", "pH");
    row("linear dp 3", {.ch = 94, .type = 35, .dp = 3, .unit = "V", .pv = 1234, .sv = 7}, "1.234", "0.007", "V");
}

// Fills one channel and its absent neighbour, refreshes, and checks texts and visibility. Then it
// takes the channel away and brings it back, to show that a row follows the model in both
// directions.
void tst_Refresh::list20()
{
    QFETCH(Channel, c);
    QFETCH(QString, pv);
    QFETCH(QString, sv);
    QFETCH(QString, unit);
    put(*m_model, c);
    // Its neighbour on the same tab is not connected.
    const int other = c.ch % 20 == 19 ? c.ch - 1 : c.ch + 1;
    // The absent channel still gets a process value, so its row must be hidden because of the
    // missing probe answer and not because there is nothing to show.
    put(*m_model, {.ch = other, .model = 0, .pv = 55});

    showListTab(c.ch / 20);
    m_w->SelectDispItem();
    const size_t row = size_t(c.ch % 20);
    // isHidden() looks at the widget's own flag and ignores its parents. The isVisible() check at
    // the end of the test is stricter: the list and the page must be on screen too.
    QVERIFY(!m_w->listPage()->ui().Frame_All[row]->isHidden());
    QCOMPARE(m_w->listPage()->ui().DispPv[row]->text(), pv);
    QCOMPARE(m_w->listPage()->ui().DispSv[row]->text(), sv);
    QCOMPARE(m_w->listPage()->ui().Label_Unit[row]->text(), unit);
    QVERIFY(m_w->listPage()->ui().Frame_All[size_t(other % 20)]->isHidden());

    // Losing the channel hides its row; finding it again shows it with its values.
    m_model->Model_data[size_t(c.ch)] = 0;
    m_w->SelectDispItem();
    QVERIFY(m_w->listPage()->ui().Frame_All[row]->isHidden());
    // The channel comes back with answer 3 instead of 1. Any answer but 0 has to count as
    // connected, so a comparison with 1 in the refresh would fail here.
    m_model->Model_data[size_t(c.ch)] = 3;
    m_w->SelectDispItem();
    QVERIFY(m_w->listPage()->ui().Frame_All[row]->isVisible());
}

void tst_Refresh::list20Lamps_data()
{
    // The colours of a row stand in the order of the lamps array in list20Lamps(); a new lamp has
    // to be added at the same position in both.
    QTest::addColumn<int>("stat");
    QTest::addColumn<int>("at");
    // at, A1, A2, A3, A4, HB, LP, SB
    QTest::addColumn<QList<qint32>>("colors");
    const qint32 W = White;
    QTest::newRow("quiet") << 0 << 0 << QList<qint32>{W, W, W, W, W, W, W, W};
    // Bits 0x1 and 0x2 belong to the outputs, which have no lamp in the list, so everything stays
    // white.
    QTest::newRow("outputs only") << 0x3 << 0 << QList<qint32>{W, W, W, W, W, W, W, W};
    QTest::newRow("alarm 1") << 0x4 << 0 << QList<qint32>{W, Alm1, W, W, W, W, W, W};
    QTest::newRow("alarm 2") << 0x8 << 0 << QList<qint32>{W, W, Alm2, W, W, W, W, W};
    QTest::newRow("alarm 3") << 0x10 << 0 << QList<qint32>{W, W, W, Alm3, W, W, W, W};
    QTest::newRow("alarm 4") << 0x20 << 0 << QList<qint32>{W, W, W, W, Alm4, W, W, W};
    QTest::newRow("all alarms") << 0x3C << 0 << QList<qint32>{W, Alm1, Alm2, Alm3, Alm4, W, W, W};
    QTest::newRow("heater burnout 1") << 0x40 << 0 << QList<qint32>{W, W, W, W, W, Red, W, W};
    // Both burnout bits, 0x40 and 0x1000, light the same HB lamp. Overscale 0x100 and underscale
    // 0x200 share the SB lamp in the same way.
    QTest::newRow("heater burnout 2") << 0x1000 << 0 << QList<qint32>{W, W, W, W, W, Red, W, W};
    QTest::newRow("loop break") << 0x80 << 0 << QList<qint32>{W, W, W, W, W, W, Red, W};
    QTest::newRow("overscale") << 0x100 << 0 << QList<qint32>{W, W, W, W, W, W, W, Red};
    QTest::newRow("underscale") << 0x200 << 0 << QList<qint32>{W, W, W, W, W, W, W, Red};
    QTest::newRow("auto-tuning") << 0 << 1 << QList<qint32>{LightYellow, W, W, W, W, W, W, W};
    // The AT label follows the AT item, not the status word's AT bit.
    QTest::newRow("AT bit without AT item") << 0x800 << 0 << QList<qint32>{W, W, W, W, W, W, W, W};
    // Item 11 must be exactly 1 to light the lamp. A test for "not zero" in the refresh would fail
    // on this row.
    QTest::newRow("AT item 2 is not running") << 0 << 2 << QList<qint32>{W, W, W, W, W, W, W, W};
}

// Refreshes twice, first with every lamp lit and then with the status of the row, and compares all
// eight lamps, including those that must have gone out.
void tst_Refresh::list20Lamps()
{
    QFETCH(int, stat);
    QFETCH(int, at);
    QFETCH(QList<qint32>, colors);
    // First every lamp lit, so the case also shows each lamp going back to white.
    put(*m_model, {.ch = 27, .stat = 0x13FC, .para = {{11, 1}}});
    showListTab(1);
    // Status 0x13FC holds bits 2 to 9 and bit 12, that is every status bit for which the rows
    // expect a lit lamp, and item 11 = 1 adds the AT lamp.
    m_w->SelectDispItem();
    // Item 11 is named even when at is 0. put() leaves unnamed items alone, so the 1 from the
    // first fill would otherwise stay and keep the AT lamp lit.
    put(*m_model, {.ch = 27, .stat = stat, .para = {{11, at}}});
    m_w->SelectDispItem();

    // Channel 27 is row 7 of tab 1.
    const size_t r = 7;
    const ListPage::Ui &p = m_w->listPage()->ui();
    QLabel *lamps[] = {p.Label_at[r], p.Label_A1[r], p.Label_A2[r], p.Label_A3[r],
                       p.Label_A4[r], p.Label_HB[r], p.Label_LP[r], p.Label_SB[r]};
    for (int k = 0; k < 8; ++k) {
        QCOMPARE(fill(lamps[k]), bgr(colors[k]));
        // The colour reaches the screen: a pixel inside the frame, clear of the text.
        const QImage img = lamps[k]->grab().toImage();
        // The palette can be right while the label paints no background at all, so one painted
        // pixel is compared as well.
        QCOMPARE(QColor(img.pixel(2, img.height() / 2)), bgr(colors[k]));
    }
}

// The fifth tab has fifteen channels, 80 to 94, and five places without one. Those five must be
// hidden, and the rows must show the channels of this tab.
void tst_Refresh::list20FifthTab()
{
    // Starts at channel 60 so that the tab before is filled too. If the refresh took the wrong
    // twenty channels, row 0 would show "600" instead of "800".
    for (int ch = 60; ch < 95; ++ch)
        put(*m_model, {.ch = ch, .type = 0, .pv = ch * 10, .sv = ch});
    showListTab(4);
    m_w->SelectDispItem();
    for (size_t i = 0; i < 20; ++i) {
        if (i < 15) {
            QVERIFY2(!m_w->listPage()->ui().Frame_All[i]->isHidden(), qPrintable(QString::number(i)));
            // Type 0 shows whole degrees, so the raw value appears unchanged: row 3 is channel 83
            // and reads "830".
            QCOMPARE(m_w->listPage()->ui().DispPv[i]->text(), QString::number((80 + int(i)) * 10));
        } else {
            QVERIFY2(m_w->listPage()->ui().Frame_All[i]->isHidden(), qPrintable(QString::number(i)));
        }
    }
    // A channel that missed a later scan but answered the first one still shows.
    m_model->Ch_noreply[80] = 1;
    // The row depends on the answer to the first probe in Model_data. Ch_noreply, set for channel
    // 80, must not hide it.
    m_w->SelectDispItem();
    QVERIFY(!m_w->listPage()->ui().Frame_All[0]->isHidden());
}

void tst_Refresh::list20FramesKeepTheirPlaces_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QList<int>>("present"); // rows whose channel is connected
    // The rows leave gaps of different shapes, because a layout closes up around hidden widgets
    // unless it is told to keep their places. Whole empty columns, whole empty lines and a single
    // frame in the last corner each put a different strain on it.
    QTest::newRow("three channels") << 0 << QList<int>{0, 7, 13};
    QTest::newRow("one channel") << 1 << QList<int>{9};
    QTest::newRow("last place only") << 3 << QList<int>{19};
    // Rows 5 to 9 are the whole second column, so the three other columns are empty.
    QTest::newRow("one column") << 2 << QList<int>{5, 6, 7, 8, 9};
    // Rows 2, 7, 12 and 17 are the third line across all four columns, so the four other lines are
    // empty.
    QTest::newRow("one row") << 0 << QList<int>{2, 7, 12, 17};
    QTest::newRow("fifth tab") << 4 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    // With no channel present, all twenty places are checked for leftovers of a frame.
    QTest::newRow("none") << 1 << QList<int>{};
}

// Each frame of the list stands at its own place of the five by four grid in the size it
// has with all twenty channels present, whichever channels are present; a hidden frame
// leaves its place empty, and a channel that comes back shows in its place again.
void tst_Refresh::list20FramesKeepTheirPlaces()
{
    // Records the place of each frame with all channels present, hides some, and compares the rest
    // with the record. Then it looks at the pixels of the empty places, and finally brings every
    // channel back.
    QFETCH(int, tab);
    QFETCH(QList<int>, present);
    const ListPage::Ui &p = m_w->listPage()->ui();
    // One layout pass can post requests for another, so the event queue is worked off three times
    // before any geometry is read.
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    // Returns copies of the rectangles, so an earlier result stays fixed when the layout moves the
    // frames later.
    const auto places = [&] {
        std::vector<QRect> r;
        for (const QGroupBox *f : p.Frame_All)
            r.push_back(f->geometry());
        return r;
    };
    for (int ch = 0; ch < 95; ++ch)
        put(*m_model, {.ch = ch, .type = 1, .pv = ch, .sv = ch});
    // Tab 0 serves as the reference because it has a channel for every place; the fifth tab could
    // fill only fifteen.
    showListTab(0);
    m_w->SelectDispItem();
    settle();
    const std::vector<QRect> whole = places();
    // Four columns of five, in channel order down each column, no two frames on one spot.
    for (size_t i = 0; i < 20; ++i) {
        QVERIFY(p.Frame_All[i]->isVisible());
        // i / 5 * 5 is the first frame of the same column and i % 5 the frame on the same line of
        // the first column. For i = 13 these are 10 and 3, so frame 13 must share its left edge
        // with 10 and its top edge with 3.
        QCOMPARE(whole[i].left(), whole[i / 5 * 5].left());
        QCOMPARE(whole[i].top(), whole[i % 5].top());
        // The first frame of a column has none above it, and the first five frames have none to
        // their left, so those comparisons are left out. The strict > also rules out frames that
        // overlap or share an edge pixel.
        if (i % 5)
            QVERIFY(whole[i].top() > whole[i - 1].bottom());
        if (i >= 5)
            QVERIFY(whole[i].left() > whole[i - 5].right());
    }

    showListTab(tab);
    // On the fifth tab rows 15 to 19 would be channels 95 to 99, which do not exist. The limit
    // keeps the loop from writing to them.
    for (int row = 0; row < 20; ++row)
        if (!present.contains(row) && tab * 20 + row < 95)
            m_model->Model_data[size_t(tab * 20 + row)] = 0;
    m_w->SelectDispItem();
    settle();
    const std::vector<QRect> now = places();
    for (size_t i = 0; i < 20; ++i) {
        // The check works both ways: a connected channel that is hidden fails just as an absent
        // one that is shown.
        QCOMPARE(p.Frame_All[i]->isVisible(), present.contains(int(i)));
        // The rectangle of a hidden frame is not compared, since a layout need not keep it up to
        // date. Its place is judged by the pixels further down.
        if (present.contains(int(i)))
            QCOMPARE(now[i], whole[i]);
    }
    // The hidden frames' places show the page and nothing of another frame.
    const QImage shot = p.List20->grab().toImage();
    // The recorded rectangles are used as pixel positions in the picture of List20, which needs
    // the frames to be placed in List20's own coordinates.
    for (size_t i = 0; i < 20; ++i) {
        if (present.contains(int(i)))
            continue;
        // One pixel is cut off on each side, so the edge of the place itself is left out of the
        // comparison.
        const QRect r = whole[i].adjusted(1, 1, -1, -1);
        // The top left pixel of the place stands for the face of the page, and the rest of the
        // place must have exactly its colour. Sampling every third pixel in both directions keeps
        // the loop short.
        const QRgb face = shot.pixel(r.topLeft());
        for (int y = r.top(); y <= r.bottom(); y += 3)
            for (int x = r.left(); x <= r.right(); x += 3)
                QVERIFY2(shot.pixel(x, y) == face, qPrintable(QStringLiteral("row %1 at %2,%3").arg(i).arg(x).arg(y)));
    }

    // Every channel back: each in its place.
    for (int ch = 0; ch < 95; ++ch)
        m_model->Model_data[size_t(ch)] = 1;
    // Returns to the tab on which the reference was taken, then compares all twenty rectangles at
    // once.
    showListTab(0);
    m_w->SelectDispItem();
    settle();
    QVERIFY(places() == whole);
}

// The main display page shows the tab's face around its controls, as every other page.
void tst_Refresh::pagesPaintOneBackground()
{
    // Connects every channel, then takes one pixel near the corner of each page and compares the
    // pages with the first one.
    for (int ch = 0; ch < 95; ++ch)
        put(*m_model, {.ch = ch, .type = 1, .pv = ch, .sv = ch});
    QList<QColor> faces;
    for (int page = 0; page < m_w->SSTab2->count(); ++page) {
        showPage(page);
        // The main display has several views and may still show the one of an earlier test, so the
        // list is chosen explicitly.
        if (page == 0)
            showListTab(0);
        m_w->SelectDispItem();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        // A corner of the page, where no control stands.
        QWidget *shown = m_w->SSTab2->currentWidget();
        // The picture is taken of the whole window and the point converted to its coordinates.
        // What a parent paints behind the page is then part of the result, which a grab of the
        // page alone could miss.
        const QPoint corner = shown->mapTo(m_w.get(), QPoint(1, 1));
        faces << QColor(m_w->grab().toImage().pixel(corner));
    }
    for (int page = 1; page < faces.size(); ++page)
        QCOMPARE(faces[0], faces[page]);
}

// ---- bar graphs -------------------------------------------------------------------------

void tst_Refresh::bars_data()
{
    // Items 29 and 30 are the upper and lower limit in the same raw units as the process value.
    // With tenths, 4000 and -1000 become 400.0 and -100.0.
    QTest::addColumn<Channel>("c");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<float>("max");
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("maxText");
    QTest::addColumn<QString>("minText");
    QTest::addColumn<QString>("valueText");
    QTest::addColumn<qint32>("color");

    QTest::newRow("tenths sensor") << Channel{.ch = 5, .type = 1, .pv = 1234, .para = {{29, 4000}, {30, -1000}}} << 1
                                   << 400.f << -100.f << 123.4f << "400.0"
                                   << "-100.0"
                                   << "123.4" << qint32(Blue);
    // Channels 39, 40, 80 and 94 in these rows sit at the borders of the three groups, where a
    // wrong limit in the refresh would put a bar in the wrong group or leave it out.
    QTest::newRow("whole degrees")
        << Channel{.ch = 39, .type = 0, .stat = 0x4, .pv = 1234, .para = {{29, 1370}, {30, -200}}} << 0 << 1370.f
        << -200.f << 1234.f << "1370"
        << "-200"
        << "1234" << Alm1;
    QTest::newRow("linear dp 0")
        << Channel{.ch = 40, .type = 30, .dp = 0, .stat = 0x8, .pv = -5, .para = {{29, 500}, {30, -100}}} << 0 << 500.f
        << -100.f << -5.f << "500"
        << "-100"
        << "-5" << Alm2;
    // Heater burnout colours the bar red, as it does the HB lamp in the list.
    QTest::newRow("linear dp 1")
        << Channel{.ch = 41, .type = 31, .dp = 1, .stat = 0x1000, .pv = 999, .para = {{29, 1000}, {30, 0}}} << 1
        << 100.f << 0.f << 99.9f << "100.0"
        << "0.0"
        << "99.9" << Red;
    // Status 0xC has alarms 1 and 2 on together. The bar then takes the shared colour Alm_other
    // instead of that of either alarm.
    QTest::newRow("linear dp 2")
        << Channel{.ch = 80, .type = 32, .dp = 2, .stat = 0xC, .pv = 1234, .para = {{29, 10000}, {30, 0}}} << 2 << 100.f
        << 0.f << 12.34f << "100.00"
        << "0.00"
        << "12.34" << qint32(0x404040);
    // 0x8804 is alarm 1 plus two bits that are no alarms. They must not count as a second alarm,
    // so the colour stays that of alarm 1. Stored in 16 bits the word is negative, -30716, and the
    // bit tests have to cope with that.
    QTest::newRow("linear dp 3")
        << Channel{.ch = 94, .type = 33, .dp = 3, .stat = 0x8804, .pv = -1234, .para = {{29, 5000}, {30, -5000}}} << 3
        << 5.f << -5.f << -1.234f << "5.000"
        << "-5.000"
        << "-1.234" << Alm1;
}

// Checks one bar completely, then changes the value, then a limit, and each time reads the same
// bar again. It also checks that bars outside the group on screen are left alone.
void tst_Refresh::bars()
{
    QFETCH(Channel, c);
    QFETCH(int, decimals);
    QFETCH(float, max);
    QFETCH(float, min);
    QFETCH(float, value);
    QFETCH(QString, maxText);
    QFETCH(QString, minText);
    QFETCH(QString, valueText);
    QFETCH(qint32, color);

    put(*m_model, c);
    // Forty bars to a group: channel 39 gives 1, channel 40 gives 2 and channel 80 gives 3.
    const int group = c.ch < 40 ? 1 : c.ch < 80 ? 2 : 3;
    const int first = (group - 1) * 40;
    // The absent bar is the first of the group, or the second when the first is the one under
    // test: channel 5 gives 0 and channel 40 gives 41.
    const int absent = c.ch == first ? first + 1 : first; // not connected
    put(*m_model, {.ch = absent, .model = 0, .type = 1, .pv = 10});
    showView(group);
    m_w->SelectDispItem();

    BarGr *bar = m_w->listPage()->ui().BarGr1[size_t(c.ch)];
    QVERIFY(!bar->isHidden());
    QVERIFY(m_w->listPage()->ui().BarGr1[size_t(absent)]->isHidden());
    QCOMPARE(int(bar->numDecimals()), decimals);
    // QCOMPARE allows a tiny relative difference between floats. The exact comparison of scaled
    // values is made in scaledValueMatchesItsText().
    QCOMPARE(bar->max(), max);
    QCOMPARE(bar->min(), min);
    QCOMPARE(bar->value(), value);
    QCOMPARE(bar->maxText(), maxText);
    QCOMPARE(bar->minText(), minText);
    QCOMPARE(bar->valueText(), valueText);
    QCOMPARE(bar->barColor(), bgr(color));

    // A new PV moves only the value; a new limit moves the scale and redraws the value.
    m_model->Pv_data[size_t(c.ch)] = qint16(c.pv + 1);
    m_w->SelectDispItem();
    QCOMPARE(bar->value(), ListPage::scaledValue(c.pv + 1, decimals));
    // Doubling keeps every row inside 16 bits, since the largest limit in the table is 10000. A
    // new row needs an upper limit of at most 16383.
    m_model->Para_data[size_t(c.ch)][29] = qint16(m_model->Para_data[size_t(c.ch)][29] * 2);
    m_w->SelectDispItem();
    QCOMPARE(bar->max(), max * 2);
    // Bars of other groups are not touched.
    const int elsewhere = group == 1 ? 50 : 5;
    // Channel 50 belongs to the second group and channel 5 to the first, so the pick is outside
    // the group on screen. Its hidden flag is read before the refresh and has to be the same
    // afterwards, although its channel is not connected.
    put(*m_model, {.ch = elsewhere, .model = 0});
    const bool before = m_w->listPage()->ui().BarGr1[size_t(elsewhere)]->isHidden();
    m_w->SelectDispItem();
    QCOMPARE(m_w->listPage()->ui().BarGr1[size_t(elsewhere)]->isHidden(), before);
}

// Goes through three states of one bar: a good decimal place, a bad one, and a good one again.
// Decimals and limits change together or not at all, while the value is updated in each state.
void tst_Refresh::barsKeepScaleOnBadDecimalPlace()
{
    put(*m_model, {.ch = 12, .type = 32, .dp = 2, .pv = 1234, .para = {{29, 10000}, {30, 0}}});
    showView(1);
    m_w->SelectDispItem();
    BarGr *bar = m_w->listPage()->ui().BarGr1[12];
    QCOMPARE(int(bar->numDecimals()), 2);

    // A decimal place outside 0..3 leaves decimals and limits; the value follows the
    // decimals the bar still holds.
    put(*m_model, {.ch = 12, .type = 32, .dp = 7, .pv = 4321, .para = {{29, 20000}, {30, -50}}});
    // The bar still holds two decimals, so raw 4321 becomes 43.21. The new limits 20000 and -50
    // must not arrive yet, which is why the scale still reads 100.00 and 0.00.
    m_w->SelectDispItem();
    QCOMPARE(int(bar->numDecimals()), 2);
    QCOMPARE(bar->maxText(), QStringLiteral("100.00"));
    QCOMPARE(bar->minText(), QStringLiteral("0.00"));
    QCOMPARE(bar->value(), 43.21f);
    QCOMPARE(bar->valueText(), QStringLiteral("43.21"));

    // Back to a good place: the new limits arrive.
    m_model->Para_data[12][66] = 1;
    // With one decimal the limits that were held back now appear: 20000 as 2000.0 and -50 as -5.0,
    // and the same raw 4321 reads 432.1.
    m_w->SelectDispItem();
    QCOMPARE(int(bar->numDecimals()), 1);
    QCOMPARE(bar->maxText(), QStringLiteral("2000.0"));
    QCOMPARE(bar->minText(), QStringLiteral("-5.0"));
    QCOMPARE(bar->valueText(), QStringLiteral("432.1"));
}

void tst_Refresh::scaledValueMatchesItsText()
{
    // Every 16-bit raw value with 1 to 4 decimals: the number equals its display text
    // read back as a single (strtof rounds once, straight to float).
    for (int d = 0; d <= 4; ++d) {
        // The outer loop starts at 0 decimals, so whole numbers are covered too. Five settings of
        // 65536 raw values each make 327680 comparisons.
        for (int raw = -32768; raw <= 32767; ++raw) {
            const QByteArray text = decimalText(raw, d);
            const float want = std::strtof(text.constData(), nullptr);
            // For raw 1234 with two decimals the result must be the very float that 12.34f is. A
            // method that rounds twice, such as multiplying by a rounded 0.01f, can end on a
            // neighbouring float.
            const float got = ListPage::scaledValue(raw, d);
            // A plain comparison, because QCOMPARE on floats would accept a result that is off in
            // the last bit. It also leaves the building of the message to the failing case.
            if (got != want)
                QFAIL(qPrintable(QStringLiteral("%1 decimals %2: %3").arg(raw).arg(d).arg(QString::fromLatin1(text))));
        }
    }
}

// ---- one-channel page -------------------------------------------------------------------

void tst_Refresh::oneChannel_data()
{
    // The first two text columns are the units of eighteen labels. Label 13 has its own column
    // because the linear rows expect "%" there while the other labels show the channel's unit.
    QTest::addColumn<Channel>("c");
    QTest::addColumn<QString>("unit"); // every unit label but the one of alarm 4's hysteresis
    QTest::addColumn<QString>("unit13");
    QTest::addColumn<QString>("pv");
    QTest::addColumn<QString>("sv");
    QTest::addColumn<QString>("mv");
    // Numbers of string resources: item 55 chooses between 315 and 316 for the control action, and
    // item 49 between 317 for off and 318 for on.
    QTest::addColumn<int>("actionId");
    QTest::addColumn<int>("outputId");
    // up, down, out1, AT
    QTest::addColumn<QList<qint32>>("lamps");

    // Status 0x101 is output 1 plus overscale, hence a green output lamp and a red "up" lamp. Item
    // 55 is not named and so is 0, which expects string 315.
    QTest::newRow("tenths sensor, heating") << Channel{.ch = 3,
                                                       .type = 1,
                                                       .stat = 0x101,
                                                       .pv = 1234,
                                                       .sv = 1000,
                                                       .mv1 = 500,
                                                       .para = {{49, 1}, {32, 1000}, {33, 0}}}
                                            << "deg.C"
                                            << "deg.C"
                                            << "123.4"
                                            << "100.0"
                                            << "50.0" << 315 << 318 << QList<qint32>{Red, White, Green, White};
    // Status 0x200 is underscale and lights the "down" lamp. The output value of -50 shows that a
    // negative output keeps its sign and its tenths, "-5.0".
    QTest::newRow("Fahrenheit, control off") << Channel{.ch = 17,
                                                        .type = 15,
                                                        .stat = 0x200,
                                                        .pv = 451,
                                                        .sv = 400,
                                                        .mv1 = -50,
                                                        .para = {{49, 0}, {55, 0}, {32, 80}, {33, 5}}}
                                             << "deg.F"
                                             << "deg.F"
                                             << "451"
                                             << "400"
                                             << "-5.0" << 315 << 317 << QList<qint32>{White, Red, White, White};
    // The one row with cooling, so it alone runs the second half of oneChannel(). Status 0x2
    // lights the cooling output and leaves the lamp of output 1 white; item 11 = 1 lights the AT
    // lamp.
    QTest::newRow("linear dp 2, cooling, auto-tuning")
        << Channel{.ch = 60,
                   .type = 32,
                   .dp = 2,
                   .unit = "kPa",
                   .opt = 0x100,
                   .stat = 0x2,
                   .pv = 1234,
                   .sv = 1500,
                   .mv1 = 1000,
                   .mv2 = 300,
                   .para = {{11, 1}, {49, 1}, {55, 1}, {36, 900}, {37, 100}}}
        << "kPa"
        << "%"
        << "12.34"
        << "15.00"
        << "100.0" << 316 << 318 << QList<qint32>{White, White, White, Yellow};
    QTest::newRow("linear dp 0")
        << Channel{.ch = 94, .type = 30, .dp = 0, .unit = "L/min", .pv = -12, .sv = 0, .para = {{49, 1}}} << "L/min"
        << "%"
        << "-12"
        << "0"
        << "0.0" << 315 << 318 << QList<qint32>{White, White, White, White};
}

// Compares the page with fixed texts from the row and, for the limits, with DataToText(). Then it
// disconnects the same channel and checks that the frames give way to the note.
void tst_Refresh::oneChannel()
{
    QFETCH(Channel, c);
    QFETCH(QString, unit);
    QFETCH(QString, unit13);
    QFETCH(QString, pv);
    QFETCH(QString, sv);
    QFETCH(QString, mv);
    QFETCH(int, actionId);
    QFETCH(int, outputId);
    QFETCH(QList<qint32>, lamps);

    put(*m_model, c);
    showPage(1);
    // The index in the channel box is the channel number, so the choice has to be made before the
    // refresh that is checked.
    m_w->oneChannelPage()->ui().tb3_CHName->setCurrentIndex(c.ch);
    m_w->SelectDispItem();

    QVERIFY(!m_w->oneChannelPage()->ui().Frame1->isHidden());
    QVERIFY(!m_w->oneChannelPage()->ui().Frame2->isHidden());
    QVERIFY(!m_w->oneChannelPage()->ui().SSTab1->isHidden());
    QVERIFY(m_w->oneChannelPage()->ui().Label_notConnect->isHidden());
    const OneChannelPage::Ui &page = m_w->oneChannelPage()->ui();
    // Index 0 of the unit labels lives in the output frame as pvUnit. The other seventeen are
    // Label_CF[1] to Label_CF[17] on the information tabs.
    for (size_t k = 0; k < 18; ++k) {
        const QLabel *unitLabel = k == 0 ? page.pvUnit : page.SSTab1->ui().Label_CF[k];
        QCOMPARE(unitLabel->text(), k == 13 ? unit13 : unit);
    }
    QCOMPARE(m_w->oneChannelPage()->ui().Label11->text(), MakeRange(*m_model, c.ch));
    // Guards the comparison above, which would also pass if both texts were empty.
    QVERIFY(!m_w->oneChannelPage()->ui().Label11->text().isEmpty());
    QCOMPARE(m_w->oneChannelPage()->ui().Text_PV->text(), pv);
    QCOMPARE(m_w->oneChannelPage()->ui().Text_SV->text(), sv);
    QCOMPARE(m_w->oneChannelPage()->ui().Text_MV[0]->text(), mv);
    QCOMPARE(m_w->oneChannelPage()->ui().Text_ohl->text(), DataToText(*m_model, 32, c.ch));
    QCOMPARE(m_w->oneChannelPage()->ui().Text_oll->text(), DataToText(*m_model, 33, c.ch));
    QCOMPARE(m_w->oneChannelPage()->ui().Label_HEETCOOL->text(), LoadResString(actionId));
    QCOMPARE(m_w->oneChannelPage()->ui().Label_OUTOFF->text(), LoadResString(outputId));
    QCOMPARE(m_w->oneChannelPage()->ui().tb3_OUTOFF->text(), LoadResString(313));
    QVERIFY(!m_w->oneChannelPage()->ui().Label_OUTOFF->isHidden());
    QVERIFY(!m_w->oneChannelPage()->ui().tb3_OUTOFF->isHidden());
    QCOMPARE(fill(m_w->oneChannelPage()->ui().Lamp_up), bgr(lamps[0]));
    QCOMPARE(fill(m_w->oneChannelPage()->ui().Lamp_down), bgr(lamps[1]));
    QCOMPARE(fill(m_w->oneChannelPage()->ui().Lamp_CONT[0]), bgr(lamps[2]));
    QCOMPARE(fill(m_w->oneChannelPage()->ui().Lamp_AT), bgr(lamps[3]));
    QCOMPARE(m_w->oneChannelPage()->ui().MV_BerGraph1->barColor(), bgr(Blue));
    // The width of the bar is compared with the control's own function, in twips, so the check
    // holds for negative output too: the row with -50 expects whatever that function gives for it.
    QCOMPARE(m_w->oneChannelPage()->ui().MV_BerGraph1->barTwips().width(), MV_BerGraph::barWidthFor(c.mv1));

    const bool cool = c.opt & 0x100;
    // Everything that belongs to the cooling output. The refresh has to show or hide these widgets
    // together, and a new one should join this list.
    const QWidget *group[] = {m_w->oneChannelPage()->ui().Label58,     m_w->oneChannelPage()->ui().Label_mvb,
                              m_w->oneChannelPage()->ui().Label19[2],  m_w->oneChannelPage()->ui().Label19[3],
                              m_w->oneChannelPage()->ui().Label21[2],  m_w->oneChannelPage()->ui().Label21[3],
                              m_w->oneChannelPage()->ui().Text_ohlb,   m_w->oneChannelPage()->ui().Text_ollb,
                              m_w->oneChannelPage()->ui().Text_MV[1],  m_w->oneChannelPage()->ui().Lamp_CONT[1],
                              m_w->oneChannelPage()->ui().MV_BerGraph2};
    for (const QWidget *w : group)
        QCOMPARE(w->isHidden(), !cool);
    if (cool) {
        QCOMPARE(m_w->oneChannelPage()->ui().Text_MV[1]->text(), DataToText(*m_model, 2, c.ch));
        QCOMPARE(fill(m_w->oneChannelPage()->ui().Lamp_CONT[1]), bgr(c.stat & 0x2 ? Yellow : White));
        QCOMPARE(m_w->oneChannelPage()->ui().MV_BerGraph2->barColor(), bgr(Yellow));
        QCOMPARE(m_w->oneChannelPage()->ui().MV_BerGraph2->barTwips().width(), MV_BerGraph::barWidthFor(c.mv2));
        // These texts are items 36 and 37 of the one row with cooling, 900 and 100. Another
        // cooling row needs the same two values, or these lines have to compare with the row's
        // own.
        QCOMPARE(m_w->oneChannelPage()->ui().Text_ohlb->text(), QStringLiteral("900"));
        QCOMPARE(m_w->oneChannelPage()->ui().Text_ollb->text(), QStringLiteral("100"));
    }

    // The same channel not connected: frames hidden, the note shown, texts still filled.
    m_model->Model_data[size_t(c.ch)] = 0;
    // A new value is set along with the lost connection, so the last comparison shows that the
    // text is still refreshed behind the hidden frames and is not just left over.
    m_model->Pv_data[size_t(c.ch)] = 77;
    m_w->SelectDispItem();
    QVERIFY(m_w->oneChannelPage()->ui().Frame1->isHidden());
    QVERIFY(m_w->oneChannelPage()->ui().Frame2->isHidden());
    QVERIFY(m_w->oneChannelPage()->ui().SSTab1->isHidden());
    QVERIFY(!m_w->oneChannelPage()->ui().Label_notConnect->isHidden());
    QCOMPARE(m_w->oneChannelPage()->ui().Text_PV->text(), DataToText(*m_model, 0, c.ch));
}

// With nothing chosen in the channel box the page falls back to channel 0. Channel 1 is shown
// first, so "321" can come only from the refresh with index -1.
void tst_Refresh::oneChannelNoSelection()
{
    put(*m_model, {.ch = 0, .type = 0, .pv = 321});
    put(*m_model, {.ch = 1, .type = 0, .pv = 654});
    showPage(1);
    m_w->oneChannelPage()->ui().tb3_CHName->setCurrentIndex(1);
    m_w->SelectDispItem();
    QCOMPARE(m_w->oneChannelPage()->ui().Text_PV->text(), QStringLiteral("654"));
    m_w->oneChannelPage()->ui().tb3_CHName->setCurrentIndex(-1);
    m_w->SelectDispItem();
    QCOMPARE(m_w->oneChannelPage()->ui().Text_PV->text(), QStringLiteral("321"));
}

void tst_Refresh::alarmPage_data()
{
    // The ten flags are read by position in alarmPage(): 0 to 3 are the alarm frames, 4 the heater
    // frame, 5 and 6 the heater groups, 7 and 8 the short circuits, and 9 the loop break frame.
    QTest::addColumn<Channel>("c");
    // Shown: Frame_Alarm1..4, Frame_HB, HB groups 1 and 2, short circuit 1 and 2, Frame_LP.
    QTest::addColumn<QList<bool>>("shown");
    // Lamp colours of the shown lamps: Alm1..4, HB(0..3), LP (White for a hidden one).
    QTest::addColumn<QList<qint32>>("lamps");
    const qint32 W = White;
    const bool y = true, n = false;

    // Almost every fault bit is on, but nothing is fitted. The options decide what is shown, and
    // the lamps of hidden groups keep their white.
    QTest::newRow("no options") << Channel{.ch = 8, .opt = 0, .stat = 0x37FC}
                                << QList<bool>{n, n, n, n, n, n, n, n, n, n}
                                << QList<qint32>{W, W, W, W, W, W, W, W, W};
    QTest::newRow("alarm 2 on") << Channel{.ch = 8, .opt = 0x2, .stat = 0x8}
                                << QList<bool>{n, y, n, n, n, n, n, n, n, n}
                                << QList<qint32>{W, Alm2, W, W, W, W, W, W, W};
    // The bit of alarm 1 is on while alarm 2 is the one fitted, so the lamp of alarm 2 has to stay
    // white.
    QTest::newRow("alarm 2 off") << Channel{.ch = 8, .opt = 0x2, .stat = 0x4}
                                 << QList<bool>{n, y, n, n, n, n, n, n, n, n}
                                 << QList<qint32>{W, W, W, W, W, W, W, W, W};
    QTest::newRow("four alarms on") << Channel{.ch = 8, .opt = 0xF, .stat = 0x3C}
                                    << QList<bool>{y, y, y, y, n, n, n, n, n, n}
                                    << QList<qint32>{Alm1, Alm2, Alm3, Alm4, W, W, W, W, W};
    QTest::newRow("heater burnout 1") << Channel{.ch = 8, .opt = 0x20, .stat = 0x40, .ct1 = 56, .para = {{23, 123}}}
                                      << QList<bool>{n, n, n, n, y, y, n, y, n, n}
                                      << QList<qint32>{W, W, W, W, Red, W, W, W, W};
    // 0x3400 is burnout 2 (0x1000) plus both short circuits (0x400 and 0x2000). Heater 1 is not
    // fitted, so the lamp of its short circuit stays white despite its bit.
    QTest::newRow("heater burnout 2, short circuits")
        << Channel{.ch = 8, .opt = 0x40, .stat = 0x3400, .ct2 = 201, .para = {{62, 300}}}
        << QList<bool>{n, n, n, n, y, n, y, n, y, n} << QList<qint32>{W, W, W, W, W, Red, W, Red, W};
    QTest::newRow("both heaters, short 1")
        << Channel{.ch = 8, .opt = 0x60, .stat = 0x400} << QList<bool>{n, n, n, n, y, y, y, y, y, n}
        << QList<qint32>{W, W, W, W, W, W, Red, W, W};
    QTest::newRow("loop break") << Channel{.ch = 8, .opt = 0x10, .stat = 0x80, .para = {{24, 12}, {25, 35}}}
                                << QList<bool>{n, n, n, n, n, n, n, n, n, y}
                                << QList<qint32>{W, W, W, W, W, W, W, W, Red};
}

// Checks visibility first, then the nine lamps, then the value labels of most of the groups that
// are shown.
void tst_Refresh::alarmPage()
{
    QFETCH(Channel, c);
    QFETCH(QList<bool>, shown);
    QFETCH(QList<qint32>, lamps);

    // Start from every group shown with its lamps white, then the case.
    put(*m_model, {.ch = c.ch, .opt = 0x7F, .stat = 0});
    showPage(1);
    m_w->oneChannelPage()->ui().tb3_CHName->setCurrentIndex(c.ch);
    m_w->oneChannelPage()->ui().SSTab1->setCurrentIndex(0);
    // Options 0x7F fit the four alarms, loop break and both heaters, and status 0 turns their
    // lamps white. The white expected of lamps that the case then hides comes from this refresh,
    // so it must not be dropped.
    m_w->SelectDispItem();
    put(*m_model, c);
    m_w->SelectDispItem();

    MainDisp &w = *m_w;
    const QWidget *frames[] = {
        w.oneChannelPage()->ui().SSTab1->ui().Frame_Alarm1, w.oneChannelPage()->ui().SSTab1->ui().Frame_Alarm2,
        w.oneChannelPage()->ui().SSTab1->ui().Frame_Alarm3, w.oneChannelPage()->ui().SSTab1->ui().Frame_Alarm4,
        w.oneChannelPage()->ui().SSTab1->ui().Frame_HB};
    for (int k = 0; k < 5; ++k)
        QCOMPARE(frames[k]->isHidden(), !shown[k]);
    // One inner list per group, in the order of flags 5 to 8. The first two mix widgets of the
    // alarm tab with the heater current rows of the output frame, because all of them follow the
    // same option bit.
    const std::vector<std::vector<const QWidget *>> groups = {
        {w.oneChannelPage()->ui().SSTab1->ui().Lamp_Alm_HB[0], w.oneChannelPage()->ui().SSTab1->ui().Label_Alm_HB[0],
         w.oneChannelPage()->ui().SSTab1->ui().Label_HBval[0], w.oneChannelPage()->ui().SSTab1->ui().Label1[2],
         w.oneChannelPage()->ui().Label_CT1[0], w.oneChannelPage()->ui().Label_CT1[1],
         w.oneChannelPage()->ui().Lbl_CT1[0]},
        {w.oneChannelPage()->ui().SSTab1->ui().Lamp_Alm_HB[1], w.oneChannelPage()->ui().SSTab1->ui().Label_Alm_HB[1],
         w.oneChannelPage()->ui().SSTab1->ui().Label_HBval[1], w.oneChannelPage()->ui().SSTab1->ui().Label1[11],
         w.oneChannelPage()->ui().Label_CT2[0], w.oneChannelPage()->ui().Label_CT2[1],
         w.oneChannelPage()->ui().Lbl_CT1[1]},
        {w.oneChannelPage()->ui().SSTab1->ui().Lamp_Alm_HB[2], w.oneChannelPage()->ui().SSTab1->ui().Label_Alm_HB[2]},
        {w.oneChannelPage()->ui().SSTab1->ui().Lamp_Alm_HB[3], w.oneChannelPage()->ui().SSTab1->ui().Label_Alm_HB[3]},
    };
    for (int g = 0; g < 4; ++g)
        for (const QWidget *x : groups[size_t(g)])
            QCOMPARE(x->isHidden(), !shown[5 + g]);
    QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Frame_LP->isHidden(), !shown[9]);

    // The same order as the lamp colours in the rows: alarms 1 to 4, the four heater lamps, then
    // loop break.
    const QLabel *lampWidgets[] = {
        w.oneChannelPage()->ui().SSTab1->ui().Lamp_Alm1,      w.oneChannelPage()->ui().SSTab1->ui().Lamp_Alm2,
        w.oneChannelPage()->ui().SSTab1->ui().Lamp_Alm3,      w.oneChannelPage()->ui().SSTab1->ui().Lamp_Alm4,
        w.oneChannelPage()->ui().SSTab1->ui().Lamp_Alm_HB[0], w.oneChannelPage()->ui().SSTab1->ui().Lamp_Alm_HB[1],
        w.oneChannelPage()->ui().SSTab1->ui().Lamp_Alm_HB[2], w.oneChannelPage()->ui().SSTab1->ui().Lamp_Alm_HB[3],
        w.oneChannelPage()->ui().SSTab1->ui().Lamp_Alm_LP};
    for (int k = 0; k < 9; ++k)
        QCOMPARE(fill(lampWidgets[k]), bgr(lamps[k]));

    // Value labels of the shown groups carry their items' texts.
    const Model &m = *m_model;
    // The item numbers stand in the order of the labels, so label 0 must show item 19 and label 5
    // item 52.
    if (shown[0]) {
        const int items[] = {19, 41, 45, 51, 39, 52};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_A1val[size_t(i)]->text(),
                     DataToText(m, items[i], c.ch));
    }
    if (shown[3]) {
        const int items[] = {22, 44, 48, 61, 59};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_A4val[size_t(i)]->text(),
                     DataToText(m, items[i], c.ch));
    }
    if (shown[5]) {
        QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_HBval[0]->text(), DataToText(m, 23, c.ch));
        QCOMPARE(w.oneChannelPage()->ui().Lbl_CT1[0]->text(), DataToText(m, 4, c.ch));
    }
    // Recognises the "heater burnout 1" row by its current of 56 and checks it against written-out
    // texts: item 23 = 123 reads "12.3" and the current "5.6". A change of that row's numbers has
    // to be made here too.
    if (c.ch == 8 && c.ct1 == 56) {
        QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_HBval[0]->text(), QStringLiteral("12.3"));
        QCOMPARE(w.oneChannelPage()->ui().Lbl_CT1[0]->text(), QStringLiteral("5.6"));
    }
    if (shown[6]) {
        QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_HBval[1]->text(), DataToText(m, 62, c.ch));
        QCOMPARE(w.oneChannelPage()->ui().Lbl_CT1[1]->text(), DataToText(m, 5, c.ch));
    }
    if (shown[9]) {
        QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_LPval[0]->text(), QStringLiteral("12"));
        QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_LPval[1]->text(), DataToText(m, 25, c.ch));
    }
}

void tst_Refresh::heaterCurrentsOnEitherTab_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("alarm information") << 0;
    QTest::newRow("other information") << 1;
}

// The heater current rows sit in the output frame, on screen whichever information tab is
// open: they follow a new value, another channel and its options on every refresh.
void tst_Refresh::heaterCurrentsOnEitherTab()
{
    // Runs the same steps once with each information tab open, so a refresh that updated the
    // currents on one tab alone would fail the other row.
    QFETCH(int, tab);
    // The three channels cover both heaters, none, and the second alone. Channel 11 has currents
    // although no heater is fitted, so its rows must be hidden because of the options.
    put(*m_model, {.ch = 10, .opt = 0x60, .ct1 = 75, .ct2 = 120});
    put(*m_model, {.ch = 11, .opt = 0, .ct1 = 33, .ct2 = 44}); // no heater burnout option
    put(*m_model, {.ch = 12, .opt = 0x40, .ct1 = 55, .ct2 = 250});
    showPage(1);
    m_w->oneChannelPage()->ui().SSTab1->setCurrentIndex(tab);
    m_w->oneChannelPage()->ui().tb3_CHName->setCurrentIndex(10);
    m_w->SelectDispItem();
    MainDisp &w = *m_w;
    const QWidget *row1[] = {w.oneChannelPage()->ui().Label_CT1[0], w.oneChannelPage()->ui().Label_CT1[1],
                             w.oneChannelPage()->ui().Lbl_CT1[0]};
    const QWidget *row2[] = {w.oneChannelPage()->ui().Label_CT2[0], w.oneChannelPage()->ui().Label_CT2[1],
                             w.oneChannelPage()->ui().Lbl_CT1[1]};
    // True when all three widgets of a row agree with the wanted state. It returns a result
    // instead of using QVERIFY inside, because that macro would leave only the lambda and the test
    // would go on. The reference to an array of three makes the compiler reject a row of another
    // length.
    auto shown = [](const QWidget *const(&row)[3], bool on) {
        for (const QWidget *x : row)
            if (x->isHidden() == on)
                return false;
        return true;
    };
    QVERIFY(shown(row1, true));
    QVERIFY(shown(row2, true));
    QCOMPARE(w.oneChannelPage()->ui().Lbl_CT1[0]->text(), QStringLiteral("7.5"));
    QCOMPARE(w.oneChannelPage()->ui().Lbl_CT1[1]->text(), QStringLiteral("12.0"));

    // Changes the current without touching the tab or the channel choice, so the new text can come
    // only from the refresh: 999 reads "99.9".
    m_model->Ct1_data[10] = 999;
    m_w->SelectDispItem();
    QCOMPARE(w.oneChannelPage()->ui().Lbl_CT1[0]->text(), QStringLiteral("99.9"));

    m_w->oneChannelPage()->ui().tb3_CHName->setCurrentIndex(11);
    m_w->SelectDispItem();
    QVERIFY(shown(row1, false));
    QVERIFY(shown(row2, false));

    // From no heater rows to the second alone: row 2 has to come back while row 1 stays hidden.
    m_w->oneChannelPage()->ui().tb3_CHName->setCurrentIndex(12);
    m_w->SelectDispItem();
    QVERIFY(shown(row1, false));
    QVERIFY(shown(row2, true));
    QCOMPARE(w.oneChannelPage()->ui().Lbl_CT1[1]->text(), QStringLiteral("25.0"));
}

void tst_Refresh::otherPage_data()
{
    // The flags say which groups are expected. A 0 in item 12 means ON/OFF control and brings up
    // the main hysteresis; a 0 in item 13 does the same for the cooling hysteresis.
    QTest::addColumn<Channel>("c");
    QTest::addColumn<bool>("mainHyst");
    QTest::addColumn<bool>("linear");
    QTest::addColumn<bool>("cooling");
    QTest::addColumn<bool>("coolHyst");

    QTest::newRow("PID, sensor, no cooling")
        << Channel{.ch = 30, .type = 5, .para = {{12, 30}, {56, 20}}} << false << false << false << false;
    QTest::newRow("ON/OFF, sensor") << Channel{.ch = 30, .type = 1, .para = {{12, 0}, {34, 15}}} << true << false
                                    << false << false;
    QTest::newRow("linear dp 2, cooling PID")
        << Channel{.ch = 30, .type = 32, .dp = 2, .unit = "bar", .opt = 0x100, .para = {{12, 30}, {13, 25}, {28, 5}}}
        << false << true << true << false;
    // Both control modes are ON/OFF and the input is linear, so every optional group of this page
    // is on show at once.
    QTest::newRow("linear, cooling ON/OFF")
        << Channel{.ch = 30, .type = 30, .opt = 0x100, .para = {{12, 0}, {13, 0}, {38, 12}}} << true << true << true
        << true;
}

void tst_Refresh::otherPage()
{
    QFETCH(Channel, c);
    QFETCH(bool, mainHyst);
    QFETCH(bool, linear);
    QFETCH(bool, cooling);
    QFETCH(bool, coolHyst);

    put(*m_model, c);
    showPage(1);
    m_w->oneChannelPage()->ui().tb3_CHName->setCurrentIndex(c.ch);
    m_w->oneChannelPage()->ui().SSTab1->setCurrentIndex(1);
    m_w->SelectDispItem();

    MainDisp &w = *m_w;
    const Model &m = *m_model;
    // Items for Label_othval[0] to [9], in label order. Indices 6 and 7 are the limits, items 29
    // and 30, whose value, caption and unit the next loop expects to be shown for every kind of
    // input.
    const int items[] = {26, 12, 14, 15, 16, 57, 29, 30, 27, 31};
    for (int i = 0; i < 10; ++i)
        QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_othval[size_t(i)]->text(), DataToText(m, items[i], c.ch));
    for (const QWidget *x : {(QWidget *)w.oneChannelPage()->ui().SSTab1->ui().Label_othval[6],
                             (QWidget *)w.oneChannelPage()->ui().SSTab1->ui().Label_othval[7],
                             (QWidget *)w.oneChannelPage()->ui().SSTab1->ui().Label_CF[6],
                             (QWidget *)w.oneChannelPage()->ui().SSTab1->ui().Label_CF[7],
                             (QWidget *)w.oneChannelPage()->ui().SSTab1->ui().Label_oth[6],
                             (QWidget *)w.oneChannelPage()->ui().SSTab1->ui().Label_oth[7]})
        QVERIFY(!x->isHidden());
    // Value, caption and unit of the main hysteresis hide together. The unit label has index 9
    // while the other two have 10, because the arrays are not numbered in step.
    QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_othval[10]->isHidden(), !mainHyst);
    QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_oth[10]->isHidden(), !mainHyst);
    QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_CF[9]->isHidden(), !mainHyst);
    if (mainHyst)
        QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_othval[10]->text(), DataToText(m, 34, c.ch));

    // Linear and sensor inputs exchange groups: a linear input shows the decimal place (11) and
    // the unit (16), a sensor shows label 14 with its unit in Label_CF[17]. The two must never be
    // on show together.
    QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_othval[11]->isHidden(), !linear);
    QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_oth[11]->isHidden(), !linear);
    QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_othval[16]->isHidden(), !linear);
    QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_oth[16]->isHidden(), !linear);
    QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_othval[14]->isHidden(), linear);
    QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_oth[14]->isHidden(), linear);
    QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_CF[17]->isHidden(), linear);
    if (linear) {
        QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_othval[11]->text(), DataToText(m, 66, c.ch));
        QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_othval[16]->text(), c.unit);
    } else {
        QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_othval[14]->text(), DataToText(m, 56, c.ch));
    }
    // The text for two decimals, written out with the space it contains. The one row with dp 2
    // reaches this line.
    if (c.dp == 2)
        QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_othval[11]->text(), QStringLiteral("XX. XX"));
    QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_othval[12]->text(), DataToText(m, 18, c.ch));
    QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_othval[13]->text(), DataToText(m, 50, c.ch));
    QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_othval[15]->text(), DataToText(m, 63, c.ch));

    QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Frame_Cool->isHidden(), !cooling);
    if (cooling) {
        QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_coolval[0]->text(), DataToText(m, 35, c.ch));
        QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_coolval[1]->text(), DataToText(m, 13, c.ch));
        QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_coolval[2]->text(), DataToText(m, 17, c.ch));
        QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_coolval[4]->text(), DataToText(m, 28, c.ch));
        // The cooling hysteresis at index 3 hides on its own. The label after it, index 4, is
        // compared in either mode.
        QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_cool[3]->isHidden(), !coolHyst);
        QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_coolval[3]->isHidden(), !coolHyst);
        QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_CF[10]->isHidden(), !coolHyst);
        if (coolHyst)
            QCOMPARE(w.oneChannelPage()->ui().SSTab1->ui().Label_coolval[3]->text(), DataToText(m, 38, c.ch));
    }
}

// ---- setting page -----------------------------------------------------------------------

void tst_Refresh::settingPage_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<Channel>("c");
    // A string number for the information column. The code also accepts -2 here, with the same
    // meaning as in the next column.
    QTest::addColumn<int>("infId"); // 0: empty
    // The selection column's text: a string id, 0 for the value text, -1 for empty,
    // -2 for "left as it was".
    QTest::addColumn<int>("selId");
    // With -1 the test makes no check on the button and lamp concerned.
    QTest::addColumn<int>("at");      // AT button and lamp: 1 shown, 0 hidden, -1 as they were
    QTest::addColumn<int>("out");     // control-output button and lamp, the same
    QTest::addColumn<qint32>("lamp"); // fill of the shown AT or output lamp

    const int keep = -2;
    // The defaults let most rows end after the two text columns. Only items 11 and 49 and a
    // channel that is not connected say anything about the AT and output controls.
    auto row = [](const char *name, int item, Channel c, int inf, int sel, int at = -1, int out = -1,
                  qint32 lamp = White) {
        // All rows use channel 3, so row 4 of the same group stays without a channel, which the
        // end of settingPage() relies on.
        c.ch = 3;
        QTest::newRow(name) << item << c << inf << sel << at << out << lamp;
    };
    row("SV", 10, {.type = 1, .sv = 1234}, 0, keep);
    // The option is looked at before the alarm type: without option 0x2 the result is string 267,
    // and only with it does type 0 in item 40 lead to 222, as in the value row below.
    row("alarm 2 type without alarm 2", 40, {.opt = 0}, 267, 267);
    row("alarm 2 type, no action", 40, {.opt = 0x2, .para = {{40, 0}}}, 0, 0);
    row("alarm 2 value without alarm 2", 20, {.opt = 0}, 267, 267);
    row("alarm 2 value, no action", 20, {.opt = 0x2, .para = {{40, 0}}}, 222, 222);
    row("alarm 2 value, high alarm", 20, {.opt = 0x2, .para = {{40, 1}}}, 0, keep);
    row("alarm 1 HOLD, no action", 52, {.opt = 0, .para = {{39, 0}}}, 222, 222);
    // Alarm 1 can be set without any option bit. This differs from the one-channel page, where its
    // frame is hidden when option 0x1 is missing.
    row("alarm 1 value, no option bit needed", 19, {.opt = 0, .para = {{39, 1}}}, 0, keep);
    row("alarm 3 hysteresis without alarm 3", 43, {.opt = 0x3}, 271, 271);
    row("alarm 3 type without alarm 3", 58, {.opt = 0x3}, 271, 271);
    row("alarm 3 HOLD, no action", 60, {.opt = 0x4, .para = {{58, 0}}}, 222, 222);
    row("alarm 4 delay without alarm 4", 48, {.opt = 0x7}, 272, 272);
    row("alarm 4 type without alarm 4", 59, {.opt = 0x7}, 272, 272);
    row("alarm 4 value, low alarm", 22, {.opt = 0x8, .para = {{59, 2}}}, 0, keep);
    row("main hysteresis under PID", 34, {.para = {{12, 30}}}, 270, 270);
    row("main hysteresis under ON/OFF", 34, {.para = {{12, 0}}}, 0, keep);
    row("manual reset under PID", 18, {.para = {{12, 30}}}, 270, 270);
    // Manual reset is the one row here that expects the selection column to be emptied; other
    // numeric items leave it as it was.
    row("manual reset under ON/OFF", 18, {.para = {{12, 0}}}, 0, -1);
    // Each of these two rows has the other heater fitted, so a refresh that mixed up bits 0x20 and
    // 0x40 would fail both.
    row("heater burnout 1 not fitted", 23, {.opt = 0x40}, 223, keep);
    row("heater burnout 2 not fitted", 62, {.opt = 0x20}, 223, keep);
    row("heater burnout 2 fitted", 62, {.opt = 0x40}, 0, keep);
    row("loop break span not fitted", 25, {.opt = 0}, 224, keep);
    row("cooling band not fitted", 13, {.opt = 0}, 225, 225);
    row("cooling mode not fitted", 35, {.opt = 0}, 225, 225);
    row("cooling mode fitted", 35, {.opt = 0x100, .para = {{35, 2}}}, 0, 0);
    row("unit on a sensor input", 65, {.type = 5}, 226, 226);
    // Type 29 still counts as a sensor, while 30 is the lowest type the rows use as linear. This
    // pins the border between the two.
    row("decimal place on a sensor input", 66, {.type = 29}, 226, 226);
    row("decimal place on a linear input", 66, {.type = 32, .dp = 2}, 0, 0);
    row("input type", 54, {.type = 0}, 0, 0);
    row("auto-tuning runs", 10, {.para = {{11, 1}}}, 227, 227);
    // Without auto-tuning this item would give 267, as the first row for alarm 2 shows. Running
    // auto-tuning is reported first.
    row("auto-tuning wins over option rule", 40, {.opt = 0, .para = {{11, 1}}}, 227, 227);
    row("not connected", 10, {.model = 0}, 228, 228, 0, 0);
    // A missing connection comes before everything else, auto-tuning included, and also hides the
    // AT and output controls.
    row("not connected over auto-tuning", 35, {.model = 0, .para = {{11, 1}}}, 228, 228, 0, 0);
    // The one case where the AT controls stay on show while the information column reports
    // auto-tuning.
    row("AT item, PID, running", 11, {.para = {{12, 30}, {11, 1}}}, 227, 227, 1, 0, Yellow);
    row("AT item, PID, idle", 11, {.para = {{12, 30}, {11, 0}}}, keep, keep, 1, 0, White);
    // With item 12 at 0 there is no PID to tune, so the AT button and lamp disappear.
    row("AT item, ON/OFF", 11, {.para = {{12, 0}}}, keep, keep, 0, 0);
    row("AT item, not connected", 11, {.model = 0, .para = {{12, 30}}}, 228, 228, 0, 0);
    row("control output on", 49, {.para = {{49, 1}}}, keep, keep, 0, 1, Green);
    row("control output off", 49, {.para = {{49, 0}}}, keep, keep, 0, 1, White);
    row("control output, not connected", 49, {.model = 0, .para = {{49, 1}}}, 228, 228, 0, 0);
}

// Prepares the row with known leftovers, applies the case, and checks the texts, the change
// buttons and the on/off controls in turn.
void tst_Refresh::settingPage()
{
    QFETCH(int, item);
    QFETCH(Channel, c);
    QFETCH(int, infId);
    QFETCH(int, selId);
    QFETCH(int, at);
    QFETCH(int, out);
    QFETCH(qint32, lamp);

    put(*m_model, c);
    showSettingGroup(0);
    const size_t r = size_t(c.ch);
    MainDisp &w = *m_w;
    // Leftovers of an earlier item, which some rules leave alone.
    m_model->Sel_item = 10;
    put(*m_model, {.ch = c.ch});
    w.SelectDispItem();
    // Written straight into the labels after a refresh, so the refresh under test must either
    // replace the word or leave it. That is how "as it was" can be told from "set to empty".
    w.settingPage()->ui().settin_inf[r]->setText(QStringLiteral("earlier"));
    w.settingPage()->ui().Select_comand[r]->setText(QStringLiteral("earlier"));
    // The neutral put() above reset model, type, options and the other named fields, so the case
    // has to be stored again.
    put(*m_model, c);
    m_model->Sel_item = item;
    w.SelectDispItem();

    const QString value = DataToText(*m_model, item, c.ch);
    const QString inf = infId > 0 ? LoadResString(infId) : infId == -2 ? QStringLiteral("earlier") : QString();
    QCOMPARE(w.settingPage()->ui().settin_inf[r]->text(), inf);
    const QString sel = selId > 0     ? LoadResString(selId)
                        : selId == 0  ? value
                        : selId == -1 ? QString()
                                      : QStringLiteral("earlier");
    QCOMPARE(w.settingPage()->ui().Select_comand[r]->text(), sel);
    // Keeps the comparison from passing with two empty texts. Item 54 is left out of this guard.
    if (selId == 0 && item != 54)
        QVERIFY(!value.isEmpty());

    // Items that are chosen from a list. Their value appears in Select_comand; for the others,
    // items 11 and 49 included, it is compared with Setdata_Para.
    const bool selection = QList<int>{26, 35, 39, 40, 50, 51, 52, 53, 54, 55, 58, 59, 60, 61, 63, 64, 65, 66}.contains(
        item);
    if (!selection)
        QCOMPARE(w.settingPage()->ui().Setdata_Para[r]->text(), value);
    // The change buttons are hidden as soon as the information column holds any text. For items 11
    // and 49, which leave that column alone, this includes the word "earlier" set above.
    QCOMPARE(w.settingPage()->ui().Command_change[r]->isHidden(), !inf.isEmpty());
    QCOMPARE(w.settingPage()->ui().Command_change2[r]->isHidden(), !inf.isEmpty());
    QVERIFY(!w.settingPage()->ui().label_setdata[r]->isHidden());
    if (at >= 0) {
        QCOMPARE(w.settingPage()->ui().Command_AT[r]->isHidden(), at == 0);
        QCOMPARE(w.settingPage()->ui().Shape_AT[r]->isHidden(), at == 0);
        if (at == 1)
            QCOMPARE(fill(w.settingPage()->ui().Shape_AT[r]), bgr(lamp));
    }
    if (out >= 0) {
        QCOMPARE(w.settingPage()->ui().Command_OUT[r]->isHidden(), out == 0);
        QCOMPARE(w.settingPage()->ui().Shape_OUT[r]->isHidden(), out == 0);
        if (out == 1)
            QCOMPARE(fill(w.settingPage()->ui().Shape_OUT[r]), bgr(lamp));
    }
    // The other rows of the group follow their own channels: none is connected.
    QCOMPARE(w.settingPage()->ui().settin_inf[r + 1]->text(), LoadResString(228));
}

// The last group has fifteen channels, so rows 15 to 19 must vanish completely and return when a
// full group is shown again.
void tst_Refresh::settingPageLastGroup()
{
    // Starts at channel 75 so that rows 15 to 19 of the group before, channels 75 to 79, are
    // connected when the test goes back there.
    for (int ch = 75; ch < 95; ++ch)
        put(*m_model, {.ch = ch, .type = 1, .sv = ch * 10});
    MainDisp &w = *m_w;
    m_model->Sel_item = 10;
    // A full group is shown first, so the surplus rows have to be hidden by the change to the last
    // group.
    showSettingGroup(0);
    w.SelectDispItem();
    showSettingGroup(4);
    w.SelectDispItem();
    for (size_t i = 0; i < 20; ++i) {
        // All ten widgets of a row, including the AT and output controls that item 10 does not
        // use. For a surplus row each of them has to be hidden.
        const QWidget *row[] = {w.settingPage()->ui().label_setdata[i],   w.settingPage()->ui().Select_comand[i],
                                w.settingPage()->ui().Command_change2[i], w.settingPage()->ui().Shape_AT[i],
                                w.settingPage()->ui().Command_AT[i],      w.settingPage()->ui().Setdata_Para[i],
                                w.settingPage()->ui().Command_change[i],  w.settingPage()->ui().settin_inf[i],
                                w.settingPage()->ui().Command_OUT[i],     w.settingPage()->ui().Shape_OUT[i]};
        if (i >= 15) {
            for (const QWidget *x : row)
                QVERIFY2(x->isHidden(), qPrintable(x->objectName() + QString::number(i)));
        } else {
            QCOMPARE(w.settingPage()->ui().Setdata_Para[i]->text(), DataToText(*m_model, 10, 80 + int(i)));
            QVERIFY(!w.settingPage()->ui().Command_change[i]->isHidden());
        }
    }
    // Back to a full group: every row is there again.
    showSettingGroup(3);
    w.SelectDispItem();
    for (size_t i = 15; i < 20; ++i) {
        QVERIFY(!w.settingPage()->ui().label_setdata[i]->isHidden());
        QVERIFY(!w.settingPage()->ui().Setdata_Para[i]->isHidden());
        // Group 3 starts at channel 60, so row 15 must show channel 75 and not keep a text of the
        // last group.
        QCOMPARE(w.settingPage()->ui().Setdata_Para[i]->text(), DataToText(*m_model, 10, 60 + int(i)));
    }
}

// ---- all channels, chart feed -----------------------------------------------------------

void tst_Refresh::allChannels()
{
    Model &m = *m_model;
    // Three times the item number gives each item a value of its own, 36 for item 12 and 39 for
    // item 13, so a label tied to the wrong item shows a wrong number. The special values below
    // overwrite some of these and must come after the loop.
    for (int k = 10; k <= 66; ++k)
        m.Batch_data[size_t(k)] = qint16(k * 3);
    m.Batch_data[10] = -1234;
    m.Batch_data[49] = 1;
    m.Batch_data[50] = 2;
    m.Batch_data[39] = 7;
    m.Batch_unit = QStringLiteral("kPa");
    showPage(5);
    m_w->SelectDispItem();
    int labels = 0;
    for (int k = 10; k <= 63; ++k) {
        QLabel *l = m_w->allChannelsPage()->ui().Setdata_Para2[size_t(k - 10)];
        // The array is indexed by item minus 10 and has empty slots for items 11, 18 and 54, which
        // have no label on this page. Code that walks the array has to test for null.
        QCOMPARE(l != nullptr, k != 11 && k != 18 && k != 54);
        if (!l)
            continue;
        ++labels;
        QCOMPARE(l->text(), BatchToText(m, k));
    }
    // Items 10 to 63 are 54 in number, less the three without a label.
    QCOMPARE(labels, 51);
    QCOMPARE(m_w->allChannelsPage()->ui().Setdata_Para2[0]->text(), QStringLiteral("-1234")); // raw, never scaled
    QCOMPARE(m_w->allChannelsPage()->ui().Setdata_Para2[39]->text(), LoadResString(318));     // item 49
    QCOMPARE(m_w->allChannelsPage()->ui().Setdata_Para2[40]->text(), QString());              // item 50 = 2
    QCOMPARE(m_w->allChannelsPage()->ui().Setdata_Para2[29]->text(), LoadResString(202));     // alarm type 7
}

void tst_Refresh::chartFeed_data()
{
    // The rows cover every page, because the chart has to collect its values whichever page is
    // open.
    QTest::addColumn<int>("page");
    for (int p = 0; p < 6; ++p)
        QTest::newRow(qPrintable(QStringLiteral("page %1").arg(p))) << p;
}

void tst_Refresh::chartFeed()
{
    QFETCH(int, page);
    Model &m = *m_model;
    put(m, {.ch = 0, .type = 1, .pv = 1234, .sv = 1000});
    put(m, {.ch = 47, .type = 32, .dp = 2, .pv = -5, .sv = 250});
    put(m, {.ch = 94, .model = 0, .type = 0, .pv = 77, .sv = 88}); // not connected: fed all the same
    showPage(page);
    m_w->SelectDispItem();
    // Goes through all 95 channels, including those left at the model's defaults, so no channel
    // may be skipped because it is not connected.
    for (int ch = 0; ch < 95; ++ch) {
        QCOMPARE(m_w->chartPage()->ui().Varkel_ChartCtl1->pvCaption(ch), DataToText(m, 0, ch));
        QCOMPARE(m_w->chartPage()->ui().Varkel_ChartCtl1->svCaption(ch), DataToText(m, 10, ch));
    }
    QCOMPARE(m_w->chartPage()->ui().Varkel_ChartCtl1->pvCaption(0), QStringLiteral("123.4"));
    QCOMPARE(m_w->chartPage()->ui().Varkel_ChartCtl1->svCaption(47), QStringLiteral("2.50"));
    QCOMPARE(m_w->chartPage()->ui().Varkel_ChartCtl1->pvCaption(94), QStringLiteral("77"));
}

// ---- cost of an unchanged refresh -------------------------------------------------------

namespace {
// Counts the events that mean a widget changed state or must be laid out or painted again.
class WorkCounter : public QObject
{
public:
    // scope is the window whose children are watched and exclude an optional widget left out
    // together with its children. With layoutOnly just the layout requests count. Both pointers
    // are borrowed and must stay valid while the filter is installed.
    explicit WorkCounter(const QWidget *scope, const QWidget *exclude, bool layoutOnly = false)
        : m_scope(scope), m_exclude(exclude), m_layoutOnly(layoutOnly)
    {
    }
    // Open to the tests, which set it back to 0 while they wait for the window to settle.
    int count = 0;
    // The first few events as "class type", used as the message when a test fails.
    QStringList seen;

protected:
    // Installed on the application object, so it sees the events of every object before they are
    // delivered.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::PaletteChange:
        case QEvent::LayoutRequest:
        case QEvent::Paint:
        case QEvent::Resize:
        case QEvent::Move: {
            if (m_layoutOnly && e->type() != QEvent::LayoutRequest)
                break;
            auto *w = qobject_cast<QWidget *>(o);
            // A widget is not its own ancestor, so events of the window itself are not counted.
            // The excluded widget is compared directly for the same reason, as its ancestor test
            // covers only what lies inside it.
            if (w && m_scope->isAncestorOf(w) && !(m_exclude && (w == m_exclude || m_exclude->isAncestorOf(w)))) {
                ++count;
                if (seen.size() < 10)
                    seen << QStringLiteral("%1 %2")
                                .arg(QString::fromLatin1(w->metaObject()->className()))
                                .arg(e->type());
            }
            break;
        }
        default:
            break;
        }
        // The event goes on to its receiver. Returning true would swallow paints and layouts, and
        // the window would never settle.
        return false;
    }

private:
    const QWidget *m_scope;
    const QWidget *m_exclude;
    bool m_layoutOnly;
};
} // namespace

void tst_Refresh::unchangedModelCostsNoWidgetWork_data()
{
    QTest::addColumn<int>("page");
    // The meaning depends on the page: the view of the main display, the information tab of the
    // one-channel page or the item of the setting page. The page of all channels does not use it.
    QTest::addColumn<int>("view");
    QTest::newRow("20-channel list") << 0 << 0;
    QTest::newRow("bars 1-40") << 0 << 1;
    QTest::newRow("bars 81-95") << 0 << 3;
    QTest::newRow("one channel, alarms") << 1 << 0;
    QTest::newRow("one channel, other") << 1 << 1;
    QTest::newRow("setting, item 11") << 2 << 11;
    QTest::newRow("setting, item 40") << 2 << 40;
    QTest::newRow("all channels") << 5 << 0;
}

// Fills the window once, waits until it is quiet, and then refreshes three times with the same
// model. Any event counted after that means the refresh set something that was already so.
void tst_Refresh::unchangedModelCostsNoWidgetWork()
{
    QFETCH(int, page);
    QFETCH(int, view);
    Model &m = *m_model;
    // Every second channel stays unconnected, so hidden rows, bars and notes are part of the check
    // as well as shown ones.
    for (int ch = 0; ch < 95; ch += 2)
        put(m, {.ch = ch,
                .type = ch % 36,
                .dp = 1,
                .opt = 0x1FF,
                .stat = (ch * 37) & 0x37FF,
                .pv = ch * 11,
                .sv = ch,
                .mv1 = 300,
                .mv2 = 200,
                .para = {{11, ch % 3 == 0}, {12, ch % 4}, {29, 2000}}});
    if (page == 0)
        showView(view);
    else
        showPage(page);
    if (page == 1) {
        m_w->oneChannelPage()->ui().tb3_CHName->setCurrentIndex(4);
        m_w->oneChannelPage()->ui().SSTab1->setCurrentIndex(view);
    }
    if (page == 2) {
        showSettingGroup(0);
        // Set before the first refresh, so the change of item belongs to the work that is not
        // counted.
        m.Sel_item = view;
    }
    m_w->SelectDispItem();

    // Let the page switch and the first fill settle: layouts take a few passes.
    WorkCounter counter(m_w.get(), m_w->chartPage()->ui().Varkel_ChartCtl1);
    qApp->installEventFilter(&counter);
    // Waits in steps of 20 ms until one step passes without an event, for about a second at most.
    // qWait() runs the event loop, without which posted layouts and paints would never be
    // delivered.
    for (int k = 0; k < 50; ++k) {
        counter.count = 0;
        QTest::qWait(20);
        if (counter.count == 0)
            break;
    }
    // If the window never came to rest, the test fails here and does not blame the refresh for
    // leftover work.
    QCOMPARE(counter.count, 0);
    counter.seen.clear();
    for (int k = 0; k < 3; ++k) {
        m_w->SelectDispItem();
        // Paints and layout requests arrive through the event loop, so each refresh needs this
        // wait before its work can be counted.
        QTest::qWait(20);
    }
    qApp->removeEventFilter(&counter);
    QVERIFY2(counter.count == 0, qPrintable(counter.seen.join(QStringLiteral(", "))));
}

void tst_Refresh::newValueRepaintsOnlyItsBox_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("20-channel list") << 0;
    QTest::newRow("one channel") << 1;
}

void tst_Refresh::newValueRepaintsOnlyItsBox()
{
    // Values that change with every poll (PV, SV, outputs, heater currents) sit in boxes of
    // a fixed size, so a new value never lays the window out again.
    QFETCH(int, page);
    // Options 0x160 are cooling plus both heaters, so the second output and both current rows are
    // on show and take part in the check.
    put(*m_model, {.ch = 4, .type = 1, .opt = 0x160, .pv = 5, .sv = 7, .mv1 = 3, .mv2 = 3, .ct1 = 1, .ct2 = 1});
    if (page == 0) {
        showListTab(0);
    } else {
        showPage(1);
        m_w->oneChannelPage()->ui().tb3_CHName->setCurrentIndex(4);
        m_w->oneChannelPage()->ui().SSTab1->setCurrentIndex(0);
    }
    m_w->SelectDispItem();

    // New values have to be painted, so paints are allowed here and only layout requests are
    // counted.
    WorkCounter counter(m_w.get(), m_w->chartPage()->ui().Varkel_ChartCtl1, true);
    qApp->installEventFilter(&counter);
    for (int k = 0; k < 50; ++k) { // the page switch settles first
        counter.count = 0;
        QTest::qWait(20);
        if (counter.count == 0)
            break;
    }
    counter.seen.clear();
    // The texts differ widely in length: in tenths these read from "0.0" up to "-1999.9". A label
    // that sized itself to its text would ask for a new layout.
    const int values[] = {-19999, 12345, 0, -5, 32767};
    for (int v : values) {
        Model &m = *m_model;
        m.Pv_data[4] = qint16(v);
        m.Para_data[4][10] = qint16(v / 2);
        // The divisions give the outputs and currents values of changing length too, at most 1638
        // and 1092.
        m.Mv1_data[4] = m.Mv2_data[4] = qint16(v / 20);
        m.Ct1_data[4] = m.Ct2_data[4] = qint16(v / 30);
        m_w->SelectDispItem();
        QTest::qWait(10);
    }
    qApp->removeEventFilter(&counter);
    QVERIFY2(counter.count == 0, qPrintable(counter.seen.join(QStringLiteral(", "))));
    // The last value in its final form. It proves that the refreshes did reach the label, since a
    // refresh that did nothing would also cause no layout.
    if (page == 0)
        QCOMPARE(m_w->listPage()->ui().DispPv[4]->text(), QStringLiteral("3276.7"));
    else
        QCOMPARE(m_w->oneChannelPage()->ui().Text_PV->text(), QStringLiteral("3276.7"));
}

// ---- screenshots ------------------------------------------------------------------------

void tst_Refresh::screenshots()
{
    // The directory comes from the environment, or is the system's temporary directory when the
    // variable is not set.
    const QString dir = qEnvironmentVariable("QTR_TEST_OUTPUT", QDir::tempPath()) + QStringLiteral("/refresh");
    // mkpath() creates missing parents and also succeeds when the directory is already there, so a
    // second run overwrites the pictures.
    QVERIFY(QDir().mkpath(dir));
    Model &m = *m_model;
    // A plant: sensors and linear inputs, alarms and faults, a few channels missing.
    for (int ch = 0; ch < 95; ++ch) {
        // The type repeats every three channels: tenths, whole degrees, linear with two decimals.
        // Options 0x17F fit the alarms, loop break, both heaters and cooling, so no group is
        // missing from the pictures.
        Channel c{.ch = ch,
                  .type = ch % 3 == 0   ? 1
                          : ch % 3 == 1 ? 0
                                        : 32,
                  .dp = 2,
                  .unit = "kPa",
                  .opt = 0x17F,
                  .pv = 200 + ch * 37,
                  .sv = 1500,
                  .mv1 = (ch * 97) % 1000,
                  .mv2 = (ch * 41) % 1000,
                  .ct1 = 123,
                  .ct2 = 45,
                  .para = {{29, 4000},
                           {30, -1000},
                           {12, ch % 5 ? 30 : 0},
                           {13, 0},
                           {11, ch % 7 == 3},
                           {49, 1},
                           {39, 1},
                           {40, 2},
                           {58, 3},
                           {59, 7},
                           {19, 50},
                           {41, 5},
                           {45, 3},
                           {23, 150},
                           {62, 100},
                           {24, 8},
                           {25, 40},
                           {32, 1000},
                           {33, 0},
                           {36, 900},
                           {37, 50},
                           {56, 20},
                           {26, 0}}};
        // The first match wins. Channels 4, 15, 26 and so on have alarm 1, then come alarm 2 with
        // overscale and heater burnout 1, and the rest just have output 1 on.
        c.stat = ch % 11 == 4 ? 0x4 : ch % 13 == 5 ? 0x108 : ch % 17 == 6 ? 0x40 : 0x1;
        // Leaves out channels 9, 28, 47, 66 and 85. The picture of a channel that is not connected
        // uses channel 9, so this rule and that choice belong together.
        if (ch % 19 == 9)
            c.model = 0;
        put(m, c);
    }
    for (int k = 10; k <= 66; ++k)
        m.Batch_data[size_t(k)] = qint16(k);
    m.Batch_unit = QStringLiteral("%");

    // Refreshes, lets the window paint, and saves a picture of the whole window. A failed save is
    // recorded as a test failure, but QVERIFY leaves only the lambda, so the remaining pictures
    // are still attempted.
    auto shoot = [&](const QString &name) {
        m_w->SelectDispItem();
        QTest::qWait(20);
        const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        QVERIFY(m_w->grab().save(path));
    };
    showListTab(0);
    shoot(QStringLiteral("main-list-1-20"));
    showListTab(4);
    shoot(QStringLiteral("main-list-81-95"));
    for (int g = 1; g <= 3; ++g) {
        showView(g);
        shoot(QStringLiteral("main-bars-%1").arg(g));
    }
    showPage(1);
    m_w->oneChannelPage()->ui().tb3_CHName->setCurrentIndex(4); // alarm 1, heating and cooling
    m_w->oneChannelPage()->ui().SSTab1->setCurrentIndex(0);
    shoot(QStringLiteral("one-channel-alarms"));
    m_w->oneChannelPage()->ui().SSTab1->setCurrentIndex(1);
    shoot(QStringLiteral("one-channel-other"));
    m_w->oneChannelPage()->ui().tb3_CHName->setCurrentIndex(9); // not connected
    shoot(QStringLiteral("one-channel-not-connected"));
    showSettingGroup(0);
    for (int item : {10, 40, 11, 49}) {
        m.Sel_item = item;
        // The item choice shows the column of its kind: numbers, selections, on/off.
        const int kind = item == 11 || item == 49 ? 2 : item == 40 ? 1 : 0;
        // Assigning Sel_item does not go through the item choice of the page, so the three columns
        // have to be switched by hand. For item 40, kind 1 shows the second frame of both halves
        // and hides the others.
        for (int k = 0; k < 3; ++k) {
            m_w->settingPage()->ui().Frame_sub1[size_t(k)]->setVisible(k == kind);
            m_w->settingPage()->ui().Frame_sub2[size_t(k)]->setVisible(k == kind);
        }
        shoot(QStringLiteral("setting-item-%1").arg(item));
    }
    showSettingGroup(4);
    // The loop above ended with item 49 and its on/off column, so both the item and the columns go
    // back to numbers before this picture.
    m.Sel_item = 10;
    for (int k = 0; k < 3; ++k) {
        m_w->settingPage()->ui().Frame_sub1[size_t(k)]->setVisible(k == 0);
        m_w->settingPage()->ui().Frame_sub2[size_t(k)]->setVisible(k == 0);
    }
    shoot(QStringLiteral("setting-81-95"));
    showPage(5);
    shoot(QStringLiteral("all-channels"));

    // The one-channel page in a small window: the information pages scroll.
    const QSize before = m_w->size();
    m_w->resize(1024, 700);
    showPage(1);
    m_w->oneChannelPage()->ui().tb3_CHName->setCurrentIndex(4);
    m_w->oneChannelPage()->ui().SSTab1->setCurrentIndex(0);
    shoot(QStringLiteral("one-channel-alarms-small"));
    // The window is shared by all tests, so its size is put back.
    m_w->resize(before);
}

// Generates main() with a QApplication, which the widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(tst_Refresh)
#include "tst_refresh.moc"
