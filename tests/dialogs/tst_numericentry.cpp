// Numeric entry dialogs: keypad and keyboard entry, range checks with their messages,
// what OK stores and posts, and that OK keeps to the target the window was opened for.
#include "DialogTestKit.h"

#include "controls/chart/ChartFiles.h"
#include "controls/chart/Varkel_ChartCtl.h"
#include "core/RangeRules.h"
#include "dialogs/Setting2_Disp.h"
#include "dialogs/Setting3_Disp.h"
#include "dialogs/Setting_Disp.h"
#include "resources/StringIds.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

namespace {

// Drives the numeric entry dialogs as an operator would and checks the model afterwards. An
// opener's work is imitated by putting a channel and item into the model, calling SetRange_disp()
// and handing its result to prepare(). play() then turns a short key string into clicks and key
// presses, and the test compares the texts, messages, beeps, stored value and posted write. The
// chart limit dialog is covered twice, once with callbacks standing in for the chart and once with
// a real chart control. Each test builds its own DialogTestKit, so no model state passes from one
// to the next.
constexpr int Ch = 3;

// Plays a sequence on a numeric entry dialog:
//   '0'..'9' keypad button, 's' "+/-", 'c' "CE", 'o' "OK",
//   'k' then a character: that character typed on the keyboard into the entry box,
//   'E' Enter, 'B' Backspace, 'X' Escape (keyboard, entry box).
void play(NumericEntryDialog *d, const QString &seq)
{
    // Each character is one action, except that 'k' also consumes the character after it. "12k-k-"
    // is therefore six characters but four actions: 1, 2, minus, minus.
    for (int i = 0; i < seq.size(); ++i) {
        const QChar c = seq[i];
        if (c.isDigit())
            QTest::mouseClick(d->Ten_key[size_t(c.digitValue())], Qt::LeftButton);
        else if (c == QLatin1Char('s'))
            QTest::mouseClick(d->Command1, Qt::LeftButton);
        else if (c == QLatin1Char('c'))
            QTest::mouseClick(d->Command2, Qt::LeftButton);
        else if (c == QLatin1Char('o'))
            QTest::mouseClick(d->Command3, Qt::LeftButton);
        else if (c == QLatin1Char('k'))
            QTest::keyClick(d->Disp_setdata, seq[++i].toLatin1());
        else if (c == QLatin1Char('E'))
            QTest::keyClick(d->Disp_setdata, Qt::Key_Return);
        else if (c == QLatin1Char('B'))
            QTest::keyClick(d->Disp_setdata, Qt::Key_Backspace);
        else if (c == QLatin1Char('X'))
            QTest::keyClick(d->Disp_setdata, Qt::Key_Escape);
        else
            QFAIL("bad sequence");
    }
}

// Fills the items that decide a channel's ranges and number format: input type (54), decimal place
// (66) and the scaling limits, high (29) and low (30). Call it before SetRange_disp(), and before
// giving item 29 or 30 a test value of its own, because it overwrites both.
void setChannel(Model &m, int ch, int type, int dp, int p29, int p30)
{
    auto &P = m.Para_data[size_t(ch)];
    P[54] = qint16(type);
    P[66] = qint16(dp);
    P[29] = qint16(p29);
    P[30] = qint16(p30);
    P[12] = 30;
}

// The message ids these tests tell apart: 229 for a value or sign out of range, 559 for OK on an
// empty entry, 561 for a chart limit that is not on its side of the other one, 16 for a write that
// could not be queued. The expected lists in the data tables use the same numbers, in the order
// the messages appear.
const std::initializer_list<int> Known{229, 559, 561, 16};

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies the rows for the slot
// of the same name, which then runs once per row with a fresh model.
class TestNumericEntry : public QObject
{
    Q_OBJECT
private slots:
    // The language is fixed before the first test because several expectations are literal English
    // texts, such as the limit text "-200 to 2000".
    void initTestCase() { setLanguage(Language::English); }

    void captionsAndStartState();
    void entry_data();
    void entry();
    void setting3_data();
    void setting3();
    void yLimitOnTheChart();
    void okTargetsTheChannelAndItemItWasOpenedFor();
    void reopeningRetargets();
    void refusedPostKeepsValueAndWindow();
    void messagesCarryTheProgramTitle();
};

void TestNumericEntry::captionsAndStartState()
{
    // No prepare() call here: the fields must be empty from construction alone, before any opener
    // has supplied a value or range.
    DialogTestKit k;
    Setting_Disp d(k.m, *k.settings);
    QCOMPARE(d.windowTitle(), LoadResString(230));
    QCOMPARE(d.Label1->text(), LoadResString(231));
    QCOMPARE(d.Label2->text(), LoadResString(232));
    QVERIFY(d.Disp_setdata->text().isEmpty());
    QVERIFY(d.change_data->text().isEmpty());
    QVERIFY(d.Now_data->text().isEmpty());
    QVERIFY(d.Limit_data->text().isEmpty());
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then click one.
    // The entry box handles Enter itself, so OK must not answer the same key a second time.
    QVERIFY(!d.Command3->isDefault() && !d.Command3->autoDefault());
    // isHidden() reports the widget's own hide flag, so it is meaningful although the dialog has
    // not been shown yet.
    QVERIFY(d.change_data->isHidden());
    QCOMPARE(d.Disp_setdata->objectName(), QStringLiteral("Disp_setdata"));
    Setting4_Disp d4(k.m, *k.settings);
    QCOMPARE(d4.Disp_setdata->objectName(), QStringLiteral("Disp_setdata4"));
    QCOMPARE(d4.change_data->objectName(), QStringLiteral("change_data4"));
    // An accepted dialog may delete itself, which is why the tests that create one on the heap
    // hold it in a QPointer.
    QVERIFY(d.testAttribute(Qt::WA_DeleteOnClose));
}

// Each row is one session: which dialog, which item, how the channel is set up, the keys, and
// everything that should follow. "shown" is the entry text before the final OK click, "pressOk"
// asks for that click, and "value" counts only when "accepted" is true.
void TestNumericEntry::entry_data()
{
    QTest::addColumn<int>("dialog"); // 1 Setting_Disp, 4 Setting4_Disp, 2 Setting2_Disp
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("type"); // input type of the channel (item 54)
    QTest::addColumn<int>("dp");   // decimal place (item 66)
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown"); // entry box after the keys
    QTest::addColumn<bool>("pressOk");
    QTest::addColumn<QList<int>>("messages");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<bool>("reread");

    using L = QList<int>;
    // SV of a type 0 channel, scaling -200 to 1370: plain whole numbers.
    QTest::newRow("sv keypad") << 1 << 10 << 0 << 0 << "125"
                               << " 125" << true << L{} << true << 125 << 1 << false;
    // Leading zeros collapse. A number that is not negative keeps a blank where the minus sign
    // would stand, hence " 7".
    QTest::newRow("sv leading zeros") << 1 << 10 << 0 << 0 << "0007"
                                      << " 7" << true << L{} << true << 7 << 1 << false;
    // The ninth digit is dropped, leaving 12345678. That is still above 1370, so OK answers with
    // 229 and the window stays open.
    QTest::newRow("sv nine digits keep eight") << 1 << 10 << 0 << 0 << "123456789"
                                               << " 12345678" << true << L{229} << false << 0 << 0 << false;
    QTest::newRow("sv empty ok") << 1 << 10 << 0 << 0 << ""
                                 << "" << true << L{559} << false << 0 << 1 << false;
    // Enter takes the same path as OK, so the row needs no click: an empty entry gives 559 and one
    // beep either way.
    QTest::newRow("sv enter on empty") << 1 << 10 << 0 << 0 << "E"
                                       << "" << false << L{559} << false << 0 << 1 << false;
    QTest::newRow("sv enter takes entry") << 1 << 10 << 0 << 0 << "12E"
                                          << " 12" << false << L{} << true << 12 << 1 << false;
    // On a whole-number item a rejected letter leaves the entry empty, and OK then reports 559.
    // The scaled rows further down differ: there the same key brings up a zero that OK accepts.
    QTest::newRow("sv letter on empty stays empty") << 1 << 10 << 0 << 0 << "kA"
                                                    << "" << true << L{559} << false << 0 << 1 << false;
    QTest::newRow("sv sign after digits") << 1 << 10 << 0 << 0 << "12s"
                                          << "-12" << true << L{} << true << -12 << 1 << false;
    QTest::newRow("sv minus key") << 1 << 10 << 0 << 0 << "5k-"
                                  << "-5" << true << L{} << true << -5 << 1 << false;
    QTest::newRow("sv minus key twice") << 1 << 10 << 0 << 0 << "12k-k-"
                                        << " 12" << true << L{} << true << 12 << 1 << false;
    // Digits typed after the sign extend the magnitude: 12 becomes -12, and the 5 makes it -125.
    QTest::newRow("sv negative digits append") << 1 << 10 << 0 << 0 << "12s5"
                                               << "-125" << true << L{} << true << -125 << 1 << false;
    // The sign key on an empty entry produces a real zero rather than a lone minus, so OK stores 0
    // instead of reporting 559.
    QTest::newRow("sv sign on empty is zero") << 1 << 10 << 0 << 0 << "s"
                                              << " 0" << true << L{} << true << 0 << 1 << false;
    // Both ends of the range belong to it: -200 is accepted here and 1370 in the "sv highest" row.
    QTest::newRow("sv lowest") << 1 << 10 << 0 << 0 << "200s"
                               << "-200" << true << L{} << true << -200 << 1 << false;
    // The sign button checks the range at once. -201 is below -200, so 229 appears and the entry
    // is cleared; the OK that follows finds it empty and adds 559. The single beep comes with the
    // 559.
    QTest::newRow("sv sign below range") << 1 << 10 << 0 << 0 << "201s"
                                         << "" << true << L{229, 559} << false << 0 << 1 << false;
    // Digits are not checked while they are typed: 1371 stays on display and is refused only when
    // OK is pressed.
    QTest::newRow("sv above range") << 1 << 10 << 0 << 0 << "1371"
                                    << " 1371" << true << L{229} << false << 0 << 0 << false;
    QTest::newRow("sv highest") << 1 << 10 << 0 << 0 << "1370"
                                << " 1370" << true << L{} << true << 1370 << 1 << false;
    // A decimal point has no place in a whole-number entry and empties it, so OK reports 559.
    QTest::newRow("sv point clears") << 1 << 10 << 0 << 0 << "12k."
                                     << "" << true << L{559} << false << 0 << 1 << false;
    QTest::newRow("sv CE clears") << 1 << 10 << 0 << 0 << "12c"
                                  << "" << false << L{} << false << 0 << 0 << false;
    // Backspace empties the whole entry, just as CE does; it does not take off the last digit
    // only.
    QTest::newRow("sv backspace clears") << 1 << 10 << 0 << 0 << "12B"
                                         << "" << false << L{} << false << 0 << 0 << false;
    // With digits already present a stray letter changes nothing, and 1, 2 and 3 still join to
    // 123.
    QTest::newRow("sv keyboard digits, letter ignored") << 1 << 10 << 0 << 0 << "k1k2kXk3"
                                                        << " 123" << true << L{} << true << 123 << 1 << false;
    // Tenths type 1, scaling -199.9 to 500.0.
    QTest::newRow("tenths shown scaled") << 1 << 10 << 1 << 0 << "215"
                                         << "21.5" << true << L{} << true << 215 << 1 << false;
    // For a scaled item a rejected key on an empty entry shows zero in the item's format, and that
    // zero is a valid entry for OK.
    QTest::newRow("tenths letter shows zero") << 1 << 10 << 1 << 0 << "kA"
                                              << "0.0" << true << L{} << true << 0 << 1 << false;
    // Escape goes to the entry box as one more rejected key. It does not close the dialog, since
    // the OK after it still accepts 0.
    QTest::newRow("tenths escape shows zero") << 1 << 10 << 1 << 0 << "X"
                                              << "0.0" << true << L{} << true << 0 << 1 << false;
    // The display is scaled but the stored number is not: one digit 5 with a sign reads -0.5 and
    // is stored as -5.
    QTest::newRow("tenths negative") << 1 << 10 << 1 << 0 << "5s"
                                     << "-0.5" << true << L{} << true << -5 << 1 << false;
    // Linear type 32 with two decimals, scaling 0.00 to 50.00.
    QTest::newRow("linear two places") << 1 << 10 << 32 << 2 << "1234"
                                       << "12.34" << true << L{} << true << 1234 << 1 << false;
    QTest::newRow("linear empty shows zero") << 1 << 10 << 32 << 2 << "kA"
                                             << "0.00" << true << L{} << true << 0 << 1 << false;
    // The low limit here is 0, so the sign button turns 5 into a value below range and is refused
    // before OK is involved.
    QTest::newRow("linear sign below range") << 1 << 10 << 32 << 2 << "5s"
                                             << "" << false << L{229} << false << 0 << 0 << false;
    // 7 is not a usable decimal place, so the digits are shown as typed, without a point or a
    // leading blank, and 123 is still stored.
    QTest::newRow("linear damaged place shows raw") << 1 << 10 << 32 << 7 << "123"
                                                    << "123" << true << L{} << true << 123 << 1 << false;
    // The decimal place applies only to items measured in the channel's unit. Item 14 is not one
    // of them, so two decimals on the channel leave 12 as it is.
    QTest::newRow("linear non-unit item plain") << 1 << 14 << 32 << 2 << "12"
                                                << " 12" << true << L{} << true << 12 << 1 << false;
    // Integral time: 0 to 1000.
    QTest::newRow("sign refused at zero floor") << 1 << 14 << 0 << 0 << "5s"
                                                << "" << false << L{229} << false << 0 << 0 << false;
    // The keyboard minus does not check the range as the +/- button does. -5 therefore appears in
    // the entry, and the refusal comes from OK.
    QTest::newRow("minus key then ok refused") << 1 << 14 << 0 << 0 << "5k-"
                                               << "-5" << true << L{229} << false << 0 << 0 << false;
    // Scaling limits: re-read follows.
    QTest::newRow("scaling high rereads") << 1 << 29 << 2 << 0 << "500"
                                          << " 500" << true << L{} << true << 500 << 1 << true;
    QTest::newRow("bar graph scaling low") << 4 << 30 << 0 << 0 << "100s"
                                           << "-100" << true << L{} << true << -100 << 1 << true;
    QTest::newRow("bar graph refuses") << 4 << 29 << 0 << 0 << "1371"
                                       << " 1371" << true << L{229} << false << 0 << 0 << false;
    // All-channels data set: unscaled, sign range -1999..9999, no beep with 559.
    QTest::newRow("set stores") << 2 << 14 << 0 << 0 << "500"
                                << " 500" << true << L{} << true << 500 << 1 << false;
    // The same tenths type as above, but the all-channels dialog shows 55 rather than 5.5, since
    // the set belongs to no single channel's format.
    QTest::newRow("set tenths unscaled") << 2 << 13 << 1 << 0 << "55"
                                         << " 55" << true << L{} << true << 55 << 1 << false;
    // Two ranges are at work in this dialog. The sign button uses the wide -1999 to 9999 and lets
    // -5 through; OK then checks the item's own 0 to 1000 and refuses it.
    QTest::newRow("set sign wide") << 2 << 14 << 0 << 0 << "5s"
                                   << "-5" << true << L{229} << false << 0 << 0 << false;
    QTest::newRow("set sign limit") << 2 << 14 << 0 << 0 << "1999s"
                                    << "-1999" << false << L{} << false << 0 << 0 << false;
    QTest::newRow("set sign beyond") << 2 << 14 << 0 << 0 << "2000s"
                                     << "" << false << L{229} << false << 0 << 0 << false;
    // Unlike the channel dialogs, which beep once with 559, the all-channels dialog shows the
    // message silently.
    QTest::newRow("set empty no beep") << 2 << 14 << 0 << 0 << ""
                                       << "" << true << L{559} << false << 0 << 0 << false;
}

// Runs one row from opener to result. The dialog may finish during the keys (Enter) or at the OK
// click, so each later step first asks whether it is still there and unfinished.
void TestNumericEntry::entry()
{
    QFETCH(int, dialog);
    QFETCH(int, item);
    QFETCH(int, type);
    QFETCH(int, dp);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(bool, pressOk);
    QFETCH(QList<int>, messages);
    QFETCH(bool, accepted);
    QFETCH(int, value);
    QFETCH(int, beeps);
    QFETCH(bool, reread);

    DialogTestKit k;
    // The result can be null for a type without an entry, so both limits test the pointer first
    // and fall back to the linear 0 to 5000. Type 0 gives 1370 and -200.
    const SensorInfo *s = sensorInfo(type);
    // Scaling limits: the input range for sensors, 0 to 5000 for linear inputs.
    const int p29 = s && s->scale != SensorScale::Linear ? s->rawHigh : 5000;
    const int p30 = s && s->scale != SensorScale::Linear ? s->rawLow : 0;
    setChannel(k.m, Ch, type, dp, p29, p30);
    // 77 marks "untouched": no row expects it as a stored value. It is written after setChannel(),
    // which would otherwise replace it in the rows that edit item 29 or 30.
    k.m.Para_data[Ch][item] = 77;
    k.m.Batch_data[size_t(item)] = 77;
    const auto before = k.m.Para_data;

    // The opener.
    k.m.EditCh = Ch;
    // Channel and item must be in the model before SetRange_disp(), because the call itself
    // receives only the model and the text of the present value.
    k.m.Sel_item = item;
    const RangeResult r = SetRange_disp(k.m, QStringLiteral("now"));
    QPointer<NumericEntryDialog> d;
    if (dialog == 2) {
        auto *d2 = new Setting2_Disp(k.m);
        d2->prepare(r);
        d = d2;
    } else {
        auto *d1 = dialog == 4 ? new Setting4_Disp(k.m, *k.settings) : new Setting_Disp(k.m, *k.settings);
        d1->prepare(r);
        d = d1;
    }
    // The spy has to exist before the keys are played, since a row with Enter can finish the
    // dialog inside play().
    QSignalSpy finished(d.data(), &QDialog::finished);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.data()));
    QCOMPARE(d->Now_data->text(), QStringLiteral("now"));
    QCOMPARE(d->Limit_data->text(), r.Limit_data);

    play(d, keys);
    // Once the dialog has finished its entry text no longer counts, so a row accepted by Enter
    // does not have its "shown" text compared.
    if (d && finished.isEmpty())
        QCOMPARE(d->Disp_setdata->text(), shown);
    if (pressOk && d && finished.isEmpty())
        QTest::mouseClick(d->Command3, Qt::LeftButton);

    QCOMPARE(k.messageIds(Known), messages);
    QCOMPARE(k.beeps, beeps);
    QCOMPARE(finished.size(), accepted ? 1 : 0);
    QCOMPARE(k.m.ReRead_all, reread);
    // After a 229 the visible entry and the hidden change_data must both be empty. A value left in
    // only one of them could reach the next OK.
    if (accepted)
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
    else if (!messages.isEmpty() && messages.last() == 229)
        QVERIFY(d->Disp_setdata->text().isEmpty() && d->change_data->text().isEmpty());

    // The all-channels dialog writes to Batch_data alone: every channel's values must equal the
    // earlier copy and the communication state must stay at polling. The other dialogs store in
    // the channel and post one write with the same value.
    if (dialog == 2) {
        QCOMPARE(int(k.m.Batch_data[size_t(item)]), accepted ? value : 77);
        QCOMPARE(k.m.Para_data, before);
        QCOMPARE(k.m.Com_state, int(Com_poll)); // nothing is sent
    } else {
        QCOMPARE(int(k.m.Para_data[Ch][item]), accepted ? value : 77);
        if (accepted) {
            QCOMPARE(k.m.Com_state, int(Com_sendOne));
            QCOMPARE(k.m.Write_ch, Ch);
            QCOMPARE(k.m.Write_item, item);
            QCOMPARE(k.m.Write_code, k.m.Item_code[size_t(item)]);
            QCOMPARE(int(k.m.Write_value), value);
            QCOMPARE(k.m.Write_reread, reread);
        } else {
            QCOMPARE(k.m.Com_state, int(Com_poll));
        }
    }
    // Frees a dialog that is still open. If it has already deleted itself the QPointer is null,
    // and deleting null does nothing.
    delete d.data();
}

// Expectations for the two chart limits. "chartTexts" lists the assignments the chart receives:
// the new value on success, the last accepted one after a 561, and nothing when the entry never
// passed the range check.
void TestNumericEntry::setting3_data()
{
    QTest::addColumn<int>("edit"); // 0 high, 1 low
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QList<int>>("messages");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("chartTexts"); // what the chart's property received

    using L = QList<int>;
    using S = QStringList;
    // Chart limits as last accepted: low 0, high 400.
    QTest::newRow("high 2000") << 0 << "2000o" << L{} << true << 2000 << S{"2000"};
    // One above the fixed top of 2000. The 229 comes before the chart is involved, so its property
    // receives nothing.
    QTest::newRow("high 2001") << 0 << "2001o" << L{229} << false << 0 << S{};
    QTest::newRow("high 450 by enter") << 0 << "450E" << L{} << true << 450 << S{"450"};
    // 0 lies within -200 to 2000 but is not above the low limit 0. The limits must differ, so 561
    // follows and the chart is given its last accepted 400 again.
    QTest::newRow("high not above low") << 0 << "0o" << L{561} << false << 0 << S{"400"};
    QTest::newRow("high negative") << 0 << "50so" << L{561} << false << 0 << S{"400"};
    QTest::newRow("low -200") << 1 << "200so" << L{} << true << -200 << S{"-200"};
    // The sign button lets -201 through because it checks the wider sign range. The refusal comes
    // from OK, and so there is a single 229 and no 559.
    QTest::newRow("low -201") << 1 << "201so" << L{229} << false << 0 << S{};
    // The boundary case for the low limit: 400 equals the high limit and is refused, while 399 in
    // the next row is accepted.
    QTest::newRow("low not below high") << 1 << "400o" << L{561} << false << 0 << S{"0"};
    QTest::newRow("low 399") << 1 << "399o" << L{} << true << 399 << S{"399"};
    QTest::newRow("sign range wide") << 1 << "1999s" << L{} << false << 0 << S{};
    QTest::newRow("sign beyond") << 1 << "2000s" << L{229} << false << 0 << S{};
    QTest::newRow("empty") << 0 << "o" << L{559} << false << 0 << S{};
}

void TestNumericEntry::setting3()
{
    QFETCH(int, edit);
    QFETCH(QString, keys);
    QFETCH(QList<int>, messages);
    QFETCH(bool, accepted);
    QFETCH(int, value);
    QFETCH(QStringList, chartTexts);

    DialogTestKit k;
    chart::ChartFiles files(k.dir.path());
    QVERIFY(files.create(chart::Trace::Pv));
    QVERIFY(files.create(chart::Trace::Sv));
    // The limits are held twice in the model, as last accepted and as the chart's own values. Both
    // start equal to 0 and 400, so a refused entry must leave them there.
    k.m.YScaleHigh_last = 400;
    k.m.YScaleLow_last = 0;
    k.m.Chart_YScaleHigh = 400;
    k.m.Chart_YScaleLow = 0;
    k.m.YScale_edit = qint16(edit);

    auto *d = new Setting3_Disp(k.m, &files);
    QStringList received;
    // The chart takes an assigned limit as its last accepted one.
    d->setYScaleHigh = [&](const QString &t) {
        received << t;
        k.m.YScaleHigh_last = qint16(t.toInt());
    };
    d->setYScaleLow = [&](const QString &t) {
        received << t;
        k.m.YScaleLow_last = qint16(t.toInt());
    };
    d->prepare(QStringLiteral("400"));
    QCOMPARE(d->Limit_data->text(), QStringLiteral("-200 to 2000"));
    QSignalSpy finished(d, &QDialog::finished);
    QPointer<Setting3_Disp> guard(d);
    d->show();
    play(d, keys);

    QCOMPARE(k.messageIds(Known), messages);
    // Checks order and number as well as content: a limit assigned twice, or assigned after a
    // refusal at the range check, would fail here.
    QCOMPARE(received, chartTexts);
    QCOMPARE(finished.size(), accepted ? 1 : 0);
    QCOMPARE(k.beeps, accepted ? 1 : 0);
    // The edit flag selects the record: 0 for the high limit, 1 for the low one.
    const int rec = edit == 0 ? chart::Rec::YScaleHigh : chart::Rec::YScaleLow;
    const qint32 expected = accepted ? value : (edit == 0 ? 400 : 0);
    QCOMPARE(edit == 0 ? k.m.Chart_YScaleHigh : k.m.Chart_YScaleLow, expected);
    for (chart::Trace t : {chart::Trace::Pv, chart::Trace::Sv}) {
        const QByteArray b = files.readBytes(t);
        // The limit is written in place, so the file must keep its full length.
        QCOMPARE(b.size(), chart::FileBytes);
        // Records are numbered from 1 and take 4 bytes each, so record 3 would start at byte 8.
        // The value is read as little-endian whatever the machine.
        QCOMPARE(qFromLittleEndian<qint32>(b.constData() + (rec - 1) * 4), expected);
    }
    // Acceptance resets the edit flag to 0; a refusal leaves it, so the open window still edits
    // the same limit.
    QCOMPARE(int(k.m.YScale_edit), accepted ? 0 : edit);
    delete guard.data();
}

// Repeats the low limit case with the real chart control, which brings its own files through
// attachChart() instead of a constructor argument.
void TestNumericEntry::yLimitOnTheChart()
{
    DialogTestKit k;
    Varkel_ChartCtl chart(k.m, *k.settings);
    chart.setYScaleHigh(QStringLiteral("400"));
    chart.setYScaleLow(QStringLiteral("0"));
    for (chart::Trace t : {chart::Trace::Pv, chart::Trace::Sv})
        QVERIFY(chart.chartFiles().create(t));

    k.m.YScale_edit = 1;
    auto *d = new Setting3_Disp(k.m);
    QPointer<Setting3_Disp> guard(d);
    d->attachChart(&chart);
    d->prepare(chart.yScaleLow());
    d->show();
    play(d, QStringLiteral("450o")); // not below the high limit
    QCOMPARE(k.messageIds(Known), QList<int>{561});
    QCOMPARE(chart.yScaleLow(), QStringLiteral("0"));
    // Works only because the refusal emptied the entry: digits left from 450 would run together
    // with 100. The same window is used on, so 561 must not close it.
    play(d, QStringLiteral("100so"));
    QCOMPARE(chart.yScaleLow(), QStringLiteral("-100"));
    QCOMPARE(int(k.m.YScaleLow_last), -100);
    QCOMPARE(k.m.Chart_YScaleLow, -100);
    // Both trace files carry the limit and must agree with the model.
    for (chart::Trace t : {chart::Trace::Pv, chart::Trace::Sv}) {
        const QByteArray b = chart.chartFiles().readBytes(t);
        QCOMPARE(qFromLittleEndian<qint32>(b.constData() + (chart::Rec::YScaleLow - 1) * 4), -100);
    }
    QCOMPARE(int(k.m.YScale_edit), 0);
    delete guard.data();
}

// Lets the shared edit block change between typing and OK. The dialog must go by the target and
// range it received from prepare(), not by what the model names at the moment of the click.
void TestNumericEntry::okTargetsTheChannelAndItemItWasOpenedFor()
{
    DialogTestKit k;
    setChannel(k.m, 3, 0, 0, 1370, -200);
    setChannel(k.m, 7, 1, 0, 5000, -1999);
    k.m.EditCh = 3;
    k.m.Sel_item = 10;
    Setting_Disp d(k.m, *k.settings);
    d.prepare(SetRange_disp(k.m, QStringLiteral(" 25")));
    d.show();
    play(&d, QStringLiteral("1300"));

    // Meanwhile the operator uses another opener (the all-channels page, a bar graph ...):
    // the shared edit block now names channel 7, item 14, with that item's range.
    k.m.EditCh = 7;
    k.m.Sel_item = 14;
    SetRange_disp(k.m, QStringLiteral(" 5"));
    // Shows that the shared range really has changed. 1300 is above 1000, so an OK that read
    // Edit_max now would be refused.
    QCOMPARE(int(k.m.Edit_max), 1000);

    QTest::mouseClick(d.Command3, Qt::LeftButton);
    QVERIFY(k.msgs.texts.isEmpty()); // 1300 checked against SV's range, not item 14's
    QCOMPARE(int(k.m.Para_data[3][10]), 1300);
    QCOMPARE(int(k.m.Para_data[7][14]), 0);
    QCOMPARE(k.m.Write_ch, 3);
    QCOMPARE(k.m.Write_item, 10);
    QCOMPARE(int(k.m.Write_value), 1300);
    // The other windows' choice stays.
    QCOMPARE(k.m.EditCh, 7);
    QCOMPARE(k.m.Sel_item, 14);
}

// Calls prepare() a second time on a window that is open with digits typed. Target, range and
// texts must all move to the new channel, and the half-typed entry must go.
void TestNumericEntry::reopeningRetargets()
{
    DialogTestKit k;
    setChannel(k.m, 3, 0, 0, 1370, -200);
    setChannel(k.m, 5, 1, 0, 5000, -1999);
    k.m.EditCh = 3;
    k.m.Sel_item = 10;
    Setting_Disp d(k.m, *k.settings);
    d.prepare(SetRange_disp(k.m, QStringLiteral(" 25")));
    d.show();
    play(&d, QStringLiteral("12"));

    k.m.EditCh = 5;
    k.m.Sel_item = 10;
    const RangeResult r = SetRange_disp(k.m, QStringLiteral("30.0"));
    d.prepare(r);
    QCOMPARE(d.Now_data->text(), QStringLiteral("30.0"));
    QCOMPARE(d.Limit_data->text(), QStringLiteral("-199.9 to 500.0"));
    QVERIFY(d.Disp_setdata->text().isEmpty());
    QVERIFY(d.change_data->text().isEmpty());
    QCOMPARE(d.target().ch, 5);
    // Digits left over from channel 3 would have made this 12215. In tenths, 215 reads as 21.5.
    play(&d, QStringLiteral("215o"));
    QCOMPARE(int(k.m.Para_data[5][10]), 215);
    QCOMPARE(int(k.m.Para_data[3][10]), 0);
}

// Checks that value, re-read flag and window stay as they were when the write cannot be queued.
// Otherwise the model would show a value that was never sent.
void TestNumericEntry::refusedPostKeepsValueAndWindow()
{
    DialogTestKit k;
    setChannel(k.m, 3, 0, 0, 1370, -200);
    // The scheduler is busy and the queue behind it is full.
    k.m.Com_state = Com_sendAll;
    // With a send in progress, posts go to the waiting queue. Each of these must succeed, which
    // proves that the queue is exactly full when the dialog tries its own.
    for (size_t i = 0; i < Model::PendingCap; ++i) {
        ComRequest r;
        r.state = Com_sendAll;
        // Wraps the channel number so that it stays valid even if the queue holds more requests
        // than there are channels.
        r.ch = int(i % ChCount);
        QVERIFY(k.m.post(r));
    }
    k.m.Para_data[3][29] = 1000;
    k.m.EditCh = 3;
    k.m.Sel_item = 29;
    Setting_Disp d(k.m, *k.settings);
    d.prepare(SetRange_disp(k.m, QStringLiteral(" 1000")));
    QSignalSpy finished(&d, &QDialog::finished);
    d.show();
    // 500 is within the range, so only the full queue can stop it.
    play(&d, QStringLiteral("500o"));
    QCOMPARE(k.messageIds(Known), QList<int>{16});
    QCOMPARE(int(k.m.Para_data[3][29]), 1000);
    // A change to item 29 normally asks for a re-read, but not when its write was refused.
    QCOMPARE(k.m.ReRead_all, false);
    QVERIFY(finished.isEmpty());
    QVERIFY(d.isVisible());
}

void TestNumericEntry::messagesCarryTheProgramTitle()
{
    DialogTestKit k;
    Setting2_Disp d(k.m);
    d.show();
    // OK on an empty entry is the shortest way to a message; the dialog needs no prepare() for it.
    // Exactly one title is expected.
    play(&d, QStringLiteral("o"));
    QCOMPARE(k.msgs.titles, QStringList{LoadResString(str::ProgramName)});
}

QTEST_MAIN(TestNumericEntry)
#include "tst_numericentry.moc"
