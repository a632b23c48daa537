/*
 * Checks how channel names are looked up, measured and fitted to a language's code page. Channels
 * count from 0 in the code but from 1 in keys and fallback names, padded to two digits, so channel
 * 8 has the key "Chname09" and the fallback "Ch09". The tests are independent, and only the lookup
 * test touches a settings file.
 */
#include "core/ChannelName.h"
#include "platform/Settings.h"

#include <QTemporaryDir>
#include <QTest>

class TstChannelName : public QObject
{
    Q_OBJECT
private slots:
    void keys_data()
    {
        QTest::addColumn<int>("ch");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("fallback");
        QTest::newRow("first") << 0 << "Chname01"
                               << "Ch01";
        QTest::newRow("ninth") << 8 << "Chname09"
                               << "Ch09";
        QTest::newRow("tenth") << 9 << "Chname10"
                               << "Ch10";
        QTest::newRow("last") << 94 << "Chname95"
                              << "Ch95";
    }
    void keys()
    {
        QFETCH(int, ch);
        QFETCH(QString, key);
        QFETCH(QString, fallback);
        QCOMPARE(chname::key(ch), key);
        QCOMPARE(chname::fallback(ch), fallback);
    }

    void stored()
    {
        // Declared before the settings object, so the directory outlives it and is removed last.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        platform::Settings s(dir.filePath(QStringLiteral("store.ini")));
        // Saved in capitals but looked up as "Chname05", so key case must not matter here; the
        // quotes must survive too.
        s.save(QStringLiteral("CHNAME05"), QStringLiteral("Dryer \"B\""));
        QCOMPARE(chname::stored(s, 4), QStringLiteral("Dryer \"B\""));
        QCOMPARE(chname::stored(s, 5), QStringLiteral("Ch06"));
        // An empty name that was saved is returned as it is; the fallback is only for a key that
        // is absent.
        s.save(QStringLiteral("Chname06"), QString());
        QCOMPARE(chname::stored(s, 5), QString());
    }
    void byteLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("japanese");
        QTest::addColumn<int>("western");

        QTest::newRow("ascii") << "Furnace A" << 9 << 9;
        QTest::newRow("kanji") << QString::fromUtf8("温度計") << 6 << 3;
        QTest::newRow("half-width katakana") << QString::fromUtf8("ｱｲｳ") << 3 << 3;
        // Three ASCII characters take one byte each and the kanji two in Japanese, 3 + 2 = 5; in
        // English the kanji counts as one, giving 4.
        QTest::newRow("mixed") << QString::fromUtf8("No1炉") << 5 << 4;
        QTest::newRow("latin accents") << QString::fromUtf8("Käse") << 5 << 4;
    }
    void byteLength()
    {
        QFETCH(QString, text);
        QFETCH(int, japanese);
        QFETCH(int, western);
        QCOMPARE(chname::ansiByteLength(text, Language::Japanese), japanese);
        QCOMPARE(chname::ansiByteLength(text, Language::English), western);
    }

    void codePageHoldsItsCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("japanese");

        const auto u = [](const char *utf8) { return QString::fromUtf8(utf8); };
        QTest::newRow("ascii") << u("Kiln 7 (A)") << u("Kiln 7 (A)") << u("Kiln 7 (A)");
        QTest::newRow("per mille") << u("‰") << u("‰") << u("‰");
        QTest::newRow("western only") << u("Œ € é ¥") << u("Œ € é ¥") << u("? ? ? ?");
        QTest::newRow("kanji, kana, full-width") << u("温度ｱＡⅧ") << u("?????") << u("温度ｱＡⅧ");
        QTest::newRow("in neither") << u("한ऋ\uE000") << u("???") << u("???");
        // The middle character takes two UTF-16 units in a QString but must become a single "?",
        // not one for each unit.
        QTest::newRow("beyond 16 bits") << u("A𠀋B") << u("A?B") << u("A?B");
    }
    // A name holds what the language's code page holds; a character it lacks shows as the
    // "?" the conversion to it makes.
    void codePageHoldsItsCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QString, english);
        QFETCH(QString, japanese);
        QCOMPARE(chname::toCodePage(text, Language::English), english);
        QCOMPARE(chname::toCodePage(text, Language::Japanese), japanese);
    }
};

QTEST_GUILESS_MAIN(TstChannelName)
#include "tst_channelname.moc"
