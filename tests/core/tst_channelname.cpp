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
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        platform::Settings s(dir.filePath(QStringLiteral("store.ini")));
        s.save(QStringLiteral("CHNAME05"), QStringLiteral("Dryer \"B\""));
        QCOMPARE(chname::stored(s, 4), QStringLiteral("Dryer \"B\""));
        QCOMPARE(chname::stored(s, 5), QStringLiteral("Ch06"));
        s.save(QStringLiteral("Chname06"), QString());
        QCOMPARE(chname::stored(s, 5), QString());
    }
};

QTEST_GUILESS_MAIN(TstChannelName)
#include "tst_channelname.moc"
