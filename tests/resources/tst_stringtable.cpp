/*
 * Checks the built-in English and Japanese string tables, the lookup of texts by id, the choice of
 * language and the table parser. Tests of a whole table parse the built-in data directly, whatever
 * language is chosen; tests of the lookup go through LoadResString() and hasResString(), whose
 * answers follow setLanguage(). That choice outlives a single test, so init() puts English back
 * before each test and each data row. The environment test also changes process-wide variables,
 * which EnvGuard puts back.
 */
#include "resources/StringTable.h"
#include "resources/StringTableFile.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

QHash<int, QString> builtIn(const char *code, QStringList *errors = nullptr)
{
    return parseStringTable(builtInStringTableData(QString::fromLatin1(code)), errors);
}

// Restores the locale variables and the chosen language after a test changes them.
class EnvGuard
{
public:
    EnvGuard()
    {
        for (const char *n : names)
            saved.append(qgetenv(n));
        // qgetenv() gives an empty array both for an unset variable and for one set to nothing, so
        // presence is noted apart from the value.
        for (const char *n : names)
            present.append(qEnvironmentVariableIsSet(n));
        lang = currentLanguage();
    }
    // Runs on each way out of a test, also when a failed QCOMPARE returns early, so later rows
    // don't inherit the variables.
    ~EnvGuard()
    {
        // The three lists share one index: saved[i] and present[i] belong to names[i]. A name
        // added there needs this bound raised too.
        for (int i = 0; i < 3; ++i) {
            if (present[i])
                qputenv(names[i], saved[i]);
            else
                qunsetenv(names[i]);
        }
        setLanguage(lang);
    }

private:
    static constexpr const char *names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    QList<QByteArray> saved;
    QList<bool> present;
    Language lang;
};

} // namespace

class TestStringTable : public QObject
{
    Q_OBJECT

private slots:
    void init() { setLanguage(Language::English); }
    void cleanupTestCase() { setLanguage(Language::English); }

    void dataFilesWellFormed_data();
    void dataFilesWellFormed();
    void englishTexts_data();
    void englishTexts();
    void japaneseTexts_data();
    void japaneseTexts();
    void sameIdsInBothTables();
    void accessKeysKeptInJapanese();
    void unknownIdGivesPlaceholder_data();
    void unknownIdGivesPlaceholder();
    void languageFromEnvironment_data();
    void languageFromEnvironment();
    void parserRejectsBadLines_data();
    void parserRejectsBadLines();
};

void TestStringTable::dataFilesWellFormed_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("English") << QStringLiteral("en");
    QTest::newRow("Japanese") << QStringLiteral("ja");
}

void TestStringTable::dataFilesWellFormed()
{
    QFETCH(QString, code);
    const QByteArray raw = builtInStringTableData(code);
    QVERIFY2(!raw.isEmpty(), "table not built into the program");
    // The parser itself accepts CR LF line ends, so a stray CR has to be looked for in the raw
    // bytes.
    QVERIFY2(!raw.contains('\r'), "CR in the table file");
    QStringList errors;
    const auto table = parseStringTable(raw, &errors);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1String("; "))));
    QVERIFY(table.size() > 300);
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        QVERIFY2(!it.value().isEmpty(), qPrintable(QStringLiteral("empty text for id %1").arg(it.key())));
        // A trailing blank is allowed, since id 45, for one, ends in a blank. The tab check sees
        // the unescaped text, so a tab written as an escape counts too.
        QVERIFY2(!it.value().startsWith(u' ') && !it.value().contains(u'\t'),
                 qPrintable(QStringLiteral("stray blank or tab in id %1").arg(it.key())));
    }
}

void TestStringTable::englishTexts_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    // Texts are compared whole, blanks included: id 557 has one after its colon and id 558 has
    // none.
    const QList<QPair<int, const char *>> rows = {
        {1, "QTR-100 Monitoring software"},
        {2, "VARKEL MERIDOX CO., LTD."},
        {3, "File(&F)"},
        {17, "Do you want to close the program?"},
        {22, "The software will be shut down."},
        {45, "Alarm color will revert to default. Is this OK? "},
        {101, "Main setting value"},
        {115, "Heater burnout 2 alarm setting"},
        {156, "Decimal point place selection"},
        {227, "Unsettable: During auto-tuning"},
        {229, "Out of the setting range."},
        {233, "Setting item selection "},
        {269, "Aalarm HOLD [Used]"},
        {400, "Alarm 1 was turned on."},
        {401, "Alarm 1 was turned off."},
        {402, "Alarm 2 was turned on."},
        {403, "Alarm 2 was turned off."},
        {404, "Heater burnout alarm 1 was turned on."},
        {405, "Heater burnout alarm 1 was turned off."},
        {406, "Loop break alarm was turned on."},
        {407, "Loop break alarm was turned off."},
        {408, "PV is in overscale."},
        {409, "PV is now normal after overscale was released."},
        {410, "PV is in underscale."},
        {411, "PV is now normal after underscale is released."},
        {412, "Negative acknowledgement was returned from controller."},
        {413, "Checksum error occurred."},
        {414, "Cannot write in the file. Check if the alarm history file is open."},
        {415, "Alarm 3 was turned on."},
        {416, "Alarm 3 was turned off."},
        {417, "Alarm 4 was turned on."},
        {418, "Alarm 4 was turned off."},
        {419, "Heater burnout alarm 2 was turned on."},
        {420, "Heater burnout alarm 2 was turned off."},
        {421, "Actuator short circuit alarm 1 was turned on."},
        {422, "Actuator short circuit alarm 1 was turned off."},
        {423, "Actuator short circuit alarm 2 was turned on."},
        {424, "Actuator short circuit alarm 2 was turned off."},
        {451, "Communication error"},
        {452, "The controller is being operated with key. Setting value cannot be changed."},
        {453, "Data is being changed now."},
        {454, "Data is being read now."},
        {502, "The selected channel is not connected to the PC. Data cannot be transmitted. "},
        {503, "Setting value cannot be transmitted since AT is performing. Transmit the setting value after cancelling "
              "AT ."},
        {520, "Alarm history"},
        {521, "<Date         |<Time           |"},
        {522, "<Channel          |<Contents"},
        {554, "Continue to save data "},
        {557, "Date  : "},
        {558, "Time  :"},
        {559, "Check the input value."},
        {565, "PL-2"},
        {672, "Select a channel number for changing the recording color, then click this button."},
        {790, "1 h"},
    };
    for (const auto &[id, text] : rows)
        QTest::addRow("%d", id) << id << QString::fromUtf8(text);
}

void TestStringTable::englishTexts()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QVERIFY(hasResString(id));
    QCOMPARE(LoadResString(id), text);
}

void TestStringTable::japaneseTexts_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    // QString compares without folding widths, so half-width ﾁｬｰﾄ in id 20 and full-width チャート in
    // id 668 are different texts and must be typed as they stand in the table.
    const QList<QPair<int, const char *>> rows = {
        {1, "QTR-100モニタソフトウェア"},
        {2, "ヴァルケルメリドクス株式会社"},
        {16, "しばらくお待ちください"},
        {20, "ﾁｬｰﾄ 待機中"},
        {21, "ﾁｬｰﾄ 実行中"},
        {60, "データクリアを行います。よろしいですか？"},
        {565, "PL-Ⅱ"},
        {658, "X軸"},
        {659, "600ｻﾝﾌﾟﾙ"},
        {660, "9000ｻﾝﾌﾟﾙ"},
        {662, "秒"},
        {668, "チャートを実行する項目とチャンネルを選択します｡"},
        {672, "記録色を変更したいﾁｬﾝﾈﾙ番号を選択し、このボタンを押して下さい。"},
        {674, "等分"},
        {700, "分"},
    };
    for (const auto &[id, text] : rows)
        QTest::addRow("%d", id) << id << QString::fromUtf8(text);
}

void TestStringTable::japaneseTexts()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    // init() has chosen English before this row. The text must be fetched before the switch below,
    // as the lookup answers in the language chosen at the time.
    const QString english = LoadResString(id);
    setLanguage(Language::Japanese);
    QCOMPARE(currentLanguage(), Language::Japanese);
    QVERIFY(hasResString(id));
    QCOMPARE(LoadResString(id), text);
    // Shows that the answer didn't come from the English table. An id whose text is the same in
    // both languages would fail here, so it can't be a row of this test.
    QVERIFY(LoadResString(id) != english);
}

void TestStringTable::sameIdsInBothTables()
{
    const auto en = builtIn("en");
    const auto ja = builtIn("ja");
    for (auto it = en.cbegin(); it != en.cend(); ++it)
        QVERIFY2(ja.contains(it.key()), qPrintable(QStringLiteral("id %1 missing in Japanese").arg(it.key())));
    for (auto it = ja.cbegin(); it != ja.cend(); ++it)
        QVERIFY2(en.contains(it.key()), qPrintable(QStringLiteral("id %1 missing in English").arg(it.key())));

    // The alarm history and the status texts must never fall back to a placeholder in Japanese.
    setLanguage(Language::Japanese);
    for (int id : {17, 22, 227, 229, 451, 452, 453, 454, 559}) {
        // LoadResString() gives "#17" for a missing id 17, which isn't empty, so only
        // hasResString() can tell a placeholder; the next line covers an entry that exists with no
        // text.
        QVERIFY(hasResString(id));
        QVERIFY(!LoadResString(id).isEmpty());
    }
    for (int id = 400; id <= 424; ++id) {
        QVERIFY2(hasResString(id), qPrintable(QString::number(id)));
        QVERIFY(!LoadResString(id).isEmpty());
    }
}

void TestStringTable::accessKeysKeptInJapanese()
{
    // A menu caption keeps its access key in either language.
    const auto en = builtIn("en");
    const auto ja = builtIn("ja");
    // Matches only at the end of the text, so "File(&F)" gives "(&F)", and that whole piece has to
    // end the Japanese caption, with the same half-width brackets and letter.
    static const QRegularExpression key(QStringLiteral("\\(&[A-Z]\\)$"));
    int menus = 0;
    for (auto it = en.cbegin(); it != en.cend(); ++it) {
        const auto m = key.match(it.value());
        if (!m.hasMatch())
            continue;
        ++menus;
        QVERIFY2(ja.value(it.key()).endsWith(m.captured(0)),
                 qPrintable(QStringLiteral("id %1 lost its access key").arg(it.key())));
    }
    // An exact count, so the test can't pass by matching nothing; adding or removing an English
    // caption with a key means changing it.
    QCOMPARE(menus, 17);
}

void TestStringTable::unknownIdGivesPlaceholder_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<Language>("lang");
    QTest::newRow("never used, English") << 14 << Language::English;
    QTest::newRow("never used, Japanese") << 14 << Language::Japanese;
    QTest::newRow("large") << 99999 << Language::English;
    // The sign is kept in the placeholder: -1 gives "#-1".
    QTest::newRow("negative") << -1 << Language::Japanese;
}

void TestStringTable::unknownIdGivesPlaceholder()
{
    QFETCH(int, id);
    QFETCH(Language, lang);
    setLanguage(lang);
    QVERIFY(!hasResString(id));
    QCOMPARE(LoadResString(id), QStringLiteral("#%1").arg(id));
}

void TestStringTable::languageFromEnvironment_data()
{
    // The first variable that is set decides, in the order LC_ALL, LC_MESSAGES, LANG. A set
    // variable wins even with the value C: with LC_ALL=C and LANG=ja_JP.UTF-8 the answer is
    // English.
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcMessages");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<Language>("expected");
    // An empty text means the variable is not set.
    QTest::newRow("LANG Japanese") << ""
                                   << ""
                                   << "ja_JP.UTF-8" << Language::Japanese;
    QTest::newRow("LANG ja only") << ""
                                  << ""
                                  << "ja" << Language::Japanese;
    QTest::newRow("LANG C") << ""
                            << ""
                            << "C" << Language::English;
    QTest::newRow("LANG English") << ""
                                  << ""
                                  << "en_US.UTF-8" << Language::English;
    QTest::newRow("nothing set") << ""
                                 << ""
                                 << "" << Language::English;
    QTest::newRow("LC_ALL overrides LANG to English") << "C"
                                                      << ""
                                                      << "ja_JP.UTF-8" << Language::English;
    QTest::newRow("LC_ALL overrides LANG to Japanese") << "ja_JP.eucJP"
                                                       << ""
                                                       << "C" << Language::Japanese;
    QTest::newRow("LC_MESSAGES overrides LANG") << ""
                                                << "ja_JP.UTF-8"
                                                << "en_GB.UTF-8" << Language::Japanese;
    QTest::newRow("LC_ALL overrides LC_MESSAGES") << "en_US.UTF-8"
                                                  << "ja_JP.UTF-8"
                                                  << "ja_JP.UTF-8" << Language::English;
    // A test on the first letter alone would take jv for Japanese.
    QTest::newRow("Javanese is not Japanese") << ""
                                              << ""
                                              << "jv_ID.UTF-8" << Language::English;
}

void TestStringTable::languageFromEnvironment()
{
    QFETCH(QString, lcAll);
    QFETCH(QString, lcMessages);
    QFETCH(QString, lang);
    QFETCH(Language, expected);
    // Must stand before the first set(), or it would save the test's own values.
    EnvGuard guard;
    auto set = [](const char *name, const QString &value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    };
    set("LC_ALL", lcAll);
    set("LC_MESSAGES", lcMessages);
    set("LANG", lang);
    // The :: is needed because the test method of the same name hides the function inside the
    // class.
    QCOMPARE(::languageFromEnvironment(), expected);

    setLanguage(::languageFromEnvironment());
    QCOMPARE(LoadResString(451),
             expected == Language::Japanese ? QStringLiteral("通信エラー") : QStringLiteral("Communication error"));
}

void TestStringTable::parserRejectsBadLines_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("errors");
    // ids and texts are parallel lists: texts[i] belongs to ids[i]. errors counts the complaints,
    // which isn't always the number of lines dropped.
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("good lines") << QByteArray("# note\n\n1\tOne\n2\tTwo \n") << 0 << QList<int>{1, 2}
                                << QStringList{"One", "Two "};
    // Once the compiler has taken its share of the backslashes, the text reads A\nB\\C\tD; the
    // parser turns that into A, line feed, B, one backslash, C, tab, D.
    QTest::newRow("escapes") << QByteArray("5\tA\\nB\\\\C\\tD\n") << 0 << QList<int>{5} << QStringList{"A\nB\\C\tD"};
    QTest::newRow("CR LF line ends") << QByteArray("7\tSeven\r\n8\tEight\r\n") << 0 << QList<int>{7, 8}
                                     << QStringList{"Seven", "Eight"};
    QTest::newRow("empty text") << QByteArray("9\t\n") << 0 << QList<int>{9} << QStringList{""};
    QTest::newRow("no tab") << QByteArray("1 One\n2\tTwo\n") << 1 << QList<int>{2} << QStringList{"Two"};
    // An id is digits only: x, -3, +4 and the missing id each cost one error, four in all, and the
    // good line after them is still read. A plain toInt() would let -3 and +4 through.
    QTest::newRow("bad id") << QByteArray("x\tX\n-3\tMinus\n+4\tPlus\n\tNone\n5\tFive\n") << 4 << QList<int>{5}
                            << QStringList{"Five"};
    QTest::newRow("repeated id keeps first")
        << QByteArray("6\tFirst\n6\tSecond\n") << 1 << QList<int>{6} << QStringList{"First"};
    // The unknown \q and the lone backslash at the end of a line each drop their whole line.
    QTest::newRow("bad escape") << QByteArray("1\tA\\qB\n2\tEnds\\\n3\tOk\n") << 2 << QList<int>{3}
                                << QStringList{"Ok"};
    // Here the error doesn't drop the line: the bad byte becomes U+FFFD and the entry stays, so
    // one error goes with one id.
    QTest::newRow("invalid UTF-8") << QByteArray("1\tA\xff\n") << 1 << QList<int>{1} << QStringList{"A\uFFFD"};
}

void TestStringTable::parserRejectsBadLines()
{
    QFETCH(QByteArray, data);
    QFETCH(int, errors);
    QFETCH(QList<int>, ids);
    QFETCH(QStringList, texts);
    QStringList found;
    const auto table = parseStringTable(data, &found);
    QCOMPARE(found.size(), errors);
    // The sizes must be compared as well: value() gives an empty string for an id that isn't
    // there, so the row with the empty text would pass without this, and extra entries would go
    // unseen.
    QCOMPARE(table.size(), ids.size());
    for (int i = 0; i < ids.size(); ++i)
        QCOMPARE(table.value(ids[i]), texts[i]);
    // Without an error list the good lines still come through.
    QCOMPARE(parseStringTable(data).size(), ids.size());
}

QTEST_GUILESS_MAIN(TestStringTable)
#include "tst_stringtable.moc"
