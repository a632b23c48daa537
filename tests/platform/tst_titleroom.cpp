// Room for a window's title: a dialog is kept as wide as its title needs in a title bar.
#include "platform/ui/TitleRoom.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

class TstTitleRoom : public QObject
{
    Q_OBJECT
private slots:
    void titleRoom_data();
    void titleRoom();
};

void TstTitleRoom::titleRoom_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("content"); // the minimum width of the window's one widget
    QTest::addColumn<QString>("laterTitle");
    QTest::addColumn<int>("laterContent");
    const QString longTitle = QStringLiteral("Setting value Save / Load (All channels)");
    const QString shortTitle = QStringLiteral("Name");
    QTest::newRow("long title, narrow content") << longTitle << 100 << longTitle << 100;
    QTest::newRow("content wider than the title") << shortTitle << 600 << shortTitle << 600;
    QTest::newRow("title made shorter") << longTitle << 100 << shortTitle << 100;
    QTest::newRow("title made longer") << shortTitle << 100 << longTitle << 100;
    QTest::newRow("content grows past the title") << longTitle << 100 << longTitle << 700;
    QTest::newRow("content shrinks under the title") << longTitle << 700 << longTitle << 100;
}

// A window is kept as wide as its title needs in a title bar, and no narrower than its
// layout needs: the title's room neither squeezes the content nor stays when the title
// or the content no longer needs it.
void TstTitleRoom::titleRoom()
{
    QFETCH(QString, title);
    QFETCH(int, content);
    QFETCH(QString, laterTitle);
    QFETCH(int, laterContent);
    QDialog d;
    auto *v = new QVBoxLayout(&d);
    auto *body = new QLabel(QStringLiteral("x"), &d);
    body->setMinimumWidth(content);
    v->addWidget(body);
    d.setWindowTitle(title);
    titleroom::keepTitleWhole(&d);
    const auto expected = [&] {
        return std::max(titleroom::titleWidth(d.windowTitle()),
                        body->minimumWidth() + v->contentsMargins().left() + v->contentsMargins().right());
    };
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.minimumWidth(), expected());
    QVERIFY(d.width() >= expected());
    QVERIFY(titleroom::titleWidth(title) > QFontMetrics(QApplication::font()).horizontalAdvance(title));

    d.setWindowTitle(laterTitle);
    body->setMinimumWidth(laterContent);
    QTRY_COMPARE(d.minimumWidth(), expected());
    d.resize(1, d.height()); // as far as the window may be made narrow
    QCoreApplication::processEvents();
    QCOMPARE(d.width(), expected());
    QVERIFY(body->width() >= laterContent);
}

QTEST_MAIN(TstTitleRoom)
#include "tst_titleroom.moc"
