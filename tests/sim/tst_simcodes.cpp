// The simulated controllers know the items by the protocol table's codes: each monitor
// item is read only, each setting and the alarm command can be written, the items the
// program keeps on the PC are unknown to them, and no other code is answered.
#include "sim/Controller.h"
#include "tests/support/ItemReference.h"

#include <QTest>

#include <set>

using namespace sim;

class tst_SimCodes : public QObject
{
    Q_OBJECT
private slots:
    void everyItemCode_data();
    void everyItemCode();
    void noOtherCode();
};

void tst_SimCodes::everyItemCode_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("cls");
    for (const itemref::Row &r : itemref::Rows)
        if (r.code)
            QTest::addRow("%d %s", r.item, r.code) << QByteArray(r.code) << int(r.cls);
}

void tst_SimCodes::everyItemCode()
{
    QFETCH(QByteArray, code);
    QFETCH(int, cls);
    Controller c(0, ControllerDefaults{});
    switch (cls) {
    case itemref::Monitor:
        QVERIFY(Controller::isKnownItem(code));
        QVERIFY(!Controller::isSettingItem(code));
        QVERIFY(c.read(code, 0).has_value());
        QVERIFY(!c.store(code, 1, 0));
        break;
    case itemref::Setting:
    case itemref::Command:
        QVERIFY(Controller::isKnownItem(code));
        QVERIFY(Controller::isSettingItem(code));
        QVERIFY(c.read(code, 0).has_value());
        QVERIFY(c.store(code, 1, 0));
        QCOMPARE(c.read(code, 0), std::optional<qint16>(1));
        break;
    default: // kept on the PC: never sent, so no controller has it
        QVERIFY(!Controller::isKnownItem(code));
        QVERIFY(!c.read(code, 0).has_value());
        break;
    }
}

// Every four-digit code but the items' and the start-up exchanges' "0000" is refused.
void tst_SimCodes::noOtherCode()
{
    std::set<QByteArray> known{"0000"};
    for (const itemref::Row &r : itemref::Rows)
        if (r.code && r.cls != itemref::PcSide)
            known.insert(r.code);
    QStringList wrong;
    for (int v = 0; v <= 0xFFFF; ++v) {
        const QByteArray code = QByteArray::number(v, 16).toUpper().rightJustified(4, '0');
        if (Controller::isKnownItem(code) != (known.count(code) == 1))
            wrong << QString::fromLatin1(code);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char(' '))));
}

QTEST_GUILESS_MAIN(tst_SimCodes)
#include "tst_simcodes.moc"
