// Where a window opens: its frame whole in the screen's available area and centred. The
// frame a window manager draws is known only once it has framed the window, after the
// window shows: the first place takes a frame as given, and the frame the window system
// then reports places the window once more, only then, and never over a move, a resize or
// a maximising that came first.
#include "platform/ui/OpeningPlace.h"
#include "tests/support/OffscreenScreens.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

// Side by side from the left.
const QList<testscreens::Screen> Screens{
    {QStringLiteral("1280x800"), 1280, 800},
    {QStringLiteral("1024x768"), 1024, 768},
    {QStringLiteral("640x480"), 640, 480},
};

constexpr QSize Wanted(1024, 760);
// A frame taken before the window is framed: a title bar twice openbox's.
constexpr QMargins Guessed(4, 40, 4, 4);
// The frame the offscreen platform reports for a framed window.
constexpr QMargins Offscreen(2, 2, 2, 2);

QScreen *screenNamed(const QString &name)
{
    for (QScreen *s : QGuiApplication::screens())
        if (s->name() == name)
            return s;
    return nullptr;
}

// A window with a least size; created, as the window to place is.
class Window : public QWidget
{
public:
    explicit Window(QSize least)
    {
        setMinimumSize(least);
        create();
    }
};

// Runs what the window system has queued and what that posted in turn: a check after it
// sees every place the window was given.
void settle()
{
    for (int round = 0; round < 2; ++round) {
        bool done = false;
        QMetaObject::invokeMethod(
            qApp, [&done] { done = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(done);
    }
}

} // namespace

class tst_OpeningPlace : public QObject
{
    Q_OBJECT
public:
    static void initMain() { testscreens::useOffscreenScreens(Screens); }

private slots:
    void initTestCase();
    void windowRect_data();
    void windowRect();
    void placedOnceMoreWithTheReportedFrame_data();
    void placedOnceMoreWithTheReportedFrame();
    void leftWhereTheOperatorPutItFirst_data();
    void leftWhereTheOperatorPutItFirst();
};

void tst_OpeningPlace::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QSKIP("the screens and the frame are the offscreen platform's");
    QCOMPARE(QGuiApplication::screens().size(), Screens.size());
    Window w(QSize(100, 100));
    QCOMPARE(w.windowHandle()->frameMargins(), Offscreen);
}

// The window's own rectangle, worked out by hand: wanted 1024x760, frames as openbox's
// (1, 20, 1, 5), as guessed before framing (4, 40, 4, 4), none.
void tst_OpeningPlace::windowRect_data()
{
    QTest::addColumn<QRect>("room");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("least");
    QTest::addColumn<QRect>("expected");
    const QMargins openbox(1, 20, 1, 5);
    const QSize small(800, 600);
    // 1024x768 frame-and-all; a frame guessed too tall opened 20 px low with the bottom
    // edge 1 px outside (4, 40 + 724 + 5 = 769).
    QTest::newRow("1024x768, openbox") << QRect(0, 0, 1024, 768) << openbox << small << QRect(1, 20, 1022, 743);
    QTest::newRow("1024x768, guessed") << QRect(0, 0, 1024, 768) << Guessed << small << QRect(4, 40, 1016, 724);
    // 1026x785 frame-and-all in 1280x800: 127 px left and right (127 + 1), 7 above and 8
    // below (7 + 20).
    QTest::newRow("1280x800, openbox") << QRect(0, 0, 1280, 800) << openbox << small << QRect(128, 27, 1024, 760);
    QTest::newRow("1280x800, guessed") << QRect(0, 0, 1280, 800) << Guessed << small << QRect(128, 40, 1024, 756);
    QTest::newRow("1280x1024, openbox") << QRect(0, 0, 1280, 1024) << openbox << small << QRect(128, 139, 1024, 760);
    QTest::newRow("1024x768 under a 24 px top panel, openbox")
        << QRect(0, 24, 1024, 744) << openbox << small << QRect(1, 44, 1022, 719);
    QTest::newRow("1920x1200 right of a 1280 px screen, openbox")
        << QRect(1280, 0, 1920, 1200) << openbox << small << QRect(1728, 227, 1024, 760);
    QTest::newRow("1024x768, frameless") << QRect(0, 0, 1024, 768) << QMargins() << small << QRect(0, 4, 1024, 760);
    // Less room than the least size: the frame's corner at the area's, the way it does not fit.
    QTest::newRow("800x600, least 900x650")
        << QRect(0, 0, 800, 600) << openbox << QSize(900, 650) << QRect(1, 20, 900, 650);
    QTest::newRow("1280x600, least 900x650")
        << QRect(0, 0, 1280, 600) << openbox << QSize(900, 650) << QRect(128, 20, 1024, 650);
    QTest::newRow("800x1024, least 900x650")
        << QRect(0, 0, 800, 1024) << openbox << QSize(900, 650) << QRect(1, 139, 900, 760);
    QTest::newRow("1024x768, least 1023x750")
        << QRect(0, 0, 1024, 768) << openbox << QSize(1023, 750) << QRect(1, 20, 1023, 750);
}

void tst_OpeningPlace::windowRect()
{
    QFETCH(QRect, room);
    QFETCH(QMargins, frame);
    QFETCH(QSize, least);
    QFETCH(QRect, expected);
    QCOMPARE(openingplace::windowRect(room, frame, least, Wanted), expected);
}

// Placed with a frame taken before showing; once shown, the frame the platform reports
// places it once more where it differs. Then the operator moves and resizes it: it stays.
void tst_OpeningPlace::placedOnceMoreWithTheReportedFrame_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QMargins>("taken");
    QTest::addColumn<QSize>("least");
    QTest::addColumn<QRect>("first");
    QTest::addColumn<QRect>("placed");
    const QSize least(600, 400);
    QTest::newRow("1280x800, title bar guessed taller")
        << QStringLiteral("1280x800") << Guessed << least << QRect(128, 40, 1024, 756) << QRect(128, 20, 1024, 760);
    QTest::newRow("1024x768 at x 1280, title bar guessed taller")
        << QStringLiteral("1024x768") << Guessed << least << QRect(1284, 40, 1016, 724) << QRect(1282, 4, 1020, 760);
    QTest::newRow("640x480 at x 2304, least 700x500") << QStringLiteral("640x480") << Guessed << QSize(700, 500)
                                                      << QRect(2308, 40, 700, 500) << QRect(2306, 2, 700, 500);
    QTest::newRow("1280x800, the frame as it comes")
        << QStringLiteral("1280x800") << Offscreen << least << QRect(128, 20, 1024, 760) << QRect(128, 20, 1024, 760);
}

void tst_OpeningPlace::placedOnceMoreWithTheReportedFrame()
{
    QFETCH(QString, screen);
    QFETCH(QMargins, taken);
    QFETCH(QSize, least);
    QFETCH(QRect, first);
    QFETCH(QRect, placed);
    QScreen *s = screenNamed(screen);
    QVERIFY(s);
    Window w(least);
    openingplace::place(&w, *s, Wanted, taken);
    QCOMPARE(w.geometry(), first);
    // What the window says of itself before it is exposed is not its frame or its place.
    QWindowStateChangeEvent early(Qt::WindowNoState);
    QCoreApplication::sendEvent(w.windowHandle(), &early);
    settle();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    settle();
    QCOMPARE(w.geometry(), placed);
    QCOMPARE(w.screen(), s);

    // Later reports of the frame, with each move and resize, leave the operator's choice.
    w.move(w.pos() + QPoint(-60, 30));
    settle();
    const QRect moved = placed.translated(-60, 30);
    QCOMPARE(w.geometry(), moved);
    w.resize(w.width() + 10, w.height() + 20);
    settle();
    QCOMPARE(w.geometry(), QRect(moved.topLeft(), moved.size() + QSize(10, 20)));
}

// The operator (or a window manager placing windows its own way) moved, resized or
// maximised the window before its frame was reported: it stays so.
void tst_OpeningPlace::leftWhereTheOperatorPutItFirst_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("moved") << QStringLiteral("move");
    QTest::newRow("resized") << QStringLiteral("resize");
    QTest::newRow("maximised") << QStringLiteral("maximise");
}

void tst_OpeningPlace::leftWhereTheOperatorPutItFirst()
{
    QFETCH(QString, action);
    QScreen *s = screenNamed(QStringLiteral("1280x800"));
    QVERIFY(s);
    Window w(QSize(600, 400));
    openingplace::place(&w, *s, Wanted, Guessed);
    const QRect first(128, 40, 1024, 756);
    QCOMPARE(w.geometry(), first);
    w.show();
    // Nothing has come from the window system yet.
    QCOMPARE(w.geometry(), first);
    if (action == QLatin1String("move"))
        w.move(w.pos() + QPoint(-100, 10));
    else if (action == QLatin1String("resize"))
        w.resize(900, 600);
    else
        w.setWindowState(Qt::WindowMaximized);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    settle();
    const QRect chosen = w.geometry();
    QVERIFY(chosen != first);
    QVERIFY(chosen != QRect(128, 20, 1024, 760)); // where the reported frame would place it
    settle();
    QCOMPARE(w.geometry(), chosen);
}

QTEST_MAIN(tst_OpeningPlace)
#include "tst_openingplace.moc"
