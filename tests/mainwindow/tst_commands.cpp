// Operator commands of the main window without the line: the setting display's item
// choice, the guards of every button (what a refused click does and does not do), the
// writes the buttons leave in the request block, the dialogs they open and the target
// each dialog keeps, and the data clear's question.
#include "controls/bargraph/BarGr.h"
#include "controls/chart/Varkel_ChartCtl.h"
#include "core/Model.h"
#include "core/RangeRules.h"
#include "dialogs/Select_Disp.h"
#include "dialogs/Setting3_Disp.h"
#include "dialogs/Setting_Disp.h"
#include "dialogs/SubDisp_Chname.h"
#include "dialogs/SubDisp_comm.h"
#include "mainwindow/MainDisp.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/pages/ChartPage.h"
#include "mainwindow/pages/ListPage.h"
#include "mainwindow/pages/OneChannelPage.h"
#include "mainwindow/pages/SettingPage.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/ItemReference.h"
#include "tests/support/ScriptedMessages.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The buttons under test, by what the operator sees.
enum Button {
    RowChange,  // setting display, numeric row "..."
    RowChange2, // setting display, selection row "..."
    RowOut,     // setting display, control output ON/OFF
    RowAt,      // setting display, AT ON/OFF
    OneSv,      // one-channel display, SV
    OneOut,     // one-channel display, control output ON/OFF
    OneAt,      // one-channel display, AT ON/OFF
    OneRelease, // one-channel display, alarm release
    OneReset,   // one-channel display, alarm reset
};

// Expected outcome of one click.
enum Outcome { Nothing, Posts, OpensSetting, OpensSelect, Message227 };

struct Kit {
    QTemporaryDir dir;
    Model m;
    platform::Settings settings{dir.filePath(QStringLiteral("store.ini"))};
    platform::ManualClock clock;
    platform::ScriptedMessages msgs;
    int beeps = 0;
    std::unique_ptr<MainDisp> w;

    Kit()
    {
        setLanguage(Language::English);
        platform::setMessages(&msgs);
        platform::setBeepHook([this] { ++beeps; });
        w = std::make_unique<MainDisp>(m, settings, clock);
        w->CHname_read();
        m.Com_state = Com_poll; // the scheduler polls: a post fills the slot
        beeps = 0;
        msgs.texts.clear();
    }
    ~Kit()
    {
        w.reset();
        platform::setBeepHook({});
        platform::setMessages(nullptr);
    }

    // Channel group of the setting display (0 "1 to 20" .. 4 "81 to 95").
    void group(int g) { w->settingPage()->ui().Option1[size_t(g)]->setChecked(true); }
    // Channel of the one-channel display.
    void oneChannel(int ch) { w->oneChannelPage()->ui().tb3_CHName->setCurrentIndex(ch); }

    void click(Button b, int row)
    {
        switch (b) {
        case RowChange:
            QTest::mouseClick(w->settingPage()->ui().Command_change[size_t(row)], Qt::LeftButton);
            break;
        case RowChange2:
            QTest::mouseClick(w->settingPage()->ui().Command_change2[size_t(row)], Qt::LeftButton);
            break;
        case RowOut:
            QTest::mouseClick(w->settingPage()->ui().Command_OUT[size_t(row)], Qt::LeftButton);
            break;
        case RowAt:
            QTest::mouseClick(w->settingPage()->ui().Command_AT[size_t(row)], Qt::LeftButton);
            break;
        case OneSv:
            QTest::mouseClick(w->oneChannelPage()->ui().Command_1channe_sv, Qt::LeftButton);
            break;
        case OneOut:
            QTest::mouseClick(w->oneChannelPage()->ui().tb3_OUTOFF, Qt::LeftButton);
            break;
        case OneAt:
            QTest::mouseClick(w->oneChannelPage()->ui().Cmd_AT, Qt::LeftButton);
            break;
        case OneRelease:
            QTest::mouseClick(w->oneChannelPage()->ui().Cmd_Alm[0], Qt::LeftButton);
            break;
        case OneReset:
            QTest::mouseClick(w->oneChannelPage()->ui().Cmd_Alm[1], Qt::LeftButton);
            break;
        }
    }

    bool requestPending() const { return m.Com_state != Com_poll || !m.Pending.empty(); }
};

// Which row kind (0 numeric, 1 selection, 2 on/off) the setting display shows, -1 when
// not exactly one pair is shown.
int shownKind(const MainDisp &w)
{
    int kind = -1;
    for (int k = 0; k < 3; ++k) {
        const bool a = !w.settingPage()->ui().Frame_sub1[size_t(k)]->isHidden();
        const bool b = !w.settingPage()->ui().Frame_sub2[size_t(k)]->isHidden();
        if (a != b)
            return -1;
        if (a) {
            if (kind >= 0)
                return -1;
            kind = k;
        }
    }
    return kind;
}

} // namespace

class tst_Commands : public QObject
{
    Q_OBJECT

private slots:
    void afterConstruction();
    void itemChoice_data();
    void itemChoice();
    void itemChoiceCoversEverySettingOnce();
    void itemChoiceWithoutEntryKeepsItem();

    void guards_data();
    void guards();
    void toggle_data();
    void toggle();
    void postedRequest_data();
    void postedRequest();
    void rowsPastTheLastChannel();
    void postsQueueInOrder();
    void postNeverReplacesWholeChannelJob();
    void refusedPostKeepsValue();

    void numericDialogKeepsItsTarget();
    void optionDialogReTargeted();
    void barGraphOpensScalingEntry();
    void chartOpensYLimitEntry();
    void portDialog();
    void channelNames();
    void dataClearQuestion_data();
    void dataClearQuestion();
};

void tst_Commands::afterConstruction()
{
    Kit k;
    QCOMPARE(k.m.Sel_item, 10);
    QCOMPARE(k.w->settingPage()->ui().Select_Command->currentIndex(), 0);
    QCOMPARE(k.w->settingPage()->ui().Frame_main->title(), LoadResString(101));
    QCOMPARE(shownKind(*k.w), 0);
}

void tst_Commands::itemChoice_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("kind");
    const struct {
        int entry, item, kind;
    } rows[] = {
        {0, 10, 0},  {1, 11, 2},  {2, 12, 0},  {13, 23, 0}, {14, 62, 0}, {15, 24, 0}, {17, 26, 1},
        {18, 27, 0}, {26, 35, 1}, {29, 38, 0}, {30, 39, 1}, {31, 40, 1}, {32, 58, 1}, {33, 59, 1},
        {34, 41, 0}, {41, 48, 0}, {42, 49, 2}, {43, 50, 1}, {46, 53, 1}, {47, 60, 1}, {48, 61, 1},
        {49, 54, 1}, {50, 55, 1}, {51, 56, 0}, {52, 57, 0}, {53, 63, 1}, {54, 65, 1}, {55, 66, 1},
    };
    for (const auto &r : rows)
        QTest::addRow("entry %d", r.entry) << r.entry << r.item << r.kind;
}

void tst_Commands::itemChoice()
{
    QFETCH(int, entry);
    QFETCH(int, item);
    QFETCH(int, kind);
    Kit k;
    // Start from an entry of another kind so every case changes the frames.
    k.w->settingPage()->ui().Select_Command->setCurrentIndex(kind == 2 ? 0 : 42);
    k.w->settingPage()->ui().Select_Command->setCurrentIndex(entry);
    QCOMPARE(k.m.Sel_item, item);
    QCOMPARE(k.w->settingPage()->ui().Frame_main->title(), LoadResString(itemref::Rows[item].name));
    QCOMPARE(shownKind(*k.w), kind);
    QCOMPARE(k.beeps, 0);
}

void tst_Commands::itemChoiceCoversEverySettingOnce()
{
    Kit k;
    QCOMPARE(k.w->settingPage()->ui().Select_Command->count(), itemref::listSize());
    QSet<int> seen;
    for (int entry = itemref::listSize() - 1; entry >= 0; --entry) {
        k.w->settingPage()->ui().Select_Command->setCurrentIndex(entry);
        QVERIFY2(!seen.contains(k.m.Sel_item), qPrintable(QString::number(k.m.Sel_item)));
        seen.insert(k.m.Sel_item);
    }
    // every setting but none of the monitor items, and the command only through its buttons
    QSet<int> expected;
    for (const itemref::Row &r : itemref::Rows)
        if (r.entry >= 0)
            expected.insert(r.item);
    QVERIFY(expected.contains(10) && expected.contains(66) && !expected.contains(64) && !expected.contains(0));
    QCOMPARE(seen, expected);
}

void tst_Commands::itemChoiceWithoutEntryKeepsItem()
{
    Kit k;
    k.w->settingPage()->ui().Select_Command->setCurrentIndex(14);
    k.m.Sel_item = 49; // a button of the one-channel display wrote item 49
    k.w->settingPage()->ui().Select_Command->setCurrentIndex(-1);
    QCOMPARE(k.m.Sel_item, 49);
    QCOMPARE(k.w->settingPage()->ui().Frame_main->title(), LoadResString(115));
    QCOMPARE(shownKind(*k.w), 2); // the rows still follow the item in use
}

// One click per row: the button, the channel's settings and status, whether another
// channel is auto-tuning, and what must happen. Every click beeps once, refused or not.
void tst_Commands::guards_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("at");       // item 11 of the channel
    QTest::addColumn<int>("out");      // item 49 of the channel
    QTest::addColumn<int>("stat");     // status word of the channel
    QTest::addColumn<bool>("otherAt"); // another channel has item 11 at 1
    QTest::addColumn<int>("outcome");

    QTest::newRow("change, AT on") << int(RowChange) << 1 << 1 << 0 << false << int(Nothing);
    QTest::newRow("change, AT status bit only") << int(RowChange) << 0 << 1 << 0x800 << false << int(OpensSetting);
    QTest::newRow("change, other channel AT") << int(RowChange) << 0 << 1 << 0 << true << int(OpensSetting);
    QTest::newRow("change2, free") << int(RowChange2) << 0 << 1 << 0 << false << int(OpensSelect);
    QTest::newRow("change2, AT on") << int(RowChange2) << 1 << 1 << 0 << false << int(Message227);
    QTest::newRow("change2, other channel AT") << int(RowChange2) << 0 << 1 << 0 << true << int(Message227);
    QTest::newRow("row out, AT item on") << int(RowOut) << 1 << 1 << 0 << false << int(Nothing);
    QTest::newRow("row out, AT status bit only") << int(RowOut) << 0 << 1 << 0x800 << false << int(Posts);
    QTest::newRow("row AT, AT on") << int(RowAt) << 1 << 1 << 0x800 << false << int(Posts);
    QTest::newRow("row AT, output off") << int(RowAt) << 0 << 0 << 0 << false << int(Posts);
    QTest::newRow("SV, AT on") << int(OneSv) << 1 << 1 << 0 << false << int(Nothing);
    QTest::newRow("SV, free") << int(OneSv) << 0 << 1 << 0 << true << int(OpensSetting);
    QTest::newRow("one out, AT status bit") << int(OneOut) << 0 << 1 << 0x800 << false << int(Nothing);
    QTest::newRow("one out, AT item only") << int(OneOut) << 1 << 1 << 0 << false << int(Posts);
    QTest::newRow("one AT, output off") << int(OneAt) << 0 << 0 << 0 << false << int(Nothing);
    QTest::newRow("one AT, output on") << int(OneAt) << 0 << 1 << 0 << false << int(Posts);
    QTest::newRow("one AT, output 2") << int(OneAt) << 1 << 2 << 0 << false << int(Posts);
    QTest::newRow("release, output off") << int(OneRelease) << 0 << 0 << 0 << false << int(Nothing);
    QTest::newRow("release, AT on") << int(OneRelease) << 1 << 1 << 0 << false << int(Nothing);
    QTest::newRow("release, free") << int(OneRelease) << 0 << 1 << 0x800 << true << int(Posts);
    QTest::newRow("reset, AT on") << int(OneReset) << 1 << 1 << 0 << false << int(Nothing);
    QTest::newRow("reset, free") << int(OneReset) << 0 << 1 << 0 << false << int(Posts);
}

void tst_Commands::guards()
{
    QFETCH(int, button);
    QFETCH(int, at);
    QFETCH(int, out);
    QFETCH(int, stat);
    QFETCH(bool, otherAt);
    QFETCH(int, outcome);

    Kit k;
    const Button b = Button(button);
    const bool row = b <= RowAt;
    // Row 4 of the group "21 to 40", or channel 24 on the one-channel display.
    constexpr int Ch = 24, Row = 4;
    k.group(1);
    k.oneChannel(Ch);
    if (b == RowChange)
        k.w->settingPage()->ui().Select_Command->setCurrentIndex(0); // SV: numeric rows
    if (b == RowChange2)
        k.w->settingPage()->ui().Select_Command->setCurrentIndex(30); // alarm 1 type: selection rows
    k.m.Para_data[Ch][11] = qint16(at);
    k.m.Para_data[Ch][49] = qint16(out);
    k.m.Para_data[Ch][39] = 3;
    k.m.Stat_data[Ch] = qint16(stat);
    if (otherAt)
        k.m.Para_data[90][11] = 1;
    k.m.EditCh = 7;
    const int selBefore = k.m.Sel_item;
    const auto before = k.m.Para_data[Ch];

    k.click(b, Row);

    QCOMPARE(k.beeps, 1);
    // The row buttons take their channel before any test; the one-channel buttons other
    // than SV leave the edit block alone.
    QCOMPARE(k.m.EditCh, row || b == OneSv ? Ch : 7);
    QCOMPARE(k.msgs.texts, outcome == Message227 ? QStringList{LoadResString(str::UnsettableAt)} : QStringList{});
    QCOMPARE(k.requestPending(), outcome == Posts);
    QCOMPARE(k.w->settingDisp() != nullptr, outcome == OpensSetting);
    QCOMPARE(k.w->selectDisp() != nullptr, outcome == OpensSelect);
    if (outcome != Posts) {
        QCOMPARE(k.m.Para_data[Ch], before);
        QCOMPARE(k.m.Sel_item, b == OneSv ? 10 : selBefore);
    }
    if (outcome == OpensSetting) {
        Setting_Disp *d = k.w->settingDisp();
        QVERIFY(d->isVisible());
        QCOMPARE(d->target().ch, Ch);
        QCOMPARE(d->target().item, 10);
        QCOMPARE(d->Disp_setdata->text(), QString());
        QCOMPARE(d->change_data->text(), QString());
    }
    if (outcome == OpensSelect) {
        Select_Disp *d = k.w->selectDisp();
        QVERIFY(d->isVisible());
        QCOMPARE(d->targetCh(), Ch);
        QCOMPARE(d->targetItem(), 39);
        QVERIFY(!d->Select_alarm->isHidden());
        QVERIFY(d->Select_sensor->isHidden());
        QVERIFY(d->Option_alarm[3]->isChecked());
    }
}

void tst_Commands::toggle_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("0 to 1") << 0 << 1;
    QTest::newRow("1 to 0") << 1 << 0;
    QTest::newRow("2 to 1") << 2 << 1;
    QTest::newRow("-1 to 1") << -1 << 1;
}

void tst_Commands::toggle()
{
    QFETCH(int, before);
    QFETCH(int, after);
    Kit k;
    k.group(0);
    k.m.Para_data[2][11] = qint16(before);
    k.w->settingPage()->Command_AT_Click(2);
    QCOMPARE(int(k.m.Para_data[2][11]), after);
    QCOMPARE(int(k.m.Write_value), after);
}

// The request each writing button leaves: the slot of a free scheduler holds the
// channel, item, code and new value, and Sel_item follows the item written.
void tst_Commands::postedRequest_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("ch");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("value");
    QTest::newRow("row out, group 41-60") << int(RowOut) << 2 << 19 << 59 << 49 << "0037" << 0;
    QTest::newRow("row AT, group 81-95") << int(RowAt) << 4 << 14 << 94 << 11 << "0003" << 1;
    QTest::newRow("one out") << int(OneOut) << 0 << 0 << 66 << 49 << "0037" << 0;
    QTest::newRow("one AT") << int(OneAt) << 0 << 0 << 66 << 11 << "0003" << 1;
    QTest::newRow("release") << int(OneRelease) << 0 << 0 << 66 << 64 << "0051" << 1;
    QTest::newRow("reset") << int(OneReset) << 0 << 0 << 66 << 64 << "0051" << 2;
}

void tst_Commands::postedRequest()
{
    QFETCH(int, button);
    QFETCH(int, group);
    QFETCH(int, row);
    QFETCH(int, ch);
    QFETCH(int, item);
    QFETCH(QString, code);
    QFETCH(int, value);
    Kit k;
    k.group(group);
    k.oneChannel(66);
    for (int c : {59, 94, 66})
        k.m.Para_data[size_t(c)][49] = 1;
    k.click(Button(button), row);
    QCOMPARE(k.m.Com_state, int(Com_sendOne));
    QVERIFY(k.m.Pending.empty());
    QCOMPARE(k.m.Write_ch, ch);
    QCOMPARE(k.m.Write_item, item);
    QCOMPARE(k.m.Write_code, code);
    QCOMPARE(int(k.m.Write_value), value);
    QCOMPARE(int(k.m.Para_data[size_t(ch)][size_t(item)]), value);
    QCOMPARE(k.m.Sel_item, item);
}

void tst_Commands::rowsPastTheLastChannel()
{
    Kit k;
    k.group(4); // "81 to 95": rows 15..19 stand for no channel
    k.m.EditCh = 3;
    for (int row = 15; row < 20; ++row) {
        k.w->settingPage()->Command_change_Click(row);
        k.w->settingPage()->Command_change2_Click(row);
        k.w->settingPage()->Command_OUT_Click(row);
        k.w->settingPage()->Command_AT_Click(row);
    }
    QCOMPARE(k.beeps, 20);
    QCOMPARE(k.m.EditCh, 3);
    QVERIFY(!k.requestPending());
    QVERIFY(!k.w->settingDisp() && !k.w->selectDisp());
}

void tst_Commands::postsQueueInOrder()
{
    Kit k;
    k.group(0);
    k.oneChannel(5);
    k.m.Para_data[5][49] = 1;
    k.w->settingPage()->Command_OUT_Click(0); // channel 0, output 0 -> 1
    k.w->settingPage()->Command_AT_Click(1);  // channel 1, AT 0 -> 1
    k.w->oneChannelPage()->Cmd_Alm_Click(1);  // channel 5, alarm reset
    k.w->settingPage()->Command_OUT_Click(0); // channel 0 again, 1 -> 0: its own request, not a merge
    QCOMPARE(k.m.Com_state, int(Com_sendOne));
    QCOMPARE(k.m.Write_ch, 0);
    QCOMPARE(k.m.Write_item, 49);
    QCOMPARE(int(k.m.Write_value), 1);
    QCOMPARE(int(k.m.Pending.size()), 3);
    const ComRequest &a = k.m.Pending[0], &b = k.m.Pending[1], &c = k.m.Pending[2];
    QCOMPARE(QList<int>({a.ch, a.item, a.value}), QList<int>({1, 11, 1}));
    QCOMPARE(QList<int>({b.ch, b.item, b.value}), QList<int>({5, 64, 2}));
    QCOMPARE(QList<int>({c.ch, c.item, c.value}), QList<int>({0, 49, 0}));
}

void tst_Commands::postNeverReplacesWholeChannelJob()
{
    Kit k;
    k.group(0);
    k.m.Write_busy = true;
    QVERIFY(k.m.post(ComRequest(Com_sendAll, 7)));
    k.w->settingPage()->Command_AT_Click(3);
    QCOMPARE(k.m.Com_state, int(Com_sendAll));
    QCOMPARE(k.m.Write_ch, 7);
    QCOMPARE(int(k.m.Pending.size()), 1);
    QCOMPARE(k.m.Pending.front().state, int(Com_sendOne));
    QCOMPARE(k.m.Pending.front().ch, 3);
    // The whole-channel job ends; the write follows with its own channel.
    k.m.endJob(Com_poll);
    QCOMPARE(k.m.Com_state, int(Com_sendOne));
    QCOMPARE(k.m.Write_ch, 3);
    QCOMPARE(k.m.Write_item, 11);
}

void tst_Commands::refusedPostKeepsValue()
{
    Kit k;
    k.group(0);
    k.oneChannel(2);
    while (k.m.Pending.size() < Model::PendingCap)
        QVERIFY(k.m.post(ComRequest(Com_sendAll, 1)));
    k.m.Para_data[2][49] = 1;
    k.m.Para_data[2][11] = 0;
    k.m.Sel_item = 10;
    k.w->settingPage()->Command_OUT_Click(2);
    k.w->oneChannelPage()->Cmd_AT_Click();
    QCOMPARE(k.m.Pending.size(), Model::PendingCap);
    QCOMPARE(int(k.m.Para_data[2][49]), 1);
    QCOMPARE(int(k.m.Para_data[2][11]), 0);
    QCOMPARE(k.m.Sel_item, 10);
    QCOMPARE(k.msgs.texts, QStringList({LoadResString(str::WaitAMoment), LoadResString(str::WaitAMoment)}));
}

// The numeric entry keeps the channel and item it was opened for, although other
// buttons change the edit block before its OK; its write queues behind theirs.
void tst_Commands::numericDialogKeepsItsTarget()
{
    Kit k;
    k.group(0);
    k.w->settingPage()->ui().Select_Command->setCurrentIndex(0); // SV
    k.m.Para_data[2][29] = 1370;                                 // SV lies between the scaling limits
    k.m.Para_data[2][30] = -200;
    k.m.Para_data[2][10] = 100;
    k.w->settingPage()->Command_change_Click(2);
    Setting_Disp *d = k.w->settingDisp();
    QVERIFY(d);
    QCOMPARE(d->Now_data->text(), k.w->settingPage()->ui().Setdata_Para[2]->text());

    k.w->settingPage()->Command_AT_Click(5); // EditCh 5, Sel_item 11, write posted
    QCOMPARE(k.m.EditCh, 5);
    QCOMPARE(k.m.Sel_item, 11);

    d->Ten_key_Click(2);
    d->Ten_key_Click(5);
    d->Ten_key_Click(0);
    d->Command3_Click();
    QVERIFY(!k.w->settingDisp()); // OK destroys it
    QCOMPARE(int(k.m.Para_data[2][10]), 250);
    QCOMPARE(int(k.m.Para_data[5][11]), 1);
    QCOMPARE(k.m.Write_ch, 5);
    QCOMPARE(k.m.Write_item, 11);
    QCOMPARE(int(k.m.Pending.size()), 1);
    QCOMPARE(k.m.Pending.front().ch, 2);
    QCOMPARE(k.m.Pending.front().item, 10);
    QCOMPARE(k.m.Pending.front().code, QStringLiteral("0001"));
    QCOMPARE(int(k.m.Pending.front().value), 250);

    // The next opening makes a new window.
    k.w->oneChannelPage()->Command_1channe_sv_Click();
    QVERIFY(k.w->settingDisp() && k.w->settingDisp() != d);
}

void tst_Commands::optionDialogReTargeted()
{
    Kit k;
    k.group(3);
    k.w->settingPage()->ui().Select_Command->setCurrentIndex(49); // input type
    k.m.Para_data[61][54] = 4;
    k.m.Para_data[64][54] = 31;
    k.w->settingPage()->Command_change2_Click(1);
    Select_Disp *d = k.w->selectDisp();
    QVERIFY(d && d->isVisible());
    QVERIFY(d->Option_sensor[4]->isChecked());
    k.w->settingPage()->Command_change2_Click(4);
    QCOMPARE(k.w->selectDisp(), d); // the same window, shown again for the new row
    QCOMPARE(d->targetCh(), 64);
    QVERIFY(d->Option_sensor[31]->isChecked());
    QVERIFY(!d->Select_sensor->isHidden());

    k.w->settingPage()->ui().Select_Command->setCurrentIndex(0); // the operator picks another item meanwhile
    d->Option_sensor[33]->setChecked(true);
    d->Command1_Click();
    QVERIFY(!k.w->selectDisp());
    QCOMPARE(int(k.m.Para_data[64][54]), 33);
    QCOMPARE(int(k.m.Para_data[61][54]), 4);
    QCOMPARE(k.m.Write_ch, 64);
    QCOMPARE(k.m.Write_item, 54);
    QVERIFY(k.m.Write_reread); // the ranges follow the input type: re-read after it
}

void tst_Commands::barGraphOpensScalingEntry()
{
    Kit k;
    constexpr int Ch = 12;
    BarGr *bar = k.w->listPage()->ui().BarGr1[Ch];
    k.m.Para_data[Ch][54] = 30; // linear input
    k.m.Para_data[Ch][29] = 500;
    k.m.Para_data[Ch][30] = 0;
    bar->setMax(500);
    bar->setMin(0);
    bar->resize(bar->sizeHint());
    k.w->settingPage()->ui().Select_Command->setCurrentIndex(3);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->partRect(BarGr::Part::MaxText).center());
    Setting_Disp *d = k.w->setting4Disp();
    QVERIFY(d && d->isVisible());
    QVERIFY(!k.w->settingDisp());
    QCOMPARE(d->target().ch, Ch);
    QCOMPARE(d->target().item, 29);
    QCOMPARE(d->Now_data->text(), bar->maxText());

    // Used elsewhere meanwhile, the edit block no longer names the bar's channel.
    k.m.EditCh = 0;
    k.m.Sel_item = 10;
    d->Ten_key_Click(8);
    d->Ten_key_Click(0);
    d->Ten_key_Click(0);
    d->Command3_Click();
    QVERIFY(!k.w->setting4Disp());
    QCOMPARE(int(k.m.Para_data[Ch][29]), 800);
    QCOMPARE(k.m.Write_ch, Ch);
    QCOMPARE(k.m.Write_code, QStringLiteral("0018"));
    QVERIFY(k.m.Write_reread);

    // A channel that is auto-tuning opens nothing.
    k.m.Para_data[Ch][11] = 1;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->partRect(BarGr::Part::MinText).center());
    QVERIFY(!k.w->setting4Disp());
}

void tst_Commands::chartOpensYLimitEntry()
{
    Kit k;
    k.m.YScale_edit = 1;
    emit k.w->chartPage()->ui().Varkel_ChartCtl1->yLimitDialogRequested(QStringLiteral("-50"));
    Setting3_Disp *d = k.w->setting3Disp();
    QVERIFY(d && d->isVisible());
    QCOMPARE(d->target(), 1);
    QCOMPARE(d->Now_data->text(), QStringLiteral("-50"));
    QCOMPARE(d->Limit_data->text(), QStringLiteral("-200 to 2000"));
    d->Command4_Click();
    QVERIFY(!k.w->setting3Disp());
}

void tst_Commands::portDialog()
{
    Kit k;
    k.settings.save(QStringLiteral("Port"), QStringLiteral("COM2"));
    k.settings.save(QStringLiteral("Speed"), QStringLiteral("19200"));
    k.settings.save(QStringLiteral("Time_Count"), QStringLiteral("3"));

    // The settings restore's texts create the dialog hidden.
    k.w->setCommPortTexts(QStringLiteral("COM1"), QStringLiteral("9600"));
    SubDisp_comm *d = k.w->subDispComm();
    QVERIFY(d && !d->isVisible());
    QCOMPARE(d->Combo_Port->currentText(), QStringLiteral("COM1"));
    QCOMPARE(k.m.Time_Count, 3);

    // A failed port test shows it with the stored texts and the line waiting for it.
    emit k.w->portDialogRequested();
    QCOMPARE(k.w->subDispComm(), d);
    QVERIFY(d->isVisible());
    QVERIFY(k.m.Port_wait);
    QCOMPARE(d->Combo_Port->currentText(), QStringLiteral("COM2"));
    QCOMPARE(d->Combo_Rate->currentText(), QStringLiteral("19200"));
    d->Command1_Click();
    QVERIFY(!k.m.Port_wait);
    QVERIFY(!k.w->subDispComm());
}

void tst_Commands::channelNames()
{
    Kit k;
    k.settings.save(QStringLiteral("Chname07"), QStringLiteral("Oven 7"));
    k.w->menus()->mnuCHname->trigger();
    SubDisp_Chname *d = k.w->subDispChname();
    QVERIFY(d && d->isVisible());
    QCOMPARE(d->ChName[6]->text(), QStringLiteral("Oven 7"));
    QCOMPARE(d->ChName[7]->text(), QStringLiteral("Ch08"));

    // Cancel: nothing stored, the names shown elsewhere read again.
    d->ChName[7]->setText(QStringLiteral("Dryer"));
    k.settings.save(QStringLiteral("Chname09"), QStringLiteral("Kiln"));
    d->Command2_Click();
    QVERIFY(!k.w->subDispChname());
    QVERIFY(!k.settings.contains(QStringLiteral("Chname08")));
    QCOMPARE(k.w->oneChannelPage()->ui().tb3_CHName->itemText(8), QStringLiteral("Kiln"));

    // OK: stored, and every list shows the new names.
    k.w->mnuCHname_Click();
    d = k.w->subDispChname();
    QVERIFY(d);
    d->ChName[7]->setText(QStringLiteral("Dryer"));
    d->Command1_Click();
    QVERIFY(!k.w->subDispChname());
    QCOMPARE(k.msgs.texts, QStringList{LoadResString(str::ChannelNameRegistered)});
    QCOMPARE(k.settings.get(QStringLiteral("Chname08")), QStringLiteral("Dryer"));
    QCOMPARE(k.w->oneChannelPage()->ui().tb3_CHName->itemText(7), QStringLiteral("Dryer"));
}

void tst_Commands::dataClearQuestion_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("no") << false;
    QTest::newRow("yes without a line") << true;
}

void tst_Commands::dataClearQuestion()
{
    QFETCH(bool, yes);
    Kit k;
    k.msgs.answers = {yes ? platform::MsgAnswer::Yes : platform::MsgAnswer::No};
    k.w->menus()->mnuClear->trigger();
    QCOMPARE(k.msgs.texts, QStringList{LoadResString(str::AskDataClear)});
    QCOMPARE(k.msgs.titles, QStringList{LoadResString(str::ProgramName)});
    QCOMPARE(k.beeps, 0);
    QVERIFY(!k.requestPending());
    QCOMPARE(k.m.Ch_noreply, Model().Ch_noreply);
}

QTEST_MAIN(tst_Commands)
#include "tst_commands.moc"
