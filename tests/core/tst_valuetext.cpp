/*
 * Checks the functions that turn a model's stored 16-bit values into display text: single channel
 * items, the all-channels set, alarm names, units and input ranges. Most tests are pairs, where a
 * function ending in _data fills a table of rows and its partner fetches one row, writes the raw
 * value into the model and compares the text. Every row gets a fresh model, so stored values do
 * not carry over. The resource language is shared by the whole run and stays as it was last set,
 * so tests that change it end by going back to English, which the literal expected texts need.
 */
#include "core/Model.h"
#include "core/ValueText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QLocale>
#include <QTest>

#include <array>
#include <memory>

// Qt Test finds the private slots by name and runs them. Helpers such as setType stay outside that
// section so that they are not run as tests.
class TstValueText : public QObject
{
    Q_OBJECT
    std::unique_ptr<Model> m;

    // Sets the two parameters that decide how a channel's numbers are scaled: item 54 is the input
    // type, item 66 the decimal place. The decimal place matters only for linear input types; type
    // 1, for example, gives tenths whatever item 66 holds.
    void setType(int ch, int type, int dp = 0)
    {
        m->Para_data[ch][54] = qint16(type);
        m->Para_data[ch][66] = qint16(dp);
    }

private slots:
    // Runs once before all tests. The literal expected texts below are English, so this must come
    // before any of them is compared.
    void initTestCase() { setLanguage(Language::English); }
    // Runs before each row, not just before each test function, and replaces the previous model.
    // The _data functions run before it, so they must not use m.
    void init() { m = std::make_unique<Model>(); }

    // Raw value, decimal places and expected text. The decimal point is put in without rounding,
    // and zeros are kept: 10000 with three places gives "10.000".
    void patterns_data()
    {
        QTest::addColumn<int>("raw");
        QTest::addColumn<int>("dp");
        QTest::addColumn<QString>("text");
        QTest::newRow("dp0 1234") << 1234 << 0 << "1234";
        QTest::newRow("dp0 -5") << -5 << 0 << "-5";
        QTest::newRow("dp0 zero") << 0 << 0 << "0";
        QTest::newRow("dp1 1234") << 1234 << 1 << "123.4";
        // The whole part of -5 / 10 is 0, which has no sign of its own, so the minus must be
        // carried separately to get "-0.5" and not "0.5".
        QTest::newRow("dp1 -5") << -5 << 1 << "-0.5";
        QTest::newRow("dp1 zero") << 0 << 1 << "0.0";
        QTest::newRow("dp1 -10") << -10 << 1 << "-1.0";
        QTest::newRow("dp1 -1999") << -1999 << 1 << "-199.9";
        QTest::newRow("dp2 1234") << 1234 << 2 << "12.34";
        QTest::newRow("dp2 -5") << -5 << 2 << "-0.05";
        QTest::newRow("dp2 zero") << 0 << 2 << "0.00";
        QTest::newRow("dp3 1234") << 1234 << 3 << "1.234";
        QTest::newRow("dp3 -5") << -5 << 3 << "-0.005";
        // This row and the next are the two ends of the 16-bit range in which values are stored.
        // The lower end has no positive counterpart in 16 bits, so negating it must happen in a
        // wider type.
        QTest::newRow("dp3 -32768") << -32768 << 3 << "-32.768";
        QTest::newRow("dp3 32767") << 32767 << 3 << "32.767";
        QTest::newRow("dp3 10000") << 10000 << 3 << "10.000";
        // A damaged stored decimal place shows the raw value rather than nothing.
        QTest::newRow("dp4 unscaled") << 1234 << 4 << "1234";
        QTest::newRow("dp-1 unscaled") << -5 << -1 << "-5";
    }
    void patterns()
    {
        QFETCH(int, raw);
        QFETCH(int, dp);
        QFETCH(QString, text);
        QCOMPARE(dpPattern(raw, dp), text);
    }

    // A German locale writes a decimal comma. The text must still use a point, so 1234 with input
    // type 1 has to read "123.4".
    void decimalPointIgnoresLocale()
    {
        // A default-constructed QLocale is a copy of the current default, kept here to be put
        // back.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        m->Pv_data[0] = 1234;
        setType(0, 1);
        const QString t = DataToText(*m, 0, 0);
        // Restored before the comparison, because a failing QCOMPARE returns from the function at
        // once and would leave the German default in place for the tests that follow.
        QLocale::setDefault(saved);
        QCOMPARE(t, QStringLiteral("123.4"));
    }

    // plainInt gives bare digits without group separators. blankInt puts a space where the sign
    // would stand, so 1000 becomes " 1000" while -200 stays "-200"; zero counts as non-negative
    // and gets the space.
    void plainAndBlankIntegers()
    {
        QCOMPARE(plainInt(1370), QStringLiteral("1370"));
        QCOMPARE(plainInt(-5), QStringLiteral("-5"));
        QCOMPARE(blankInt(0), QStringLiteral(" 0"));
        QCOMPARE(blankInt(1000), QStringLiteral(" 1000"));
        QCOMPARE(blankInt(-200), QStringLiteral("-200"));
    }

    // Numeric items by input type: tenths types, linear types with their decimal place,
    // the other types.
    void numericItems_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("raw");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("dp");
        QTest::addColumn<QString>("text");
        QTest::newRow("PV type 0") << 0 << 1234 << 0 << 0 << "1234";
        QTest::newRow("PV type 1") << 0 << 1234 << 1 << 0 << "123.4";
        QTest::newRow("PV type 30 dp2") << 0 << 1234 << 30 << 2 << "12.34";
        QTest::newRow("PV type 30 dp3") << 0 << 1234 << 30 << 3 << "1.234";
        // Four decimal places is outside the 0 to 3 that can be shown, so the value falls back to
        // the unscaled "1234".
        QTest::newRow("PV type 30 dp4 mended") << 0 << 1234 << 30 << 4 << "1234";
        // Type 40 is not treated as linear, so the decimal place of 2 is ignored. Types outside
        // the known ones show the measured value as a whole number.
        QTest::newRow("PV type 40 is plain") << 0 << 1234 << 40 << 2 << "1234";
        QTest::newRow("PV type -1 is plain") << 0 << -12 << -1 << 0 << "-12";
        QTest::newRow("status word type 26") << 3 << 1 << 26 << 0 << "0.1";
        QTest::newRow("MV tenths") << 1 << 1000 << 0 << 0 << "100.0";
        // Items with fixed tenths ignore the input type: with linear type 30 and three places, -5
        // still reads "-0.5" and not "-0.005".
        QTest::newRow("MV2 negative") << 2 << -5 << 30 << 3 << "-0.5";
        QTest::newRow("CT zero") << 4 << 0 << 0 << 0 << "0.0";
        QTest::newRow("CT2") << 5 << 123 << 0 << 0 << "12.3";
        QTest::newRow("P-band fixed tenths type 0") << 12 << 30 << 0 << 0 << "3.0";
        QTest::newRow("P-band fixed tenths type 32") << 12 << 30 << 32 << 2 << "3.0";
        QTest::newRow("manual reset -5") << 18 << -5 << 0 << 0 << "-0.5";
        QTest::newRow("HB2 alarm") << 62 << 200 << 0 << 0 << "20.0";
        QTest::newRow("AT plain") << 11 << 1 << 1 << 0 << "1";
        QTest::newRow("integral plain") << 14 << 240 << 1 << 0 << "240";
        QTest::newRow("delay plain") << 48 << 9999 << 30 << 3 << "9999";
        QTest::newRow("out low limit -5") << 33 << -5 << 1 << 0 << "-5";
        // Corrections and hysteresis show tenths even for type 0, where the measured value itself
        // is whole. Only a linear input replaces this: 15 reads "1.5" for types 0, 1 and 40, but
        // "15" for type 30 with no decimal places.
        QTest::newRow("correction type 0") << 27 << 15 << 0 << 0 << "1.5";
        QTest::newRow("correction type 1") << 27 << 15 << 1 << 0 << "1.5";
        QTest::newRow("correction type 30 dp0") << 27 << 15 << 30 << 0 << "15";
        QTest::newRow("hysteresis type 35 dp2") << 44 << 15 << 35 << 2 << "0.15";
        QTest::newRow("correction type 40 tenths") << 28 << 15 << 40 << 0 << "1.5";
        QTest::newRow("SV type 11") << 10 << -1999 << 11 << 0 << "-199.9";
        QTest::newRow("SV type 2") << 10 << -200 << 2 << 0 << "-200";
        QTest::newRow("scale high type 33 dp1") << 29 << 1000 << 33 << 1 << "100.0";
        // On a channel this item reads as a number; only the all-channels set shows it as an
        // on/off text, as dataAndBatchDiffer checks.
        QTest::newRow("control output OFF item 49") << 49 << 1 << 0 << 0 << "1";
        QTest::newRow("AT bias type 16") << 56 << 500 << 16 << 0 << "50.0";
        QTest::newRow("alarm command") << 64 << 2 << 0 << 0 << "2";
    }
    void numericItems()
    {
        QFETCH(int, item);
        QFETCH(int, raw);
        QFETCH(int, type);
        QFETCH(int, dp);
        QFETCH(QString, text);
        // A channel other than 0, so that code which took the value or the input type from the
        // first channel would give a wrong text.
        const int ch = 17;
        setType(ch, type, dp);
        // Items 0 to 5 are read from arrays of their own, indexed by channel alone. The other
        // items in this table are parameters and go into Para_data under their item number.
        switch (item) {
        case 0:
            m->Pv_data[ch] = qint16(raw);
            break;
        case 1:
            m->Mv1_data[ch] = qint16(raw);
            break;
        case 2:
            m->Mv2_data[ch] = qint16(raw);
            break;
        case 3:
            m->Stat_data[ch] = qint16(raw);
            break;
        case 4:
            m->Ct1_data[ch] = qint16(raw);
            break;
        case 5:
            m->Ct2_data[ch] = qint16(raw);
            break;
        default:
            m->Para_data[ch][item] = qint16(raw);
            break;
        }
        QCOMPARE(DataToText(*m, item, ch), text);
    }

    // Every item shown as a number, by its rule: fixed tenths, whole numbers, tenths that a
    // linear input replaces by its decimal place, or the input's own scale. Each array
    // holds its own value, so an item that reads the wrong one shows it.
    void numberRuleOfEveryItem_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<char>("rule");
        const struct {
            char rule;
            QList<int> items;
        } rules[] = {
            {'T', {1, 2, 4, 5, 12, 13, 18, 23, 31, 62}},
            {'W', {11, 14, 15, 16, 17, 24, 32, 33, 36, 37, 45, 46, 47, 48, 57}},
            {'L', {27, 28, 34, 38, 41, 42, 43, 44}},
            {'I', {0, 3, 6, 7, 8, 9, 10, 19, 20, 21, 22, 25, 29, 30, 49, 56, 64}},
        };
        for (const auto &r : rules)
            for (int item : r.items)
                QTest::addRow("%d", item) << item << r.rule;
    }
    void numberRuleOfEveryItem()
    {
        QFETCH(int, item);
        QFETCH(char, rule);
        const int ch = 40;
        // Indexed by item number. The 0 at index 6 only fills the gap: item 6 has no array here
        // and is read from Para_data.
        const std::array<qint16, 9> monitor{1001, 1002, 1003, 1004, 1005, 1006, 0, 1007, 1008};
        m->Pv_data[ch] = monitor[0];
        m->Mv1_data[ch] = monitor[1];
        m->Mv2_data[ch] = monitor[2];
        m->Stat_data[ch] = monitor[3];
        m->Ct1_data[ch] = monitor[4];
        m->Ct2_data[ch] = monitor[5];
        m->Opt_data[ch] = monitor[7];
        m->Opt2_data[ch] = monitor[8];
        // Gives each parameter a value that names its item, so item 27 holds 2027. This also
        // overwrites the input type and decimal place, which is why setType has to come later, in
        // the loop.
        for (int k = 0; k < ItemCount; ++k)
            m->Para_data[ch][k] = qint16(2000 + k);
        // Items 0 to 8 except 6 must show the monitor value, not the parameter with the same
        // number. Item 0 is expected as 1001, and its Para_data entry of 2000 would show a wrong
        // source.
        const int raw = item <= 8 && item != 6 ? monitor[size_t(item)] : 2000 + item;
        const QString whole = QString::number(raw);
        const QString tenths = QStringLiteral("%1.%2").arg(raw / 10).arg(raw % 10);
        // The remainder is padded to two digits: 1001 gives "10.01", where an unpadded remainder
        // would give "10.1".
        const QString hundredths = QStringLiteral("%1.%2").arg(raw / 100).arg(raw % 100, 2, 10, QLatin1Char('0'));
        // Input types: 0 whole degrees, 1 tenths, 30 linear with two decimal places.
        const QString expected[3] = {
            rule == 'T' || rule == 'L' ? tenths : whole,
            rule == 'W' ? whole : tenths,
            rule == 'T'   ? tenths
            : rule == 'W' ? whole
                          : hundredths,
        };
        // These are in the same order as the expected texts. For item 27, holding 2027, the three
        // passes give "202.7", "202.7" and "20.27"; for item 0, holding 1001, they give "1001",
        // "100.1" and "10.01".
        const int types[3] = {0, 1, 30};
        for (int i = 0; i < 3; ++i) {
            setType(ch, types[i], 2);
            QCOMPARE(DataToText(*m, item, ch), expected[i]);
        }
    }

    // Items 7 and 8 are status bits written here in hexadecimal but shown in decimal: 0x120 is 288
    // and 0x10 is 16.
    void monitorItemsReadTheirArrays()
    {
        m->Pv_data[3] = 11;
        m->Para_data[3][0] = 99; // not the PV
        m->Opt_data[3] = 0x120;
        m->Opt2_data[3] = 0x10;
        QCOMPARE(DataToText(*m, 0, 3), QStringLiteral("11"));
        QCOMPARE(DataToText(*m, 7, 3), QStringLiteral("288"));
        QCOMPARE(DataToText(*m, 8, 3), QStringLiteral("16"));
    }

    // Spot checks with literal English texts, independent of the string ids that
    // choiceTextsOfEveryItem relies on.
    void selectionItems_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("raw");
        QTest::addColumn<QString>("text");
        QTest::newRow("26 0") << 26 << 0 << "Save";
        QTest::newRow("26 1") << 26 << 1 << "Save";
        QTest::newRow("26 2") << 26 << 2 << "Save";
        // Values 0 to 2 all mean saving and share one text; only 3 means no saving, and anything
        // outside 0 to 3 gives an empty text.
        QTest::newRow("26 3") << 26 << 3 << "No save";
        QTest::newRow("26 4") << 26 << 4 << "";
        QTest::newRow("26 -1") << 26 << -1 << "";
        QTest::newRow("35 0") << 35 << 0 << "Air cooling";
        QTest::newRow("35 1") << 35 << 1 << "Oil cooling";
        QTest::newRow("35 2") << 35 << 2 << "Water cooling";
        QTest::newRow("35 3") << 35 << 3 << "";
        QTest::newRow("39 7") << 39 << 7 << "High limit alarm with standby";
        QTest::newRow("40 0") << 40 << 0 << "No alarm action";
        QTest::newRow("58 4") << 58 << 4 << "High/Low limit range alarm";
        QTest::newRow("59 10") << 59 << 10 << "";
        QTest::newRow("50 0") << 50 << 0 << "Control prohibited";
        // On a channel any value but 0 reads as allowed. The all-channels set is stricter and
        // shows nothing for 2.
        QTest::newRow("50 2") << 50 << 2 << "Control allowed";
        QTest::newRow("51 0") << 51 << 0 << "Energized";
        QTest::newRow("51 -1") << 51 << -1 << "Deenergized";
        QTest::newRow("52 0") << 52 << 0 << "Alarm HOLD [Not used]";
        QTest::newRow("61 1") << 61 << 1 << "Aalarm HOLD [Used]";
        QTest::newRow("55 0") << 55 << 0 << "Heating(reverse)";
        QTest::newRow("55 1") << 55 << 1 << "Cooling(direct)";
        QTest::newRow("63 0") << 63 << 0 << "Control output off";
        QTest::newRow("63 5") << 63 << 5 << "Control output on";
        QTest::newRow("66 0") << 66 << 0 << "XXXX";
        QTest::newRow("66 1") << 66 << 1 << "XXX. X";
        QTest::newRow("66 2") << 66 << 2 << "XX. XX";
        QTest::newRow("66 3") << 66 << 3 << "X. XXX";
        QTest::newRow("66 4") << 66 << 4 << "";
    }
    void selectionItems()
    {
        QFETCH(int, item);
        QFETCH(int, raw);
        QFETCH(QString, text);
        m->Para_data[5][item] = qint16(raw);
        QCOMPARE(DataToText(*m, item, 5), text);
    }

    // Every value of every choice item, on a channel and in the all-channels set, in both
    // languages. Texts by value from 0; past them a value reads as nothing ('b'), as the
    // second text whatever it is ('s'), or so on a channel and as nothing in the set ('c').
    // The control output reads as a choice in the set only.
    void choiceTextsOfEveryItem_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("item");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<char>("rest");
        QTest::addColumn<bool>("onChannel");
        // Indexed by alarm type code 0 to 9, so the order matters. Items 39, 40, 58 and 59 share
        // the list.
        const QList<int> alarmTypes{str::NoAlarmAction,      str::HighAlarm,        str::LowAlarm,
                                    str::HighLowAlarm,       str::RangeAlarm,       str::ProcessHighAlarm,
                                    str::ProcessLowAlarm,    str::HighAlarmStandby, str::LowAlarmStandby,
                                    str::HighLowAlarmStandby};
        const QList<int> holds{str::AlarmHoldUnused, str::AlarmHoldUsed};
        const struct {
            int item;
            QList<int> ids;
            char rest;
            bool onChannel;
        } items[] = {
            {26, {str::MemorySave, str::MemorySave, str::MemorySave, str::MemoryNoSave}, 'b', true},
            {35, {str::AirCooling, str::OilCooling, str::WaterCooling}, 'b', true},
            {39, alarmTypes, 'b', true},
            {40, alarmTypes, 'b', true},
            {58, alarmTypes, 'b', true},
            {59, alarmTypes, 'b', true},
            {49, {str::ControlOutputOff, str::ControlOutputOn}, 'b', false},
            {50, {str::ControlProhibited, str::ControlAllowed}, 'c', true},
            {51, {str::Energized, str::Deenergized}, 's', true},
            {52, holds, 's', true},
            {53, holds, 's', true},
            {60, holds, 's', true},
            {61, holds, 's', true},
            {55, {str::Heating, str::Cooling}, 's', true},
            {63, {str::AbnormalOutputOff, str::AbnormalOutputOn}, 'c', true},
        };
        // The texts are loaded while their language is active and stored in the row as finished
        // strings, so switching the language afterwards does not change them.
        for (Language lang : {Language::English, Language::Japanese}) {
            setLanguage(lang);
            const char *l = lang == Language::English ? "en" : "ja";
            for (const auto &i : items) {
                QStringList texts;
                for (int id : i.ids)
                    texts << LoadResString(id);
                QTest::addRow("%s %d", l, i.item) << int(lang) << i.item << texts << i.rest << i.onChannel;
            }
            // The decimal place patterns are not resource strings, so they are written out and
            // expected to be the same in both languages.
            QTest::addRow("%s 66", l) << int(lang) << 66 << QStringList{"XXXX", "XXX. X", "XX. XX", "X. XXX"} << 'b'
                                      << true;
        }
        // The language must be English again before the rows of this and later tests run.
        setLanguage(Language::English);
    }
    void choiceTextsOfEveryItem()
    {
        QFETCH(int, language);
        QFETCH(int, item);
        QFETCH(QStringList, texts);
        QFETCH(char, rest);
        QFETCH(bool, onChannel);
        setLanguage(Language(language));
        setType(0, 1);
        // Starts below 0 and ends past the longest list, whose last index is 9, so each item is
        // tested on both sides of its valid values.
        for (int v = -3; v <= 12; ++v) {
            // The text a channel shows outside the list. For item 51 and value -1 this is the
            // second text, "Deenergized" in English; for an item marked 'b' it is empty.
            const QString past = rest == 'b' || v == 0 ? QString() : texts.value(1);
            const QString channelText = v >= 0 && v < texts.size() ? texts[v] : past;
            // The set uses the second text outside the list only for 's'. Item 50 with value 2
            // therefore reads as allowed on the channel but as nothing in the set.
            const QString setText = v >= 0 && v < texts.size() ? texts[v] : rest == 's' ? past : QString();
            m->Para_data[0][size_t(item)] = qint16(v);
            m->Batch_data[size_t(item)] = qint16(v);
            // Item 49 is skipped on the channel because it is a scaled number there: with input
            // type 1, a value of 1 would read "0.1".
            if (onChannel)
                QCOMPARE(DataToText(*m, item, 0), channelText);
            QCOMPARE(BatchToText(*m, item), setText);
        }
        // choiceTexts lists each text once, in order of first appearance. Item 26 has four values
        // but only two texts, the saving one first.
        QStringList distinct;
        for (const QString &t : texts)
            if (!distinct.contains(t))
                distinct << t;
        QCOMPARE(choiceTexts(item), distinct);
        setLanguage(Language::English);
    }

    void alarmTypeNames_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        const char *names[] = {"No alarm action",
                               "High limit alarm",
                               "Low limit alarm",
                               "High/Low limits alarm",
                               "High/Low limit range alarm",
                               "Process high alarm",
                               "Process low alarm",
                               "High limit alarm with standby",
                               "Low limit alarm with standby",
                               "High/Low limits alarm with standby"};
        // The position in names is the alarm code, and the bound must match the ten entries. The
        // two rows after the loop check that codes just outside the range give an empty name.
        for (int i = 0; i < 10; ++i)
            QTest::addRow("%d", i) << i << QString::fromLatin1(names[i]);
        QTest::newRow("10") << 10 << QString();
        QTest::newRow("-1") << -1 << QString();
    }
    void alarmTypeNames()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(AlarmType_name(code), text);
    }

    // Item 65 is text, so it comes from Unit_str for a channel and from Batch_unit for the set,
    // not from the numeric arrays. A channel whose unit was never set gives an empty text.
    void unitTexts()
    {
        m->Unit_str[94] = QStringLiteral("kPa");
        QCOMPARE(DataToText(*m, 65, 94), QStringLiteral("kPa"));
        QCOMPARE(DataToText(*m, 65, 0), QString());
        m->Batch_unit = QStringLiteral("mm");
        QCOMPARE(BatchToText(*m, 65), QStringLiteral("mm"));
    }

    // Sensor inputs show their temperature scale, linear inputs (and a damaged type) the
    // channel's own unit.
    void channelUnits_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("textId"); // 0: the channel's unit text
        QTest::newRow("first deg.C") << 0 << int(str::DegC);
        QTest::newRow("last deg.C") << 14 << int(str::DegC);
        QTest::newRow("first deg.F") << 15 << int(str::DegF);
        QTest::newRow("last deg.F") << 29 << int(str::DegF);
        QTest::newRow("linear") << 30 << 0;
        QTest::newRow("negative") << -1 << 0;
    }
    void channelUnits()
    {
        QFETCH(int, type);
        QFETCH(int, textId);
        // The channel has a unit of its own in every row, so the sensor rows also prove that types
        // 0 to 29 ignore it.
        m->Unit_str[7] = QStringLiteral("kPa");
        m->Para_data[7][54] = qint16(type);
        QCOMPARE(channelUnitText(*m, 7), textId ? LoadResString(textId) : QStringLiteral("kPa"));
    }

    // The set belongs to no single channel, so its numbers have no input type to scale by and are
    // shown raw. Even item 54 shows its code, 12, where a channel would show the range text.
    void batchTexts_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("raw");
        QTest::addColumn<QString>("text");
        QTest::newRow("SV raw, never scaled") << 10 << 1234 << "1234";
        QTest::newRow("correction raw") << 27 << -15 << "-15";
        QTest::newRow("input type as code") << 54 << 12 << "12";
        QTest::newRow("P-band raw") << 12 << 30 << "30";
        QTest::newRow("49 0") << 49 << 0 << "Control output OFF";
        QTest::newRow("49 1") << 49 << 1 << "Control output ON";
        QTest::newRow("49 2") << 49 << 2 << "";
        QTest::newRow("50 1") << 50 << 1 << "Control allowed";
        QTest::newRow("50 2") << 50 << 2 << "";
        QTest::newRow("63 1") << 63 << 1 << "Control output on";
        QTest::newRow("63 -1") << 63 << -1 << "";
        QTest::newRow("26 3") << 26 << 3 << "No save";
        QTest::newRow("35 2") << 35 << 2 << "Water cooling";
        QTest::newRow("39 9") << 39 << 9 << "High/Low limits alarm with standby";
        QTest::newRow("51 1") << 51 << 1 << "Deenergized";
        QTest::newRow("60 0") << 60 << 0 << "Alarm HOLD [Not used]";
        QTest::newRow("55 3") << 55 << 3 << "Cooling(direct)";
        QTest::newRow("66 2") << 66 << 2 << "XX. XX";
    }
    void batchTexts()
    {
        QFETCH(int, item);
        QFETCH(int, raw);
        QFETCH(QString, text);
        m->Batch_data[item] = qint16(raw);
        m->Para_data[0][54] = 1; // the set is never scaled by any channel's type
        QCOMPARE(BatchToText(*m, item), text);
    }

    // The same stored value is put in both places to pin down the two differences: item 50 with a
    // value past its list, and item 49, which is a number on a channel and a choice in the set.
    void dataAndBatchDiffer()
    {
        m->Para_data[0][50] = 2;
        m->Batch_data[50] = 2;
        QCOMPARE(DataToText(*m, 50, 0), QStringLiteral("Control allowed"));
        QCOMPARE(BatchToText(*m, 50), QString());
        m->Para_data[0][49] = 1;
        m->Batch_data[49] = 1;
        QCOMPARE(DataToText(*m, 49, 0), QStringLiteral("1"));
        QCOMPARE(BatchToText(*m, 49), QStringLiteral("Control output ON"));
    }

    // Sensor types have a fixed range text. Linear types build theirs from items 29 (high limit)
    // and 30 (low limit), scaled by the decimal place.
    void makeRange_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("p29");
        QTest::addColumn<int>("p30");
        QTest::addColumn<int>("dp");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << 0 << 0 << 0 << "-200 to 1370 deg.C K";
        QTest::newRow("9 PL-2") << 9 << 0 << 0 << 0 << "0 to 1390 deg.C PL-2";
        QTest::newRow("16") << 16 << 0 << 0 << 0 << "-199.9 to 932.0 deg.F K";
        QTest::newRow("24 PL-2") << 24 << 0 << 0 << 0 << "0 to 2500 deg.F PL-2";
        QTest::newRow("29") << 29 << 0 << 0 << 0 << "-300 to 900 deg.F JPt100";
        // The low limit is printed first: high 1000 and low 0 with one decimal place give "0.0 to
        // 100.0".
        QTest::newRow("30 dp1") << 30 << 1000 << 0 << 1 << "0.0 to 100.0 DC 4 to 20mA";
        QTest::newRow("35 dp0 negative low") << 35 << 500 << -100 << 0 << "-100 to 500 DC 0 to 10V";
        // Type 35 in the row above is still a valid linear input, while 36 and -1 lie outside the
        // known types and give no range at all.
        QTest::newRow("36") << 36 << 0 << 0 << 0 << "";
        QTest::newRow("-1") << -1 << 0 << 0 << 0 << "";
    }
    void makeRange()
    {
        QFETCH(int, type);
        QFETCH(int, p29);
        QFETCH(int, p30);
        QFETCH(int, dp);
        QFETCH(QString, text);
        setType(2, type, dp);
        m->Para_data[2][29] = qint16(p29);
        m->Para_data[2][30] = qint16(p30);
        QCOMPARE(MakeRange(*m, 2), text);
        // Item 54 on a channel must show the same range text and not the type code.
        QCOMPARE(DataToText(*m, 54, 2), text);
    }

    void languages()
    {
        m->Para_data[0][35] = 1;
        m->Para_data[0][54] = 9;
        // The three texts are taken now and kept, because each call uses the language active at
        // that moment.
        setLanguage(Language::Japanese);
        const QString ja = DataToText(*m, 35, 0);
        const QString jaRange = MakeRange(*m, 0);
        const QString jaAlarm = AlarmType_name(0);
        // Both comparisons have to run before the switch back to English, since LoadResString also
        // follows the current language. The range is the limits, the unit text 215 and the sensor
        // text 565, joined by spaces.
        QCOMPARE(ja, LoadResString(218));
        QCOMPARE(jaRange, QStringLiteral("0 to 1390 ") + LoadResString(215) + QLatin1Char(' ') + LoadResString(565));
        setLanguage(Language::English);
        QVERIFY(!ja.isEmpty() && !ja.startsWith(QLatin1Char('#')));
        // Repeats the earlier call with the same stored value, so only the language can make the
        // texts differ.
        QVERIFY(ja != DataToText(*m, 35, 0));
        QVERIFY(jaAlarm != AlarmType_name(0));
        QCOMPARE(DataToText(*m, 35, 0), QStringLiteral("Oil cooling"));
    }

    // The boxes are sized by choiceTexts: every text a channel's value or the
    // all-channels set shows for a selection item is among them, and an item without
    // choices shows numbers (or the unit or the input range) only.
    void choiceTextsCoverEveryText_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << int(Language::English);
        QTest::newRow("Japanese") << int(Language::Japanese);
    }

    void choiceTextsCoverEveryText()
    {
        QFETCH(int, language);
        setLanguage(Language(language));
        setType(0, 1);
        // The loop also writes to item 54, the input type of this same channel, and leaves 15
        // there for the items after it. That does not disturb the check, since a number is skipped
        // however it is scaled.
        for (int item = 10; item <= 66; ++item) {
            const QStringList choices = choiceTexts(item);
            for (int v = -2; v <= 15; ++v) {
                m->Para_data[0][size_t(item)] = qint16(v);
                m->Batch_data[size_t(item)] = qint16(v);
                for (const QString &text : {DataToText(*m, item, 0), BatchToText(*m, item)}) {
                    bool number = false;
                    text.toDouble(&number);
                    if (text.isEmpty() || number || item == 54 || item == 65)
                        continue;
                    // The message names the item, value and text, because one row covers all items
                    // and the row name gives only the language.
                    QVERIFY2(
                        choices.contains(text),
                        qPrintable(
                            QStringLiteral("item %1 value %2: \"%3\" is not a choice").arg(item).arg(v).arg(text)));
                }
            }
        }
        QCOMPARE(choiceTexts(39).size(), 10);
        QVERIFY(choiceTexts(39).contains(LoadResString(207)));
        QCOMPARE(choiceTexts(66), (QStringList{"XXXX", "XXX. X", "XX. XX", "X. XXX"}));
        QCOMPARE(choiceTexts(10), QStringList());
        setLanguage(Language::English);
    }

    // Channels run from 0 to 94 and items from 0 to ItemCount - 1. One step outside either end
    // must give an empty text and not read past the arrays.
    void badIndicesGiveEmptyText()
    {
        QCOMPARE(DataToText(*m, 0, 95), QString());
        QCOMPARE(DataToText(*m, 0, -1), QString());
        QCOMPARE(DataToText(*m, ItemCount, 0), QString());
        QCOMPARE(DataToText(*m, -1, 0), QString());
        QCOMPARE(BatchToText(*m, ItemCount), QString());
        QCOMPARE(BatchToText(*m, -1), QString());
        QCOMPARE(MakeRange(*m, 95), QString());
    }

    // Zero_clip changes its argument in place and also returns the result, so both are compared:
    // -1 becomes 0, and 5 stays as it is.
    void zeroClip()
    {
        int x = -1;
        QCOMPARE(Zero_clip(x), 0);
        QCOMPARE(x, 0);
        x = 5;
        QCOMPARE(Zero_clip(x), 5);
        QCOMPARE(x, 5);
    }
};

// Builds a main function without a GUI application, so the tests run without a display. The moc
// output is included after it because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstValueText)
#include "tst_valuetext.moc"
