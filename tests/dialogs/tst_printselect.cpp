// Printer selection (the one modal dialog) and the version window.
#include "DialogTestKit.h"

#include "dialogs/SubDisp_About.h"
#include "dialogs/prnselect.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {
// The name at positions 0 and 2 is the same on purpose: it shows whether a result comes from the
// row chosen or from a search by name.
const QStringList kPrinters{QStringLiteral("Office Laser"), QStringLiteral("Plant-Floor"),
                            QStringLiteral("Office Laser"), QStringLiteral("PDF writer")};
} // namespace

class TestPrintSelect : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the other slots, so the dialogs and the LoadResString() calls they are
    // compared with use one language.
    void initTestCase() { setLanguage(Language::English); }
    void search_data();
    void search();
    void loadShowsListAndCurrentName_data();
    void loadShowsListAndCurrentName();
    void result_data();
    void result();
    void about();
    void versionText_data();
    void versionText();
};

void TestPrintSelect::search_data()
{
    QTest::addColumn<QStringList>("printers");
    QTest::addColumn<QString>("name");
    // Zero-based position in the list, or -1 when no entry equals the name.
    QTest::addColumn<int>("index");
    QTest::newRow("second") << kPrinters << "Plant-Floor" << 1;
    QTest::newRow("two of that name: the first") << kPrinters << "Office Laser" << 0;
    QTest::newRow("last") << kPrinters << "PDF writer" << 3;
    // This row and the next two pin down an exact comparison: other case, a trailing space or just
    // the start of a name finds nothing.
    QTest::newRow("letter case counts") << kPrinters << "plant-floor" << -1;
    QTest::newRow("no trimming") << kPrinters << "Plant-Floor " << -1;
    QTest::newRow("part of a name") << kPrinters << "Office" << -1;
    QTest::newRow("empty name") << kPrinters << "" << -1;
    QTest::newRow("no printer installed") << QStringList() << "Plant-Floor" << -1;
}

void TestPrintSelect::search()
{
    QFETCH(QStringList, printers);
    QFETCH(QString, name);
    QFETCH(int, index);
    QCOMPARE(prnselect::PrnSearch(printers, name), index);
}

void TestPrintSelect::loadShowsListAndCurrentName_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("index");
    QTest::newRow("current installed") << "PDF writer" << 3;
    QTest::newRow("current not installed") << "Gone" << -1;
}

void TestPrintSelect::loadShowsListAndCurrentName()
{
    QFETCH(QString, current);
    QFETCH(int, index);
    DialogTestKit kit;
    // 77 is no expected result, so the check below proves that the constructor itself stores the
    // position, even when it is -1.
    kit.m.Prn_Index = 77;
    prnselect d(kit.m, kPrinters, current);
    QVERIFY(d.isModal());
    QCOMPARE(d.windowTitle(), LoadResString(32));
    QCOMPARE(d.Label1->text(), LoadResString(35));
    QCOMPARE(d.prnOK->text(), QStringLiteral("OK"));
    QCOMPARE(d.prnCancel->text(), LoadResString(46));
    QCOMPARE(int(kit.m.Prn_Index), index);
    // An editable box can show a name that is not in the list, so "Gone" appears as the current
    // text while the index is -1.
    QVERIFY(d.prnName->isEditable());
    QCOMPARE(d.prnName->currentText(), current);
    QStringList listed;
    for (int i = 0; i < d.prnName->count(); ++i)
        listed << d.prnName->itemText(i);
    // The list is shown unchanged: the duplicate stays, and a current name that is not installed
    // is not added.
    QCOMPARE(listed, kPrinters);
}

void TestPrintSelect::result_data()
{
    // Steps are joined with '|' and played in order by result(). A row that only picks or types is
    // finished with OK.
    QTest::addColumn<QString>("action"); // "ok", "pick N", "type TEXT", "cancel", "close"
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("index");
    QTest::newRow("OK unchanged: the current printer again") << "ok"
                                                             << "Plant-Floor" << 1;
    QTest::newRow("picked from the list") << "pick 3"
                                          << "Plant-Floor" << 3;
    // OK looks the name up again instead of taking the row: row 2 is "Office Laser", whose first
    // position is 0.
    QTest::newRow("picked the second of equal names") << "pick 2"
                                                      << "Plant-Floor" << 0;
    QTest::newRow("typed exactly") << "type PDF writer"
                                   << "Plant-Floor" << 3;
    QTest::newRow("typed in other letter case") << "type pdf writer"
                                                << "Plant-Floor" << -1;
    QTest::newRow("typed unknown") << "type Nowhere"
                                   << "Plant-Floor" << -1;
    // Cancel has its own value, -2, so a caller can tell it from -1 for a name that was not found.
    QTest::newRow("cancel") << "cancel"
                            << "Plant-Floor" << -2;
    QTest::newRow("close box keeps the load's position") << "close"
                                                         << "Plant-Floor" << 1;
    QTest::newRow("close box, current not installed") << "close"
                                                      << "Gone" << -1;
    // Closing does not search for the typed text; the 3 stored for "PDF writer" at construction
    // stays.
    QTest::newRow("typed, then close box") << "type Nowhere|close"
                                           << "PDF writer" << 3;
}

void TestPrintSelect::result()
{
    QFETCH(QString, action);
    QFETCH(QString, current);
    QFETCH(int, index);
    DialogTestKit kit;
    prnselect d(kit.m, kPrinters, current);
    // Shown with show() rather than exec(), so the steps below can run without a nested event
    // loop.
    d.show();
    for (const QString &step : action.split(QLatin1Char('|'))) {
        if (step == QLatin1String("ok"))
            d.prnOK->click();
        else if (step.startsWith(QLatin1String("pick ")))
            d.prnName->setCurrentIndex(step.mid(5).toInt());
        else if (step.startsWith(QLatin1String("type "))) {
            // The field starts with the current printer's name, so it is emptied first; otherwise
            // the keys would add to that name.
            d.prnName->lineEdit()->clear();
            QTest::keyClicks(d.prnName->lineEdit(), step.mid(5));
        } else if (step == QLatin1String("cancel"))
            d.prnCancel->click();
        else if (step == QLatin1String("close"))
            d.close();
    }
    // The whole action string is searched, so a typed name in a new row must not contain these
    // words, or the closing OK click is left out.
    if (!action.contains(QLatin1String("ok")) && !action.contains(QLatin1String("cancel"))
        && !action.contains(QLatin1String("close")))
        d.prnOK->click();
    QCOMPARE(int(kit.m.Prn_Index), index);
    // OK, Cancel and the close box must each leave the dialog hidden.
    QVERIFY(!d.isVisible());
}

void TestPrintSelect::about()
{
    DialogTestKit kit;
    // QPointer turns null when the window is destroyed, so the end of the test can check for that
    // without touching a dead object.
    QPointer<SubDisp_About> d = new SubDisp_About;
    d->show();
    QCOMPARE(d->windowTitle(), LoadResString(256));
    QCOMPARE(d->Label1->text(), LoadResString(1));
    QCOMPARE(d->Label6->text(), QStringLiteral("KDV-QTR01M"));
    QCOMPARE(d->Label3->text(), QStringLiteral("Version"));
    QCOMPARE(d->Label4->text(), QStringLiteral("1.0.2"));
    QVERIFY(!d->Image1->pixmap().isNull());
    // Unlike the printer selection, this window does not block the rest of the program.
    QVERIFY(!d->isModal());
    d->Command1->click();
    QCOMPARE(kit.beeps, 1);
    // The deletion may wait for the event loop, so the check is repeated while events are
    // processed, until the pointer is null or the time runs out.
    QTRY_VERIFY(!d); // OK destroys it
}

void TestPrintSelect::versionText_data()
{
    // Each row needs three numbers, because the test reads positions 0 to 2.
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QString>("text");
    QTest::newRow("this program") << QList<int>{1, 0, 2} << "1.0.2";
    QTest::newRow("no leading zeros") << QList<int>{10, 0, 20} << "10.0.20";
    // Zero parts are still written out, not dropped.
    QTest::newRow("all zero") << QList<int>{0, 0, 0} << "0.0.0";
}

void TestPrintSelect::versionText()
{
    QFETCH(QList<int>, numbers);
    QFETCH(QString, text);
    // Called on the class, so no window has to be created for this check.
    QCOMPARE(SubDisp_About::versionText(numbers.at(0), numbers.at(1), numbers.at(2)), text);
}

QTEST_MAIN(TestPrintSelect)
#include "tst_printselect.moc"
