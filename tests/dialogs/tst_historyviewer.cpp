// The alarm history viewer: its grid's layout from the format string, the rows the
// history writer feeds it (a ring of 100 with a blank row after the newest event), Erase
// and Exit, and the refill from the table by the menu.
#include "DialogTestKit.h"

#include "dialogs/DialogOwner.h"
#include "dialogs/SubDisp_History.h"
#include "line/AlarmHistory.h"
#include "platform/Clock.h"

#include <QHeaderView>
#include <QPointer>
#include <QScopeGuard>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// The writer of the main window feeding a viewer, as the window wires them.
struct Rig {
    DialogTestKit kit;
    platform::ManualClock clock{QDateTime(QDate(2024, 3, 7), QTime(15, 5, 7))};
    AlarmHistory history{kit.m, *kit.settings, clock};
    DialogOwner<SubDisp_History> viewer{[this] { return new SubDisp_History(kit.m); }};
    Rig()
    {
        kit.m.His_File = kit.dir.filePath(QStringLiteral("His.txt"));
        QObject::connect(&history, &AlarmHistory::historyLineAdded,
                         [this](int row, const QString &d, const QString &t, const QString &c, const QString &msg) {
                             viewer.get()->History_Line(row, d, t, c, msg);
                         });
    }
    // Event n (1-based) names channel index (n - 1) % 95 and goes on the minute n.
    void events(int from, int to)
    {
        for (int n = from; n <= to; ++n) {
            clock.set(QDateTime(QDate(2024, 3, 7), QTime(0, 0)).addSecs(60 * n));
            history.History_Write(n % 2 ? QStringLiteral("Alarm1") : QStringLiteral("NAK"), (n - 1) % 95, -1);
        }
    }
    static QString timeOf(int n)
    {
        return AlarmHistory::eventTime(QDateTime(QDate(2024, 3, 7), QTime(0, 0)).addSecs(60 * n));
    }
    static QString nameOf(int n) { return QStringLiteral("Ch%1").arg((n - 1) % 95 + 1, 2, 10, QLatin1Char('0')); }
    bool rowEmpty(const SubDisp_History &v, int r) const
    {
        for (int c = 0; c < 4; ++c)
            if (!v.TextMatrix(r, c).isEmpty())
                return false;
        return true;
    }
};

} // namespace

class TestHistoryViewer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setLanguage(Language::English); }
    void formatString_data();
    void formatString();
    void gridLayout_data();
    void gridLayout();
    void rowsAfterEvents_data();
    void rowsAfterEvents();
    void eraseEmptiesGridAndTable_data();
    void eraseEmptiesGridAndTable();
    void exitAndRefill();
};

void TestHistoryViewer::formatString_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QList<int>>("widthChars"); // heading text as written, blanks included
    QTest::addColumn<QList<int>>("aligns");     // Qt::AlignLeft / AlignRight / AlignHCenter
    QTest::newRow("the viewer's own") << QStringLiteral("<Date         |<Time           |<Channel          |<Contents")
                                             + QString(88, QLatin1Char(' '))
                                      << QStringList{"Date", "Time", "Channel", "Contents"}
                                      << QList<int>{13, 15, 17, 96}
                                      << QList<int>{Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft};
    QTest::newRow("alignments and no marker")
        << QStringLiteral(">Right|^Mid |Plain") << QStringList{"Right", "Mid", "Plain"} << QList<int>{5, 4, 5}
        << QList<int>{Qt::AlignRight, Qt::AlignHCenter, Qt::AlignLeft};
    QTest::newRow("trailing bar ends the last column") << QStringLiteral("<A |<B|") << QStringList{"A", "B"}
                                                       << QList<int>{2, 1} << QList<int>{Qt::AlignLeft, Qt::AlignLeft};
}

void TestHistoryViewer::formatString()
{
    QFETCH(QString, format);
    QFETCH(QStringList, headings);
    QFETCH(QList<int>, widthChars);
    QFETCH(QList<int>, aligns);
    const QList<SubDisp_History::Column> cols = SubDisp_History::parseFormatString(format);
    QCOMPARE(cols.size(), headings.size());
    for (int i = 0; i < cols.size(); ++i) {
        QCOMPARE(cols.at(i).heading, headings.at(i));
        QCOMPARE(int(cols.at(i).widthText.size()), widthChars.at(i));
        QCOMPARE(int(cols.at(i).align & Qt::AlignHorizontal_Mask), aligns.at(i));
    }
}

void TestHistoryViewer::gridLayout_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("English") << int(Language::English);
    QTest::newRow("Japanese") << int(Language::Japanese);
}

void TestHistoryViewer::gridLayout()
{
    QFETCH(int, language);
    setLanguage(Language(language));
    const auto restore = qScopeGuard([] { setLanguage(Language::English); });
    DialogTestKit kit;
    SubDisp_History v(kit.m);
    const QTableWidget *g = v.MSFlexGrid1;
    QCOMPARE(g->rowCount(), 102);
    QCOMPARE(g->columnCount(), 4);
    QVERIFY(g->verticalHeader()->isHidden()); // no fixed column
    const QList<SubDisp_History::Column> cols = SubDisp_History::parseFormatString(SubDisp_History::formatString());
    QCOMPARE(cols.size(), 4);
    for (int c = 0; c < 4; ++c) {
        QVERIFY(!cols.at(c).heading.isEmpty());
        // Row 0 is the heading row, shown by the fixed header above the scrolling rows.
        QCOMPARE(v.TextMatrix(0, c), g->horizontalHeaderItem(c)->text());
        QVERIFY(g->isRowHidden(0));
        QVERIFY(g->columnWidth(c) > 0);
    }
    if (language == int(Language::English)) {
        QCOMPARE(v.windowTitle(), QStringLiteral("Alarm history"));
        QCOMPARE((QStringList{v.TextMatrix(0, 0), v.TextMatrix(0, 1), v.TextMatrix(0, 2), v.TextMatrix(0, 3)}),
                 (QStringList{"Date", "Time", "Channel", "Contents"}));
        QCOMPARE(v.Command1[1]->text(), QStringLiteral("Erase"));
        QCOMPARE(v.Command1[2]->text(), QStringLiteral("Exit"));
    }
    // The widths follow the headings' blanks: the message column is by far the widest.
    QVERIFY(g->columnWidth(3) > 3 * g->columnWidth(2));
    QVERIFY(g->columnWidth(1) > g->columnWidth(0));
    for (int r = 1; r < 102; ++r)
        for (int c = 0; c < 4; ++c)
            QVERIFY(v.TextMatrix(r, c).isEmpty());
}

void TestHistoryViewer::rowsAfterEvents_data()
{
    QTest::addColumn<int>("events");
    QTest::addColumn<int>("nextRow");
    QTest::newRow("none") << 0 << 1;
    QTest::newRow("one") << 1 << 2;
    QTest::newRow("ninety-nine") << 99 << 100;
    QTest::newRow("one hundred") << 100 << 1;
    QTest::newRow("one hundred and one") << 101 << 2;
    QTest::newRow("two hundred and fifty") << 250 << 51;
}

void TestHistoryViewer::rowsAfterEvents()
{
    QFETCH(int, events);
    QFETCH(int, nextRow);
    Rig rig;
    rig.events(1, events);
    QCOMPARE(rig.kit.m.His_Row, nextRow);
    SubDisp_History *v = rig.viewer.get();
    // The writer creates the viewer hidden; it is not shown by an event.
    QVERIFY(v->isHidden());
    for (int r = 1; r <= 101; ++r) {
        // Row r holds the newest event n with n = r (mod 100), unless it is the blank row
        // after the newest event or no event reached it.
        int n = 0;
        for (int k = events; k >= 1; --k)
            if ((k - 1) % 100 + 1 == r) {
                n = k;
                break;
            }
        const bool blankAfterNewest = events > 0 && r == (events - 1) % 100 + 2;
        if (n == 0 || blankAfterNewest) {
            QVERIFY2(rig.rowEmpty(*v, r), qPrintable(QStringLiteral("row %1").arg(r)));
            continue;
        }
        QCOMPARE(v->TextMatrix(r, 0), QStringLiteral("2024/3/7"));
        QCOMPARE(v->TextMatrix(r, 1), Rig::timeOf(n));
        QCOMPARE(v->TextMatrix(r, 2), Rig::nameOf(n));
        QCOMPARE(v->TextMatrix(r, 3), LoadResString(n % 2 ? 400 : 412));
        for (int c = 0; c < 4; ++c)
            QCOMPARE(v->TextMatrix(r, c), rig.kit.m.His_Data[size_t(c)][size_t(r)]);
    }
}

void TestHistoryViewer::eraseEmptiesGridAndTable_data()
{
    QTest::addColumn<int>("events");
    QTest::newRow("a few") << 3;
    QTest::newRow("after the ring wrapped") << 130;
}

void TestHistoryViewer::eraseEmptiesGridAndTable()
{
    QFETCH(int, events);
    Rig rig;
    rig.events(1, events);
    QPointer<SubDisp_History> v = rig.viewer.get();
    v->fillFrom(rig.kit.m);
    rig.viewer.show();
    const QByteArray fileBefore = [&] {
        QFile f(rig.kit.m.His_File);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QVERIFY(!fileBefore.isEmpty());

    v->Command1[1]->click();
    QCOMPARE(rig.kit.m.His_Row, 1);
    for (int r = 1; r <= 100; ++r) {
        QVERIFY(rig.rowEmpty(*v, r));
        for (int c = 0; c < 4; ++c)
            QVERIFY(rig.kit.m.His_Data[size_t(c)][size_t(r)].isEmpty());
    }
    QVERIFY(v && v->isVisible()); // the window stays open
    QFile f(rig.kit.m.His_File);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), fileBefore); // the run's file keeps its lines
    QVERIFY(rig.kit.msgs.texts.isEmpty());

    // The next event goes to row 1 and blanks row 2.
    v->setTextMatrix(2, 3, QStringLiteral("stale"));
    rig.events(events + 1, events + 1);
    QCOMPARE(v->TextMatrix(1, 1), Rig::timeOf(events + 1));
    QVERIFY(rig.rowEmpty(*v, 2));
    QCOMPARE(rig.kit.m.His_Row, 2);
}

void TestHistoryViewer::exitAndRefill()
{
    Rig rig;
    rig.events(1, 103);
    QPointer<SubDisp_History> v = rig.viewer.show();
    v->Command1[2]->click();
    QVERIFY(!rig.viewer.exists());
    QTRY_VERIFY(!v);
    // His_Data keeps its rows; the next opening fills every row from it, so the row after
    // the newest event shows the older event still held there.
    SubDisp_History *again = rig.viewer.get();
    QVERIFY(rig.rowEmpty(*again, 1));
    again->fillFrom(rig.kit.m);
    QCOMPARE(again->TextMatrix(3, 1), Rig::timeOf(103));
    QCOMPARE(again->TextMatrix(4, 1), Rig::timeOf(4));
    QCOMPARE(again->TextMatrix(100, 2), Rig::nameOf(100));

    // Erase, Exit and a new opening: empty.
    again->Command1[1]->click();
    again->Command1[2]->click();
    SubDisp_History *third = rig.viewer.get();
    third->fillFrom(rig.kit.m);
    for (int r = 1; r <= 101; ++r)
        QVERIFY(rig.rowEmpty(*third, r));
}

QTEST_MAIN(TestHistoryViewer)
#include "tst_historyviewer.moc"
