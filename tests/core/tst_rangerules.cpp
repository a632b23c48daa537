/*
 * Checks the limits within which a setting may be entered and the text that shows them. apply()
 * writes a Setup into one channel of a Model, SetRange_disp() derives the limits from it, and the
 * RangeResult tells where they came from: the item's own rule, the whole band, or the limits kept
 * from the previous call. The overload without a channel works on EditCh and Sel_item and updates
 * the Model's edit block, while a result from the other overloads can be put there with
 * applyRange(). Limits are raw integers; a decimal point appears only in the text.
 */
#include "core/ItemTable.h"
#include "core/Model.h"
#include "core/RangeRules.h"
#include "resources/StringTable.h"
#include "tests/support/ItemReference.h"

#include <QTest>

#include <memory>

// One channel's settings for a case: input type, scaling high/low, decimal place and any
// further items as "k=v" pairs.
struct Setup {
    // Raw values as they are stored: dp goes to item 66, and p29 and p30 to the items of the same
    // numbers.
    int type = 0, p29 = 0, p30 = 0, dp = 0;
    // Item index and value. apply() writes these after the named fields, so an entry for 54, 29,
    // 30 or 66 would replace the field's value.
    QList<QPair<int, int>> extra;
    // Option words of the channel, kept in Opt_data and Opt2_data and not among its items.
    int opt = 0, opt2 = 0;
};
Q_DECLARE_METATYPE(Setup)

static Setup su(int type, int p29, int p30, int dp = 0, QList<QPair<int, int>> extra = {}, int opt = 0, int opt2 = 0)
{
    return Setup{type, p29, p30, dp, std::move(extra), opt, opt2};
}

class TstRangeRules : public QObject
{
    Q_OBJECT
    std::unique_ptr<Model> m;
    // A channel other than 0, so a rule that read channel 0 by mistake would find the untouched
    // values of a new Model.
    static constexpr int Ch = 40;

    // Overwrites just the items named in the Setup. Other items keep their values, so calling it
    // twice on one Model adds the two up.
    void apply(const Setup &s)
    {
        auto &P = m->Para_data[Ch];
        P[54] = qint16(s.type);
        P[29] = qint16(s.p29);
        P[30] = qint16(s.p30);
        P[66] = qint16(s.dp);
        for (const auto &kv : s.extra)
            P[kv.first] = qint16(kv.second);
        m->Opt_data[Ch] = qint16(s.opt);
        m->Opt2_data[Ch] = qint16(s.opt2);
    }

private slots:
    // The expected texts contain the English word between the limits, so the language has to be
    // fixed before any row runs.
    void initTestCase() { setLanguage(Language::English); }
    void init() { m = std::make_unique<Model>(); }

    void sensorTable_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("tenths");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("low");
        QTest::newRow("0") << 0 << false << 1370 << -200;
        // For a type marked true the raw limits are tenths: 5000 stands for 500.0 and -1999 for
        // -199.9.
        QTest::newRow("1") << 1 << true << 5000 << -1999;
        QTest::newRow("7") << 7 << true << 4000 << -1999;
        QTest::newRow("10") << 10 << false << 2315 << 0;
        QTest::newRow("11") << 11 << true << 8500 << -1999;
        QTest::newRow("12") << 12 << true << 5000 << -1999;
        QTest::newRow("14") << 14 << false << 500 << -200;
        QTest::newRow("15") << 15 << false << 2500 << -320;
        QTest::newRow("16") << 16 << true << 9320 << -1999;
        QTest::newRow("22") << 22 << true << 7500 << -1999;
        QTest::newRow("26") << 26 << true << 9999 << -1999;
        QTest::newRow("27") << 27 << true << 9000 << -1999;
        QTest::newRow("29") << 29 << false << 900 << -300;
    }
    void sensorTable()
    {
        QFETCH(int, type);
        QFETCH(bool, tenths);
        QFETCH(int, high);
        QFETCH(int, low);
        QCOMPARE(isTenthsType(type), tenths);
        QCOMPARE(Sensor_table[type].rawHigh, high);
        QCOMPARE(Sensor_table[type].rawLow, low);
        QVERIFY(!isLinearType(type));
    }

    void typeClasses()
    {
        int tenths = 0;
        // Runs past both ends of the type list, so types that do not exist must answer false as
        // well.
        for (int t = -5; t < 45; ++t)
            tenths += isTenthsType(t);
        // The rows marked true in sensorTable_data() are already eight, so this total rules out
        // any other tenths type. Adding one means changing this number and adding a row there.
        QCOMPARE(tenths, 8);
        QVERIFY(!isLinearType(29) && isLinearType(30) && isLinearType(35) && !isLinearType(36));
        // There is no entry outside 0 to 35, and the null pointer says so; callers have to test
        // for it before use.
        QVERIFY(sensorInfo(36) == nullptr && sensorInfo(-1) == nullptr);
        QCOMPARE(QString::fromLatin1(Sensor_table[34].rangeText), QStringLiteral("DC 1 to 5V"));
    }

    void ranges_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<bool>("dp");
        QTest::addColumn<QString>("text");

        // SV
        QTest::newRow("SV type 0") << 10 << su(0, 1370, -200) << -200 << 1370 << false << "-200 to  1370";
        QTest::newRow("SV type 1") << 10 << su(1, 5000, -1999) << -1999 << 5000 << true << "-199.9 to 500.0";
        // On a linear type the decimal place comes from item 66: with 2 places raw 5000 is shown
        // as 50.00. On tenths types such as 1 it is fixed at one place.
        QTest::newRow("SV type 32 dp2") << 10 << su(32, 5000, 0, 2) << 0 << 5000 << true << "0.00 to 50.00";
        QTest::newRow("SV type 32 dp0") << 10 << su(32, 5000, -100, 0) << -100 << 5000 << true << "-100 to 5000";
        // damaged decimal place: shown unscaled instead of keeping another item's text
        QTest::newRow("SV type 32 dp5") << 10 << su(32, 5000, 0, 5) << 0 << 5000 << true << "0 to 5000";
        // Type 40 is neither a sensor nor linear. The text still follows item 66, so 500 with one
        // place reads 50.0, yet the decimal flag stays false.
        QTest::newRow("SV type 40") << 10 << su(40, 500, 0, 1) << 0 << 500 << false << "0.0 to 50.0";
        // main proportional band
        QTest::newRow("P 16") << 12 << su(16, 0, 0) << 0 << 9999 << true << "0.0 to 999.9";
        // In this whole-unit format a number without a minus sign has a blank in the sign's place,
        // hence " 0 to  2000". Texts with a decimal point do not have it, so the blanks in these
        // rows matter.
        QTest::newRow("P 15") << 12 << su(15, 0, 0) << 0 << 2000 << false << " 0 to  2000";
        QTest::newRow("P 3") << 12 << su(3, 0, 0) << 0 << 1000 << false << " 0 to  1000";
        QTest::newRow("P 32") << 12 << su(32, 0, 0) << 0 << 1000 << true << "0.0 to 100.0";
        QTest::newRow("P 40") << 12 << su(40, 0, 0) << 0 << 2000 << false << " 0 to  2000";
        QTest::newRow("P -1") << 12 << su(-1, 0, 0) << 0 << 1000 << false << " 0 to  1000";
        QTest::newRow("cool P") << 13 << su(0, 0, 0) << 0 << 100 << true << "0.0 to 10.0";
        QTest::newRow("I") << 14 << su(1, 0, 0) << 0 << 1000 << false << " 0 to  1000";
        QTest::newRow("D") << 15 << su(0, 0, 0) << 0 << 300 << false << " 0 to  300";
        QTest::newRow("cycle") << 16 << su(0, 0, 0) << 1 << 120 << false << " 1 to  120";
        QTest::newRow("cool cycle") << 17 << su(0, 0, 0) << 1 << 120 << false << " 1 to  120";
        // manual reset
        QTest::newRow("MR type 0") << 18 << su(0, 1370, -200, 0, {{12, 30}}) << -471 << 471 << true << "-47.1 to 47.1";
        // The span is 5000 + 1999 = 6999 raw, or 699.9. A band of 100 raw is 10.0 percent on this
        // tenths type, so the limit is 69.99, shown in tenths as 70.0 after rounding.
        QTest::newRow("MR type 1") << 18 << su(1, 5000, -1999, 0, {{12, 100}}) << -700 << 700 << true
                                   << "-70.0 to 70.0";
        // The span of 11998 times 1000 over 100 would be 119980, so both ends are cut to the band
        // of -1999 to 9999.
        QTest::newRow("MR clipped") << 18 << su(0, 9999, -1999, 0, {{12, 1000}}) << -1999 << 9999 << true
                                    << "-199.9 to 999.9";
        // 5 times 50 over 100 is 2.5, which has to become 2. Rounding half away from zero would
        // give 3.
        QTest::newRow("MR half to even") << 18 << su(0, 5, 0, 0, {{12, 50}}) << -2 << 2 << true << "-0.2 to 0.2";
        // reversed scaling and a negative band: the mirrored ends stay within the band
        QTest::newRow("MR reversed huge")
            << 18 << su(0, -32768, 32767, 0, {{12, 32767}}) << 9999 << -1999 << true << "999.9 to -199.9";
        // The span of 1570 times -100 over 100 is -1570, and mirroring it swaps the signs: the
        // lower limit becomes 1570 and the upper -1570. The limits are not sorted.
        QTest::newRow("MR negative band")
            << 18 << su(0, 1370, -200, 0, {{12, -100}}) << 1570 << -1570 << true << "157.0 to -157.0";
        // alarm values
        QTest::newRow("A1 type 3") << 19 << su(0, 1370, -200, 0, {{39, 3}}) << 0 << 1570 << false << " 0 to  1570";
        // Alarm type 1 takes the span on both sides of zero: 1370 + 200 = 1570. Types 0, 5, 6 and
        // 12 below use the scaling limits themselves.
        QTest::newRow("A1 type 1") << 19 << su(0, 1370, -200, 0, {{39, 1}}) << -1570 << 1570 << false
                                   << "-1570 to  1570";
        QTest::newRow("A1 type 0") << 19 << su(0, 1370, -200, 0, {{39, 0}}) << -200 << 1370 << false << "-200 to  1370";
        QTest::newRow("A1 type 5") << 19 << su(0, 1370, -200, 0, {{39, 5}}) << -200 << 1370 << false << "-200 to  1370";
        QTest::newRow("A1 type 6") << 19 << su(0, 1370, -200, 0, {{39, 6}}) << -200 << 1370 << false << "-200 to  1370";
        QTest::newRow("A1 type 12") << 19 << su(0, 1370, -200, 0, {{39, 12}}) << -200 << 1370 << false
                                    << "-200 to  1370";
        // Type 8 also mirrors the span, here 9999 + 1999 = 11998, which no longer fits. Each end
        // is cut on its own, so the result is not symmetrical.
        QTest::newRow("A2 type 8 clip") << 20 << su(26, 9999, -1999, 0, {{40, 8}}) << -1999 << 9999 << true
                                        << "-199.9 to 999.9";
        QTest::newRow("A3 type 9 linear") << 21 << su(30, 1000, 0, 1, {{58, 9}}) << 0 << 1000 << true << "0.0 to 100.0";
        QTest::newRow("A4 type 2") << 22 << su(0, 100, 0, 0, {{59, 2}}) << -100 << 100 << false << "-100 to  100";
        // Item 39 holds a type that would give -100 to 100, as in the row above. The result of 0
        // to 100 shows that alarm 4 reads its own type from item 59.
        QTest::newRow("A4 uses item 59") << 22 << su(0, 100, 0, 0, {{39, 2}, {59, 3}}) << 0 << 100 << false
                                         << " 0 to  100";
        // a negative span would mirror past 16 bits without the band clamp
        QTest::newRow("A1 reversed extreme")
            << 19 << su(0, -32768, 32767, 0, {{39, 1}}) << 9999 << -1999 << false << " 9999 to -1999";
        // With high below low the span is -200 and becomes the upper limit as it is, leaving the
        // range reversed.
        QTest::newRow("A1 reversed type 3")
            << 19 << su(0, -100, 100, 0, {{39, 3}}) << 0 << -200 << false << " 0 to -200";
        // heater burnout
        QTest::newRow("HB1 20A") << 23 << su(0, 0, 0, 0, {}, 0x80) << 0 << 200 << true << "0.0 to 20.0";
        QTest::newRow("HB1 100A") << 23 << su(0, 0, 0) << 0 << 1000 << true << "0.0 to 100.0";
        QTest::newRow("HB2 20A") << 62 << su(0, 0, 0, 0, {}, 0xA0) << 0 << 200 << true << "0.0 to 20.0";
        QTest::newRow("LBA time") << 24 << su(0, 0, 0) << 0 << 200 << false << " 0 to  200";
        QTest::newRow("LBA span type 0") << 25 << su(0, 0, 0) << 0 << 150 << false << " 0 to  150";
        QTest::newRow("LBA span type 7") << 25 << su(7, 0, 0) << 0 << 1500 << true << "0.0 to 150.0";
        // The raw limit of 1500 is the same as on a tenths type, but the places come from item 66,
        // so it reads 15.00 and not 150.0.
        QTest::newRow("LBA span type 31 dp2") << 25 << su(31, 0, 0, 2) << 0 << 1500 << true << "0.00 to 15.00";
        // Shown in tenths even though type 0 measures in whole units.
        QTest::newRow("correction") << 27 << su(0, 0, 0) << -1000 << 1000 << true << "-100.0 to 100.0";
        QTest::newRow("correction linear dp3") << 27 << su(33, 0, 0, 3) << -1000 << 1000 << true << "-1.000 to 1.000";
        QTest::newRow("dead band") << 28 << su(0, 0, 0) << -1000 << 1000 << true << "-100.0 to 100.0";
        // scaling limits
        QTest::newRow("scale high linear") << 29 << su(30, 500, 10) << 10 << 9999 << true << "10 to 9999";
        // The two scaling limits bound each other: the high one may not go below the stored low
        // one, here 10, and the low one in the next row may not go above the stored high one, here
        // 500.
        QTest::newRow("scale low linear") << 30 << su(30, 500, 10) << -1999 << 500 << true << "-1999 to 500";
        QTest::newRow("scale high type 2") << 29 << su(2, 500, 10) << 10 << 1000 << false << " 10 to  1000";
        QTest::newRow("scale low type 2") << 30 << su(2, 500, 10) << -200 << 500 << false << "-200 to  500";
        QTest::newRow("scale high type 40") << 29 << su(40, 500, 10) << 10 << 9999 << false << "10 to 9999";
        QTest::newRow("PV filter") << 31 << su(0, 0, 0) << 0 << 100 << true << "0.0 to 10.0";
        // output limits
        QTest::newRow("out high") << 32 << su(0, 0, 0, 0, {{33, 10}}) << 10 << 100 << false << " 10 to  100";
        // The bit 0x10 in the second option word raises the upper end from 100 to 105. The lower
        // end is the stored value of item 33, here -5.
        QTest::newRow("out high wide") << 32 << su(0, 0, 0, 0, {{33, -5}}, 0, 0x10) << -5 << 105 << false
                                       << "-5 to  105";
        // With 0x18 set the lower end moves from 0 to -5, while the upper end is item 32's value,
        // 90.
        QTest::newRow("out low wide") << 33 << su(0, 0, 0, 0, {{32, 90}}, 0, 0x18) << -5 << 90 << false << "-5 to  90";
        QTest::newRow("out low") << 33 << su(0, 0, 0, 0, {{32, 90}}) << 0 << 90 << false << " 0 to  90";
        QTest::newRow("hysteresis") << 34 << su(0, 0, 0) << 1 << 1000 << true << "0.1 to 100.0";
        // Stays at one decimal place although item 66 asks for two, unlike the items shown in
        // input units.
        QTest::newRow("alarm 4 hysteresis linear") << 44 << su(30, 0, 0, 2) << 1 << 1000 << true << "0.1 to 100.0";
        QTest::newRow("cool high") << 36 << su(0, 0, 0, 0, {{37, 20}}) << 20 << 100 << false << " 20 to  100";
        QTest::newRow("cool low") << 37 << su(0, 0, 0, 0, {{36, 80}}) << 0 << 80 << false << " 0 to  80";
        QTest::newRow("delay") << 47 << su(0, 0, 0) << 0 << 9999 << false << " 0 to  9999";
        // AT bias
        QTest::newRow("AT bias 1") << 56 << su(1, 0, 0) << 0 << 500 << true << "0.0 to 50.0";
        QTest::newRow("AT bias 0") << 56 << su(0, 0, 0) << 0 << 50 << false << " 0 to  50";
        QTest::newRow("AT bias 20") << 56 << su(20, 0, 0) << 0 << 100 << false << " 0 to  100";
        QTest::newRow("AT bias 16") << 56 << su(16, 0, 0) << 0 << 1000 << true << "0.0 to 100.0";
        // Both ends are 0, so on a linear input no other value can be entered.
        QTest::newRow("AT bias linear") << 56 << su(31, 0, 0) << 0 << 0 << false << " 0 to  0";
        QTest::newRow("ARW") << 57 << su(0, 0, 0) << 0 << 100 << false << " 0 to  100";
    }
    void ranges()
    {
        QFETCH(int, item);
        QFETCH(Setup, setup);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(bool, dp);
        QFETCH(QString, text);
        apply(setup);
        m->Edit_dp = !dp; // every call sets the flag afresh
        const RangeResult r = SetRange_disp(*m, Ch, item, QStringLiteral("now"));
        QVERIFY(r.valid);
        // Limits kept from an earlier call could match the numbers by chance, so the source is
        // checked too.
        QVERIFY(r.from == RangeFrom::Own);
        QCOMPARE(int(r.Edit_min), min);
        QCOMPARE(int(r.Edit_max), max);
        QCOMPARE(r.Edit_dp, dp);
        QCOMPARE(r.Limit_data, text);
        QCOMPARE(r.Now_data, QStringLiteral("now"));
    }

    // Selection items and the rest keep the limits of the last call; the flag is cleared.
    void itemsWithoutRule_data()
    {
        QTest::addColumn<int>("item");
        // The list ends with indices outside the item table; they too give a valid result that
        // keeps the old limits.
        for (int item : {0, 9, 11, 26, 35, 39, 40, 49, 54, 55, 58, 63, 64, 65, 66, ItemCount, -1})
            QTest::addRow("%d", item) << item;
    }
    void itemsWithoutRule()
    {
        QFETCH(int, item);
        apply(su(1, 5000, -1999));
        m->EditCh = Ch;
        m->Sel_item = 10;
        // Fills the edit block with SV limits of -1999 to 5000 and a set decimal flag, so that it
        // can be seen below what is kept and what is cleared.
        SetRange_disp(*m, QStringLiteral("x"));
        QCOMPARE(int(m->Edit_min), -1999);
        QVERIFY(m->Edit_dp);
        m->Sel_item = item;
        const RangeResult r = SetRange_disp(*m, QStringLiteral("y"));
        QVERIFY(r.valid);
        QVERIFY(r.from == RangeFrom::Kept);
        QCOMPARE(int(m->Edit_min), -1999);
        QCOMPARE(int(m->Edit_max), 5000);
        QVERIFY(!m->Edit_dp);
        // The limits are the ones kept from SV, but without the decimal flag they are written as
        // plain integers and no longer as -199.9 to 500.0.
        QCOMPARE(r.Limit_data, QStringLiteral("-1999 to  5000"));
    }

    // Every number setting has limits of its own on an input in whole units, one in tenths
    // and a linear one. The reference says which items are number settings: an item table
    // row that lacks its choice mark is named by tst_itemtable, not asked here for limits.
    void everyNumberSettingHasItsOwnLimits_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("type");
        // Taking the rows from the reference means that a number setting added there is tested
        // here at once, on all three types, and fails until it has a rule.
        for (const itemref::Row &r : itemref::Rows)
            if (r.kind == itemref::Kind::Number)
                for (int type : {0, 1, 32})
                    QTest::addRow("%d, type %d", r.item, type) << r.item << type;
    }
    void everyNumberSettingHasItsOwnLimits()
    {
        QFETCH(int, item);
        QFETCH(int, type);
        apply(su(type, 1000, -100, 1));
        const RangeResult r = SetRange_disp(*m, Ch, item, QString());
        QVERIFY(r.valid);
        // A valid result is not enough, since kept limits and the whole band are valid as well.
        QVERIFY2(r.from == RangeFrom::Own,
                 qPrintable(QStringLiteral("item %1 is a number setting without limits of its own "
                                           "(core/RangeRules.cpp)")
                                .arg(item)));
    }

    // A number setting without limits of its own (a new item's row before its limits are
    // written) is entered within the whole band, not within the limits of the item edited
    // before it; its decimal flag is its own too.
    void numberSettingWithoutLimitsGetsNoStaleRange_data()
    {
        QTest::addColumn<int>("like");   // the number setting whose row it copies
        QTest::addColumn<int>("before"); // the item edited before it
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("dp");
        QTest::addColumn<QString>("text");
        const QString whole = QStringLiteral("-1999 to  9999");
        QTest::newRow("after integral time") << 14 << 14 << su(0, 1370, -200) << false << whole;
        QTest::newRow("after PV filter, in tenths") << 14 << 31 << su(0, 1370, -200) << false << whole;
        QTest::newRow("after an alarm value") << 14 << 19 << su(0, 1370, -200, 0, {{39, 3}}) << false << whole;
        // The copied row is in input units, so the decimal flag and text follow the input: -1999
        // becomes -199.9 on a tenths type and -19.99 on the linear one with two places below.
        QTest::newRow("input units on a tenths input, after SV")
            << 10 << 10 << su(1, 5000, -1999) << true << QStringLiteral("-199.9 to 999.9");
        QTest::newRow("input units on a linear input, after scaling low")
            << 10 << 30 << su(32, 5000, 0, 2) << true << QStringLiteral("-19.99 to 99.99");
    }
    void numberSettingWithoutLimitsGetsNoStaleRange()
    {
        QFETCH(int, like);
        QFETCH(int, before);
        QFETCH(Setup, setup);
        QFETCH(bool, dp);
        QFETCH(QString, text);
        apply(setup);
        m->EditCh = Ch;
        m->Sel_item = before;
        // Leaves the limits of the earlier item in the edit block, the stale values that must not
        // come through.
        SetRange_disp(*m, QStringLiteral("x"));
        // A copy, so that changing the index below leaves the shared item table untouched for the
        // other tests.
        ItemInfo row = Item_table[size_t(like)];
        row.id = ItemCount; // an index the rules do not know
        const RangeResult r = SetRange_disp(*m, Ch, row, QStringLiteral("y"));
        QVERIFY(r.valid);
        QVERIFY(r.from == RangeFrom::Band);
        QCOMPARE(int(r.Edit_min), RangeLow);
        QCOMPARE(int(r.Edit_max), RangeHigh);
        QCOMPARE(r.Edit_dp, dp);
        QCOMPARE(r.Limit_data, text);
        // Moves the result into the edit block, where the limits of the earlier item still have to
        // be replaced.
        applyRange(*m, r);
        QCOMPARE(int(m->Edit_min), RangeLow);
        QCOMPARE(int(m->Edit_max), RangeHigh);
        QCOMPARE(m->Edit_dp, dp);
    }

    void applyWritesEditBlock()
    {
        apply(su(0, 1370, -200));
        m->EditCh = Ch;
        m->Sel_item = 14; // integral time
        // Set beforehand to show that the call clears it, as integral time is in whole units.
        m->Edit_dp = true;
        SetRange_disp(*m, QString());
        QCOMPARE(int(m->Edit_min), 0);
        QCOMPARE(int(m->Edit_max), 1000);
        QVERIFY(!m->Edit_dp);
    }

    void badChannelChangesNothing()
    {
        m->Edit_min = 3;
        m->Edit_max = 4;
        m->Edit_dp = true;
        // The nearest invalid index on either side of 0 to 94, and one far beyond.
        for (int ch : {-1, 95, 1000}) {
            m->EditCh = ch;
            m->Sel_item = 10;
            const RangeResult r = SetRange_disp(*m, QStringLiteral("t"));
            // The caller has to look at valid first: a refused call leaves the edit block as it
            // was, including its decimal flag.
            QVERIFY(!r.valid);
            QCOMPARE(int(m->Edit_min), 3);
            QCOMPARE(int(m->Edit_max), 4);
            QVERIFY(m->Edit_dp);
        }
    }

    // Whatever the stored settings, derived limits fit the edit block and the band.
    void derivedRangesStayInBand()
    {
        // Both ends of the 16-bit range, both ends of the band, and the values around zero where
        // signs change.
        const int extremes[] = {-32768, -1999, -1, 0, 1, 9999, 32767};
        for (int item : {18, 19, 20, 21, 22}) {
            for (int t : {0, 1, 30}) {
                for (int hi : extremes) {
                    for (int lo : extremes) {
                        // Stored as item 12, the band that scales the manual reset limits of item
                        // 18.
                        for (int x : extremes) {
                            // The four alarm types differ on purpose: 1 and 8 mirror the span, 3
                            // starts at zero and 0 takes the scaling limits directly.
                            Setup s = su(t, hi, lo, 0, {{12, x}, {39, 1}, {40, 3}, {58, 0}, {59, 8}});
                            apply(s);
                            const RangeResult r = SetRange_disp(*m, Ch, item, QString());
                            // Each end is tested by itself and not against the other, because
                            // reversed scaling gives a lower limit above the upper one, such as
                            // 9999 to -1999.
                            QVERIFY(r.Edit_min >= RangeLow && r.Edit_min <= RangeHigh);
                            QVERIFY2(r.Edit_max >= RangeLow && r.Edit_max <= RangeHigh,
                                     qPrintable(QStringLiteral("item %1 type %2 %3 %4 %5")
                                                    .arg(item)
                                                    .arg(t)
                                                    .arg(hi)
                                                    .arg(lo)
                                                    .arg(x)));
                        }
                    }
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TstRangeRules)
#include "tst_rangerules.moc"
