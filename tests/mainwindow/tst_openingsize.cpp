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

// The window's own rectangle on each screen, worked out by hand from the opening size
// 1024x760 and the offscreen platform's frame of 2 px each side; the screens stand side by
// side from x 0, 1024, 2048, 3328, 4608 and 6528.
void tst_OpeningSize::opensWithinTheScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QRect>("expected"); // an empty size: the layout's least, both ways
    // 1020x740 and its frame fill the area.
    QTest::newRow("1024x768 less a 24 px panel") << Screens[0].name << QRect(2, 2, 1020, 740);
    QTest::newRow("1024x768 less a 40 px panel") << Screens[1].name << QRect(1026, 2, 1020, 724);
    // 1024 wide: 126 px each side of the frame; 716 high: the frame fills the height.
    QTest::newRow("1280x720") << Screens[2].name << QRect(2176, 2, 1024, 716);
    // The opening size: 126 px each side, 130 above and below the frame.
    QTest::newRow("1280x1024") << Screens[3].name << QRect(3456, 132, 1024, 760);
    // 446 px each side, 218 above and below.
    QTest::newRow("1920x1200") << Screens[4].name << QRect(5056, 220, 1024, 760);
    // Less room than the layout needs either way (796x596 inside the frame): the frame's
    // corner at the area's.
    QTest::newRow("800x600") << Screens[5].name << QRect(QPoint(6530, 2), QSize());
}

void tst_OpeningSize::opensWithinTheScreen()
{
    QFETCH(QString, screen);
    QFETCH(QRect, expected);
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

    const QSize least = w.minimumSizeHint();
    QVERIFY2(least.width() <= 1024 && least.height() <= 688,
             qPrintable(QStringLiteral("the window needs %1x%2 px").arg(least.width()).arg(least.height())));
    if (expected.isEmpty()) {
        QVERIFY2(least.width() > 796 && least.height() > 596,
                 qPrintable(QStringLiteral("the window needs only %1x%2 px").arg(least.width()).arg(least.height())));
        expected.setSize(least);
    }
    QCOMPARE(w.geometry(), expected);
    QCOMPARE(w.frameGeometry(), expected.marginsAdded(QMargins(2, 2, 2, 2)));
}

QTEST_MAIN(tst_OpeningSize)
#include "tst_openingsize.moc"
