/*
 * Pins down the rules of the key-value store that controls save their properties in. A write
 * passes the value together with its default, and an entry exists only while the two differ; a
 * read passes the default again and gets it back when there is no entry. Writer and reader must
 * therefore agree on the default, since the store does not remember it. Each test starts from an
 * empty store of its own.
 */
#include "platform/PropertyStore.h"

#include <QFont>
#include <QtTest>

using platform::PropertyStore;

class TestPropertyStore : public QObject
{
    Q_OBJECT
private slots:
    void absentKeyYieldsDefault_data();
    void absentKeyYieldsDefault();
    void valueEqualToDefaultIsNotKept_data();
    void valueEqualToDefaultIsNotKept();
    void writingTheDefaultDropsAStoredValue();
    void keysMatchExactly();
    void typedReadConverts();
    void typedReadOfUnconvertibleYieldsDefault();
};

void TestPropertyStore::absentKeyYieldsDefault_data()
{
    QTest::addColumn<QVariant>("def");
    QTest::newRow("float") << QVariant(100.f);
    QTest::newRow("int16") << QVariant::fromValue(qint16(-50));
    QTest::newRow("uint8") << QVariant::fromValue(quint8(10));
    QTest::newRow("text") << QVariant(QStringLiteral("x"));
    QTest::newRow("bool") << QVariant(false);
    QTest::newRow("font") << QVariant(QFont(QStringLiteral("Sans"), 9));
}

void TestPropertyStore::absentKeyYieldsDefault()
{
    QFETCH(QVariant, def);
    PropertyStore s;
    const QVariant got = s.read(QStringLiteral("Key"), def);
    QCOMPARE(got, def);
    // Checked separately because QVariant treats equal numbers of different types as equal, so the
    // comparison above would accept an int16 that came back as an int.
    QCOMPARE(got.metaType(), def.metaType());
}

void TestPropertyStore::valueEqualToDefaultIsNotKept_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("def");
    QTest::addColumn<bool>("kept");
    QTest::newRow("float equal") << QVariant(50.f) << QVariant(50.f) << false;
    QTest::newRow("float differs") << QVariant(50.5f) << QVariant(50.f) << true;
    // A default given in another numeric type still counts as equal.
    QTest::newRow("int16 vs int") << QVariant::fromValue(qint16(0)) << QVariant(0) << false;
    QTest::newRow("uint8 vs uint8") << QVariant::fromValue(quint8(1)) << QVariant::fromValue(quint8(1)) << false;
    QTest::newRow("text empty") << QVariant(QString()) << QVariant(QString()) << false;
    QTest::newRow("text differs") << QVariant(QStringLiteral("Ch01")) << QVariant(QString()) << true;
    QTest::newRow("bool") << QVariant(true) << QVariant(false) << true;
    QTest::newRow("font equal") << QVariant(QFont(QStringLiteral("Sans"), 9))
                                << QVariant(QFont(QStringLiteral("Sans"), 9)) << false;
    QTest::newRow("font differs") << QVariant(QFont(QStringLiteral("Sans"), 12))
                                  << QVariant(QFont(QStringLiteral("Sans"), 9)) << true;
}

void TestPropertyStore::valueEqualToDefaultIsNotKept()
{
    QFETCH(QVariant, value);
    QFETCH(QVariant, def);
    QFETCH(bool, kept);
    PropertyStore s;
    s.write(QStringLiteral("Key"), value, def);
    QCOMPARE(s.contains(QStringLiteral("Key")), kept);
    // For a row that is not kept, the result is the default handed to this read, not anything
    // remembered from the write.
    QCOMPARE(s.read(QStringLiteral("Key"), def), kept ? value : def);
}

void TestPropertyStore::writingTheDefaultDropsAStoredValue()
{
    PropertyStore s;
    s.write(QStringLiteral("Max"), 200.f, 100.f);
    QCOMPARE(s.size(), 1);
    s.write(QStringLiteral("Max"), 100.f, 100.f);
    // Writing 100 over 200 must remove the entry, not merely skip the write, or the old 200 would
    // come back on the next read.
    QCOMPARE(s.size(), 0);
    QCOMPARE(s.read<float>(QStringLiteral("Max"), 100.f), 100.f);
}

void TestPropertyStore::keysMatchExactly()
{
    PropertyStore s;
    s.write(QStringLiteral("NrPM"), 5, 0);
    QCOMPARE(s.read<int>(QStringLiteral("NrPM"), 0), 5);
    // The lower-case key finds nothing and yields its default 0, not the 5 stored above.
    QCOMPARE(s.read<int>(QStringLiteral("nrpm"), 0), 0);
    QCOMPARE(s.keys(), QStringList{QStringLiteral("NrPM")});
}

void TestPropertyStore::typedReadConverts()
{
    PropertyStore s;
    s.write(QStringLiteral("Value"), 12.5, 50.0); // stored as a double
    // 12.5 has an exact binary form, so going from double to float loses nothing and the
    // comparison can be exact.
    QCOMPARE(s.read<float>(QStringLiteral("Value"), 50.f), 12.5f);
    s.write(QStringLiteral("NrIntervals"), 20, 10);
    QCOMPARE(s.read<quint8>(QStringLiteral("NrIntervals"), quint8(10)), quint8(20));
}

void TestPropertyStore::typedReadOfUnconvertibleYieldsDefault()
{
    PropertyStore s;
    s.write(QStringLiteral("Font"), QStringLiteral("not a number"), QString());
    // A failed conversion to int would give 0 in Qt, so the default 7 shows that the store notices
    // the failure and falls back.
    QCOMPARE(s.read<int>(QStringLiteral("Font"), 7), 7);
}

QTEST_GUILESS_MAIN(TestPropertyStore)
#include "tst_propertystore.moc"
