// The owner of a dialog window: one window at most, created on first use, forgotten as
// soon as OK, Cancel or the close button has finished it.
#include "dialogs/DialogOwner.h"

#include <QPointer>
#include <QtTest>

namespace {
class Probe : public QDialog
{
public:
    Probe() { setAttribute(Qt::WA_DeleteOnClose); }
};
} // namespace

class TestDialogOwner : public QObject
{
    Q_OBJECT
private slots:
    void createdOnceOnFirstUse();
    void finishedWindowIsForgotten_data();
    void finishedWindowIsForgotten();
    void ownerTakesItsWindowAlong();
};

void TestDialogOwner::createdOnceOnFirstUse()
{
    int made = 0;
    DialogOwner<Probe> owner([&] {
        ++made;
        return new Probe;
    });
    QVERIFY(!owner.exists());
    QVERIFY(!owner.existing());
    Probe *p = owner.get();
    QCOMPARE(made, 1);
    QVERIFY(p->isHidden()); // the first touch does not show it
    QCOMPARE(owner.show(), p);
    QVERIFY(owner.isShown());
    // Opening it again while shown gives the same window.
    QCOMPARE(owner.show(), p);
    QCOMPARE(owner.get(), p);
    QCOMPARE(made, 1);
}

void TestDialogOwner::finishedWindowIsForgotten_data()
{
    QTest::addColumn<int>("how"); // 0 accept (OK), 1 reject (Cancel), 2 close button
    QTest::newRow("ok") << 0;
    QTest::newRow("cancel") << 1;
    QTest::newRow("close") << 2;
}

void TestDialogOwner::finishedWindowIsForgotten()
{
    QFETCH(int, how);
    int made = 0;
    DialogOwner<Probe> owner([&] {
        ++made;
        return new Probe;
    });
    QPointer<Probe> first = owner.show();
    if (how == 0)
        first->accept();
    else if (how == 1)
        first->reject();
    else
        first->close();
    // Forgotten at once, before Qt has deleted it.
    QVERIFY(!owner.exists());
    QVERIFY(first);
    Probe *second = owner.get();
    QVERIFY(second != first.data());
    QCOMPARE(made, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(!first);
    QCOMPARE(owner.existing(), second);
}

void TestDialogOwner::ownerTakesItsWindowAlong()
{
    QPointer<Probe> p;
    {
        DialogOwner<Probe> owner([] { return new Probe; });
        p = owner.show();
    }
    QVERIFY(!p);
}

QTEST_MAIN(TestDialogOwner)
#include "tst_dialogowner.moc"
