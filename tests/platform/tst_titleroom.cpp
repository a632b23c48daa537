// Room for a window's title: a dialog and a message box are kept as wide as their titles
// need in a title bar, and never smaller than their layouts.
#include "platform/ui/TitleRoom.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Counts the resizes and layout requests a window receives.
class SizeEvents : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest)
            ++count;
        return false;
    }
};

// What the box lacks, if anything: the room of its title, or the size its layout needs at
// its width.
QString shortOf(QMessageBox &box)
{
    QLayout *l = box.layout();
    const QSize minimum = l->totalMinimumSize();
    const int room = std::min(titleroom::titleWidth(box.windowTitle()), box.screen()->availableGeometry().width());
    const int height = l->hasHeightForWidth() ? l->totalHeightForWidth(box.width()) : minimum.height();
    if (box.width() >= std::max(room, minimum.width()) && box.height() >= height)
        return {};
    return QStringLiteral("%1x%2 px, its layout needs %3x%4, its title %5 wide")
        .arg(box.width())
        .arg(box.height())
        .arg(minimum.width())
        .arg(height)
        .arg(room);
}

// The turns a show or a new text takes to settle: the box's own layout requests, a
// label shown later.
void settle()
{
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
}

} // namespace

class TstTitleRoom : public QObject
{
    Q_OBJECT
private slots:
    void titleRoom_data();
    void titleRoom();
    void messageBoxNeverSmallerThanItsLayout_data();
    void messageBoxNeverSmallerThanItsLayout();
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

// A window is kept as wide as its title needs in a title bar, and no smaller than its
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
    d.resize(1, 1); // as far as the window may be made small
    QCoreApplication::processEvents();
    QCOMPARE(d.width(), expected());
    QVERIFY(body->width() >= laterContent);
    // The title's minimum width leaves the height to the layout.
    QVERIFY(d.height() >= v->totalMinimumSize().height());
    QVERIFY(body->height() >= body->minimumSizeHint().height());
}

enum class Order {
    WidenedFirst,          // the widening reached before the box sized itself
    LayoutRequestFirst,    // a layout request delivered before the box's show
    TextWhileShown,        // a shorter text on a shown box, which resizes itself at once
    IconWhileShown,        // the same through a new icon
    InformativeWhileShown, // a second label, laid out when it shows, a turn later
    TextWhileHidden,       // a longer text while hidden, its layout request, a second show
};

void TstTitleRoom::messageBoxNeverSmallerThanItsLayout_data()
{
    QTest::addColumn<bool>("parent");
    QTest::addColumn<int>("order");
    const std::pair<Order, const char *> orders[] = {
        {Order::WidenedFirst, "widened before its own sizing"},
        {Order::LayoutRequestFirst, "layout request before its show"},
        {Order::TextWhileShown, "text changed while shown"},
        {Order::IconWhileShown, "icon changed while shown"},
        {Order::InformativeWhileShown, "informative text while shown"},
        {Order::TextWhileHidden, "text changed while hidden, shown again"},
    };
    for (const bool parent : {false, true})
        for (const auto &[order, name] : orders)
            QTest::newRow(qPrintable(
                QStringLiteral("%1, %2").arg(QLatin1String(name), parent ? QStringLiteral("with a parent window")
                                                                         : QStringLiteral("no parent window"))))
                << parent << int(order);
}

// A message box is never smaller than its layout needs nor narrower than its title, at
// each step, in whatever order its show, its own sizing, its layout requests and the
// widening come: a box the widening reached before the box sized itself once showed as
// a title bar over an empty strip, the title's width and the 30 px Qt gives a window
// with a parent before it is sized. And the box and the widening settle: neither undoes
// the other, so no resize or layout request goes on once the box stands.
void TstTitleRoom::messageBoxNeverSmallerThanItsLayout()
{
    QFETCH(bool, parent);
    QFETCH(int, order);
    QWidget window;
    window.resize(800, 600);
    if (parent) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    titleroom::MessageBox box(parent ? &window : nullptr);
    box.setWindowTitle(QStringLiteral("QTR-100 Monitoring software"));
    box.setText(QStringLiteral("No printer is installed. Print writes a PDF file instead."));
    box.setIcon(QMessageBox::Information);
    QString fault;
    const auto look = [&](const QString &step) {
        if (const QString shortBy = shortOf(box); !shortBy.isEmpty())
            fault += QStringLiteral("%1: %2; ").arg(step, shortBy);
    };

    switch (Order(order)) {
    case Order::WidenedFirst:
        titleroom::widenFixedToTitle(&box);
        look(QStringLiteral("widened"));
        break;
    case Order::LayoutRequestFirst: {
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(&box, &request);
        look(QStringLiteral("layout request"));
        break;
    }
    default:
        break;
    }
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    settle();
    look(QStringLiteral("shown"));

    switch (Order(order)) {
    case Order::TextWhileShown:
        box.setText(QStringLiteral("OK?"));
        look(QStringLiteral("new text"));
        break;
    case Order::IconWhileShown:
        box.setText(QStringLiteral("OK?"));
        settle();
        box.setIcon(QMessageBox::NoIcon);
        look(QStringLiteral("new icon"));
        break;
    case Order::InformativeWhileShown:
        box.setInformativeText(QStringLiteral("Choose a printer in Setting > Printer to print on paper."));
        settle();
        look(QStringLiteral("informative text"));
        break;
    case Order::TextWhileHidden: {
        box.hide();
        box.setText(QStringLiteral("Line one of three\nLine two of three\nLine three of three"));
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(&box, &request);
        look(QStringLiteral("hidden, new text"));
        box.show();
        settle();
        look(QStringLiteral("shown again"));
        break;
    }
    default:
        break;
    }
    settle();
    look(QStringLiteral("settled"));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    SizeEvents events;
    box.installEventFilter(&events);
    settle();
    QCOMPARE(events.count, 0);
}

QTEST_MAIN(TstTitleRoom)
#include "tst_titleroom.moc"
