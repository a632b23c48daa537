// The main window opens within its screen's available area: at its opening size where the
// screen has room for it, smaller on a smaller screen but never smaller than its layout
// allows (which stays within a 1024x688 window), its frame whole on the screen and centred.
// Under the offscreen platform the suite gives itself screens of the sizes desktops have.
#include "core/Model.h"
#include "mainwindow/MainDisp.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/ui/Messages.h"
#include "tests/support/OffscreenScreens.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace {

// Side by side. Offscreen screens have no panels: a 1024x768 desktop with a panel is a
// screen of the area it leaves.
const QList<testscreens::Screen> Screens{
    {QStringLiteral("1024x768 less a 24 px panel"), 1024, 744},
    {QStringLiteral("1024x768 less a 40 px panel"), 1024, 728},
    {QStringLiteral("1280x720"), 1280, 720},
    {QStringLiteral("1280x1024"), 1280, 1024},
    {QStringLiteral("1920x1200"), 1920, 1200},
    {QStringLiteral("800x600"), 800, 600},
};

// The window's size where the screen has room for it.
constexpr QSize OpeningSize(1024, 760);

} // namespace

class tst_OpeningSize : public QObject
{
    Q_OBJECT
public:
    static void initMain() { testscreens::useOffscreenScreens(Screens); }

private slots:
    void initTestCase();
    void cleanupTestCase() { platform::setMessages(nullptr); }
    void opensWithinTheScreen_data();
    void opensWithinTheScreen();

private:
    platform::ScriptedMessages m_msgs;
};

void tst_OpeningSize::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QSKIP("the screens are the offscreen platform's");
    QCOMPARE(QGuiApplication::screens().size(), Screens.size());
    platform::setMessages(&m_msgs);
}

void tst_OpeningSize::opensWithinTheScreen_data()
{
    QTest::addColumn<QString>("screen");
    for (const testscreens::Screen &s : Screens)
        QTest::newRow(qPrintable(s.name)) << s.name;
}

void tst_OpeningSize::opensWithinTheScreen()
{
    QFETCH(QString, screen);
    QScreen *s = nullptr;
    for (QScreen *candidate : QGuiApplication::screens())
        if (candidate->name() == screen)
            s = candidate;
    QVERIFY(s);
    QTemporaryDir dir;
    platform::Settings settings(dir.filePath(QStringLiteral("store.ini")));
    platform::ManualClock clock;
    Model model;
    MainDisp w(model, settings, clock);
    w.setScreen(s);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.screen(), s);

    const QRect room = s->availableGeometry();
    const QRect outer = w.frameGeometry();
    const QMargins frame(w.geometry().left() - outer.left(), w.geometry().top() - outer.top(),
                         outer.right() - w.geometry().right(), outer.bottom() - w.geometry().bottom());
    const QSize least = w.minimumSizeHint();
    QVERIFY2(least.width() <= 1024 && least.height() <= 688,
             qPrintable(QStringLiteral("the window needs %1x%2 px").arg(least.width()).arg(least.height())));

    // Each way: as large as the area lets it be up to the opening size, never smaller than
    // the layout allows; the frame whole in the area and centred where it fits, else from
    // the area's edge.
    const int opening[] = {OpeningSize.width(), OpeningSize.height()};
    const int fits[] = {room.width() - frame.left() - frame.right(), room.height() - frame.top() - frame.bottom()};
    const int has[] = {w.width(), w.height()};
    const int smallest[] = {least.width(), least.height()};
    const int roomFrom[] = {room.left(), room.top()}, roomTo[] = {room.right(), room.bottom()};
    const int outerFrom[] = {outer.left(), outer.top()}, outerTo[] = {outer.right(), outer.bottom()};
    for (int d = 0; d < 2; ++d) {
        const char *way = d ? "height" : "width";
        QVERIFY2(has[d] == std::max(std::min(opening[d], fits[d]), smallest[d]),
                 qPrintable(QStringLiteral("%1 %2 px in an area of %3 px").arg(way).arg(has[d]).arg(fits[d])));
        if (smallest[d] <= fits[d]) {
            QVERIFY2(outerFrom[d] >= roomFrom[d] && outerTo[d] <= roomTo[d],
                     qPrintable(QStringLiteral("%1: frame %2..%3, area %4..%5")
                                    .arg(way)
                                    .arg(outerFrom[d])
                                    .arg(outerTo[d])
                                    .arg(roomFrom[d])
                                    .arg(roomTo[d])));
            QVERIFY(std::abs((outerFrom[d] - roomFrom[d]) - (roomTo[d] - outerTo[d])) <= 1);
        } else {
            QCOMPARE(outerFrom[d], roomFrom[d]);
        }
    }
}

QTEST_MAIN(tst_OpeningSize)
#include "tst_openingsize.moc"
