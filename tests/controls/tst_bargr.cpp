/*
 * Checks the BarGr bar graph widget from outside: values go in through its setters, named
 * properties and mouse clicks, and come back as captions, geometry, signals, model fields and
 * painted pixels. QtTest calls init() before each test or data row and cleanup() after it, so the
 * bars are built on a fresh model with an empty message log and a beep count of zero. Geometry is
 * read in two units, partTwips() for exact layout sums and partRect() for pixel look-ups and
 * clicks. Several tests depend on call order, because a caption is formed with the decimals in
 * force when its setter runs.
 */
#include "controls/bargraph/BarGr.h"

#include "core/Model.h"
#include "core/RangeRules.h"
#include "platform/PropertyStore.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Messages.h"
#include "tests/support/ScriptedMessages.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Distinct alarm colours (red in the low byte), so every rule is told apart on screen.
constexpr qint32 A1 = 0x00FF00, A2 = 0x00FFFF, A3 = 0xFF00FF, A4 = 0x808000, Other = 0x004080;

namespace {

// Counts paint events of one widget.
class PaintCounter : public QObject
{
public:
    // Counts from the moment the filter is installed, or from the last time a test sets it back to
    // 0.
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on, so the widget still paints while it is being
        // counted.
        return false;
    }
};

// Rows of the bar's column (at its horizontal middle) painted in colour c.
int rowsOfColour(const QImage &img, const BarGr &bar, const QColor &c)
{
    // The image must be a grab of this same bar at one image pixel per widget pixel, since
    // partRect() coordinates index it directly. QRect::bottom() is the last row inside the
    // rectangle, hence the inclusive loop. Only exact colour matches count, so blended edge pixels
    // are left out.
    const QRect back = bar.partRect(BarGr::Part::Back);
    const int x = back.left() + back.width() / 2;
    int rows = 0;
    for (int y = back.top(); y <= back.bottom(); ++y) {
        if (img.pixelColor(x, y) == c)
            ++rows;
    }
    return rows;
}

// Does nothing unless QTR_TEST_OUTPUT names a folder, so an ordinary run writes no pictures. A
// save that does not succeed leaves the test result as it is.
void saveShot(const QImage &img, const QString &name)
{
    const QString dir = qEnvironmentVariable("QTR_TEST_OUTPUT");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    img.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

// QtTest finds the tests through the private slots and pairs each one with the slot of the same
// name plus _data, which supplies its rows. The bars are locals of the test functions, so they are
// gone before cleanup() runs and before init() replaces the model they work on.
class TestBarGr : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void creationState();
    void limitText_data();
    void limitText();
    void limitReadsBackAsShown_data();
    void limitReadsBackAsShown();
    void valueText_data();
    void valueText();
    void fillShare_data();
    void fillShare();
    void alarmColour_data();
    void alarmColour();
    void rangeLimitsWarn_data();
    void rangeLimitsWarn();
    void decimalsApplyAtNextSet();
    void ticks_data();
    void ticks();
    void minimumSize();
    void limitClickOpensDialog_data();
    void limitClickOpensDialog();
    void limitClickRefused_data();
    void limitClickRefused();
    void otherClicksRaiseClick();
    void notices_data();
    void notices();
    void unchangedSetsDoNotRepaint();
    void partialRepaintMatchesFullPaint_data();
    void partialRepaintMatchesFullPaint();
    void storedProperties();
    void storedPropertiesReadInOrder();
    void hiddenChannelShowsNothing();
    void screenshots();

private:
    std::unique_ptr<Model> m_model;
    // Installed by address in init(), so it has to stay a member that outlives the bars; cleanup()
    // takes it out again.
    platform::ScriptedMessages m_msgs;
    int m_beeps = 0;
};

void TestBarGr::init()
{
    m_model = std::make_unique<Model>();
    // The colours go into the model before a test constructs its bar, and differ from each other
    // and from the plain blue and red that alarmColour() also expects.
    m_model->Alm1color = A1;
    m_model->Alm2color = A2;
    m_model->Alm3color = A3;
    m_model->Alm4color = A4;
    m_model->Alm_other = Other;
    // Assigning a fresh object empties the recorded texts and titles from the previous row while
    // the address handed to setMessages() stays the same.
    m_msgs = platform::ScriptedMessages();
    platform::setMessages(&m_msgs);
    m_beeps = 0;
    platform::setBeepHook([this] { ++m_beeps; });
}

void TestBarGr::cleanup()
{
    // insertSubstitution() appends to a family's list, so without this the next row of
    // partialRepaintMatchesFullPaint() would still resolve to the previous row's font. It sits
    // here because a failed check leaves the test function early, while cleanup() still runs.
    QFont::removeSubstitutions(QStringLiteral("MS Gothic"));
    // The hook captures this test object, so it is cleared rather than left installed between
    // tests.
    platform::setBeepHook({});
    platform::setMessages(nullptr);
}

void TestBarGr::creationState()
{
    BarGr b(*m_model);
    // The limits were captioned while NumDecimals was still 0; the value after it became 1.
    QCOMPARE(b.minText(), QStringLiteral("0"));
    QCOMPARE(b.maxText(), QStringLiteral("100"));
    QCOMPARE(b.valueText(), QStringLiteral("50.0"));
    QCOMPARE(b.indexText(), QStringLiteral("0"));
    QCOMPARE(b.numDecimals(), quint8(1));
    QCOMPARE(b.nrIntervals(), quint8(10));
    // Halfway up the creation scale of 0 to 100; alarmColour() relies on this to find a filled bar
    // without setting a value.
    QCOMPARE(b.value(), 50.f);
    QCOMPARE(b.alarmMin(), 0.f);
    QCOMPARE(b.alarmMax(), 0.f);
    QCOMPARE(b.size(), QSize(34, 183));
    QVERIFY(b.barVisible());
    QCOMPARE(b.barColor(), QColor(0, 0, 255));
    // Construction sets its starting values without raising a range warning.
    QVERIFY(m_msgs.texts.isEmpty());
}

void TestBarGr::limitText_data()
{
    QTest::addColumn<float>("v");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("0: whole") << 100.f << 0 << "100";
    QTest::newRow("0: negative") << -20.f << 0 << "-20";
    // With 0 decimals a limit is not rounded to a whole number: 12.5 keeps its fraction, while 100
    // gets no decimal point.
    QTest::newRow("0: as short as needed") << 12.5f << 0 << "12.5";
    QTest::newRow("1: 1370") << 1370.f << 1 << "1370.0";
    QTest::newRow("1: -100") << -100.f << 1 << "-100.0";
    // Rounding can carry into a new digit: 99.96 at one decimal becomes 100.0, one character
    // longer than 99.9.
    QTest::newRow("1: rounds up") << 99.96f << 1 << "100.0";
    QTest::newRow("2") << -1.5f << 2 << "-1.50";
    QTest::newRow("3") << 0.25f << 3 << "0.250";
    // 4 and 5 decimals follow the same rule as the value text.
    QTest::newRow("4") << 1.5f << 4 << "1.5000";
    QTest::newRow("5") << -2.f << 5 << "-2.00000";
    // -0.01 rounds to zero at one decimal, and the sign must go with it.
    QTest::newRow("no minus zero") << -0.01f << 1 << "0.0";
}

void TestBarGr::limitText()
{
    QFETCH(float, v);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    BarGr b(*m_model);
    // The decimals come first because setMax() and setMin() form their captions as they run. Both
    // limits get the same number, so the zero span that results must not disturb the captions.
    b.setNumDecimals(quint8(decimals));
    b.setMax(v);
    b.setMin(v);
    QCOMPARE(b.maxText(), text);
    QCOMPARE(b.minText(), text);
}

void TestBarGr::limitReadsBackAsShown_data()
{
    QTest::addColumn<float>("v");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<float>("readBack");
    // The limit itself is rounded, not just its caption: 99.96 at one decimal is kept as 100.
    QTest::newRow("99.96 at 1") << 99.96f << 1 << 100.f;
    QTest::newRow("12.5 at 0") << 12.5f << 0 << 12.5f;
    QTest::newRow("1.23456 at 4") << 1.23456f << 4 << 1.2346f;
    // QCOMPARE allows floats a relative tolerance, which shrinks to nothing against 0, so the
    // limit must really have become zero here.
    QTest::newRow("-0.004 at 2") << -0.004f << 2 << 0.f;
}

void TestBarGr::limitReadsBackAsShown()
{
    QFETCH(float, v);
    QFETCH(int, decimals);
    QFETCH(float, readBack);
    BarGr b(*m_model);
    b.setNumDecimals(quint8(decimals));
    b.setMax(v);
    QCOMPARE(b.max(), readBack);
    // Read by name as well, so that the declared property and the getter agree.
    QCOMPARE(b.property("Max").toFloat(), readBack);
}

void TestBarGr::valueText_data()
{
    QTest::addColumn<float>("v");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("-3 at 2") << -3.f << 2 << "-3.00";
    QTest::newRow("99.96 at 1") << 99.96f << 1 << "100.0";
    QTest::newRow("0 at 1") << 0.f << 1 << "0.0";
    // Like 1234 and -3 in this table, this lies outside the creation scale of 0 to 100. The bar is
    // limited to the scale, but the text shows the value as it is.
    QTest::newRow("123.4 at 1") << 123.4f << 1 << "123.4";
    QTest::newRow("12.34 at 2") << 12.34f << 2 << "12.34";
    QTest::newRow("1234 at 0") << 1234.f << 0 << "1234";
    QTest::newRow("0.5 at 5") << 0.5f << 5 << "0.50000";
    QTest::newRow("no minus zero") << -0.04f << 1 << "0.0";
}

void TestBarGr::valueText()
{
    QFETCH(float, v);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    BarGr b(*m_model);
    b.setNumDecimals(quint8(decimals));
    b.setValue(v);
    QCOMPARE(b.valueText(), text);
}

void TestBarGr::fillShare_data()
{
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    QTest::addColumn<float>("value");
    QTest::addColumn<double>("share");
    QTest::addColumn<QString>("text");
    // The share is (value - min) / (max - min), held between 0 and 1; here 75 / 100.
    QTest::newRow("three quarters") << 0.f << 100.f << 75.f << 0.75 << "75.0";
    QTest::newRow("at min: hidden") << 0.f << 100.f << 0.f << 0.0 << "0.0";
    QTest::newRow("below min: hidden") << 0.f << 100.f << -10.f << 0.0 << "-10.0";
    QTest::newRow("above max: full") << 0.f << 100.f << 150.f << 1.0 << "150.0";
    // A span of zero has no share to compute, so the bar is hidden, yet the caption must still
    // follow the value.
    QTest::newRow("zero span: hidden, text kept current") << 50.f << 50.f << 50.f << 0.0 << "50.0";
    QTest::newRow("zero span at zero") << 0.f << 0.f << 0.f << 0.0 << "0.0";
    // Scales at or below zero draw like any other.
    QTest::newRow("negative scale") << -50.f << 0.f << -10.f << 0.8 << "-10.0";
    // Worked out: (-100 + 200) / (-50 + 200) = 100 / 150, two thirds.
    QTest::newRow("negative scale, below zero") << -200.f << -50.f << -100.f << 2.0 / 3 << "-100.0";
    QTest::newRow("scale across zero") << -100.f << 400.f << 123.4f << 223.4 / 500 << "123.4";
}

void TestBarGr::fillShare()
{
    QFETCH(float, min);
    QFETCH(float, max);
    QFETCH(float, value);
    QFETCH(double, share);
    QFETCH(QString, text);

    BarGr b(*m_model);
    // A new bar already reads 50.0, which is also what the first zero-span row expects, so without
    // this step that row could pass on an old caption.
    b.setValue(33); // a text that the checks below must replace
    // With -200 to -50 the new maximum is for a moment below the creation minimum of 0. The bar
    // has to get through that state and come out right once the minimum and the value follow.
    b.setMax(max);
    b.setMin(min);
    b.setValue(value);

    QCOMPARE(b.valueText(), text);
    const QRect back = b.partTwips(BarGr::Part::Back);
    // The bar moves between 30 twips below the frame's top and 30 above its bottom, so 60 of the
    // height is never filled.
    const int travel = back.height() - 60;
    QCOMPARE(b.barVisible(), share > 0);
    if (share > 0) {
        const QRect bar = b.partTwips(BarGr::Part::Bar);
        // One pixel of slack, expressed in twips, covers rounding the height to the pixel grid.
        QVERIFY2(qAbs(bar.height() - share * travel) <= BarGr::TwipsPerPixel,
                 qPrintable(QStringLiteral("height %1, expected %2").arg(bar.height()).arg(share * travel)));
        // The bar rises from 30 above the frame's bottom.
        QCOMPARE(bar.top() + bar.height(), back.top() + back.height() - 30);
    }

    // On screen: rows of bar colour in the frame's middle column.
    const QImage img = b.grab().toImage();
    const int rows = rowsOfColour(img, b, b.barColor());
    // The same share turned into pixel rows. A hidden bar gives 0, so the rows at or below the
    // minimum also prove that no bar colour is left in the frame.
    const double expectRows = share * travel / BarGr::TwipsPerPixel;
    QVERIFY2(qAbs(rows - expectRows) <= 1.0,
             qPrintable(QStringLiteral("rows %1, expected %2").arg(rows).arg(expectRows)));
}

void TestBarGr::alarmColour_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<qint32>("colour");
    // Colours are written with red in the low byte, so 0xFF0000 is blue and 0x0000FF is red.
    QTest::newRow("none") << 0x0000 << qint32(0xFF0000);
    QTest::newRow("alarm 1") << 0x0004 << A1;
    QTest::newRow("alarm 2") << 0x0008 << A2;
    QTest::newRow("alarm 3") << 0x0010 << A3;
    QTest::newRow("alarm 4") << 0x0020 << A4;
    QTest::newRow("heater burnout 1") << 0x0040 << qint32(0x0000FF);
    QTest::newRow("loop break") << 0x0080 << qint32(0x0000FF);
    QTest::newRow("overscale") << 0x0100 << qint32(0x0000FF);
    QTest::newRow("underscale") << 0x0200 << qint32(0x0000FF);
    QTest::newRow("heater burnout 2") << 0x1000 << qint32(0x0000FF);
    // 0x000C is 0x0004 + 0x0008. Two alarms at once take the shared colour instead of either one's
    // own.
    QTest::newRow("alarms 1 and 2") << 0x000C << Other;
    // 0x0800 has no colour of its own and does not count as a second alarm, so the colour of alarm
    // 1 stands.
    QTest::newRow("alarm 1, AT running") << 0x0804 << A1;
    QTest::newRow("both outputs") << 0x0003 << qint32(0xFF0000);
    // Both bits are red when alone, but the choice goes by how many are set, not by whether their
    // colours differ, so the result is still the shared colour.
    QTest::newRow("HB2 and HB1") << 0x1040 << Other;
    QTest::newRow("re-read and short 1") << 0x8400 << qint32(0xFF0000);
    QTest::newRow("short 2 and 0x4000") << 0x6000 << qint32(0xFF0000);
    // As a short this is -1, so the status has to be tested bit by bit and not by its size or
    // sign.
    QTest::newRow("every bit") << 0xFFFF << Other;
}

void TestBarGr::alarmColour()
{
    QFETCH(int, status);
    QFETCH(qint32, colour);
    BarGr b(*m_model);
    b.setAlarmstatas(short(status));
    const QColor expect = colourFromBgr(colour);
    QCOMPARE(b.barColor(), expect);
    // The getter answers 0 even after a status was set; the bar's colour is where the status
    // shows.
    QCOMPARE(b.alarmstatas(), short(0));
    // The bar (at 50 of 0..100) shows that colour.
    const QImage img = b.grab().toImage();
    const QRect bar = b.partRect(BarGr::Part::Bar);
    QCOMPARE(img.pixelColor(bar.center()), expect);
}

void TestBarGr::rangeLimitsWarn_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("taken");
    QTest::addColumn<QString>("message");
    QTest::newRow("intervals 50") << QByteArray("NrIntervals") << 50 << 50 << QString();
    // 50 is still taken without a message, and 51 is the first count to be cut back to 50 with a
    // warning.
    QTest::newRow("intervals 51") << QByteArray("NrIntervals") << 51 << 50 << "Number of X grids must be less than 50";
    QTest::newRow("intervals 255") << QByteArray("NrIntervals") << 255 << 50
                                   << "Number of X grids must be less than 50";
    QTest::newRow("decimals 5") << QByteArray("NumDecimals") << 5 << 5 << QString();
    QTest::newRow("decimals 6") << QByteArray("NumDecimals") << 6 << 5 << "Number of decimals must be less than 5";
}

void TestBarGr::rangeLimitsWarn()
{
    QFETCH(QByteArray, property);
    QFETCH(int, set);
    QFETCH(int, taken);
    QFETCH(QString, message);
    BarGr b(*m_model);
    QSignalSpy spy(&b, &BarGr::propertyChanged);
    if (property == "NrIntervals")
        b.setNrIntervals(quint8(set));
    else
        b.setNumDecimals(quint8(set));
    // The value read back is the one kept after the cut, not the one passed in.
    QCOMPARE(b.property(property.constData()).toInt(), taken);
    if (message.isEmpty()) {
        QVERIFY(m_msgs.texts.isEmpty());
    } else {
        // Comparing whole lists also proves that exactly one message was shown.
        QCOMPARE(m_msgs.texts, QStringList{message});
        QCOMPARE(m_msgs.titles, QStringList{QStringLiteral("Warning")});
    }
    // The host is told once whether or not the value was cut back.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QString::fromLatin1(property));
}

void TestBarGr::decimalsApplyAtNextSet()
{
    BarGr b(*m_model);
    b.setMax(1370);
    b.setValue(12);
    QCOMPARE(b.maxText(), QStringLiteral("1370.0"));
    // Changing the decimals alone leaves both captions as they were.
    b.setNumDecimals(2);
    QCOMPARE(b.maxText(), QStringLiteral("1370.0"));
    QCOMPARE(b.valueText(), QStringLiteral("12.0"));
    // Setting the same limit again is enough to rewrite its caption, here from 1370.0 to 1370.00,
    // but the value's caption is not touched by it.
    b.setMax(1370);
    QCOMPARE(b.maxText(), QStringLiteral("1370.00"));
    QCOMPARE(b.valueText(), QStringLiteral("12.0"));
    // Redraw() rewrites the value's caption with the current decimals without a new value being
    // set.
    b.Redraw();
    QCOMPARE(b.valueText(), QStringLiteral("12.00"));
}

void TestBarGr::ticks_data()
{
    QTest::addColumn<int>("intervals");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("four") << 4;
    QTest::newRow("ten") << 10;
    QTest::newRow("fifty") << 50;
}

void TestBarGr::ticks()
{
    QFETCH(int, intervals);
    BarGr b(*m_model);
    b.setNrIntervals(quint8(intervals));
    // A new bar has 10 intervals and so 11 ticks, one at each end of the scale as well as those
    // between.
    QCOMPARE(b.tickTwips().size(), 11); // the count takes effect at the next Redraw
    b.Redraw();
    const QVector<int> ticks = b.tickTwips();
    const QRect back = b.partTwips(BarGr::Part::Back);
    // Handled apart because no ticks at all are expected, not a single one, and the spacing below
    // divides by the interval count.
    if (intervals == 0) {
        QVERIFY(ticks.isEmpty());
    } else {
        QCOMPARE(ticks.size(), intervals + 1);
        // The ticks cover the same stretch as the bar, with the same 30 twip margins, so a value's
        // bar end lines up with the scale.
        QCOMPARE(ticks.first(), back.top() + 30);
        QCOMPARE(ticks.last(), back.top() + back.height() - 30);
        const double d = double(back.height() - 60) / intervals;
        // Each tick is measured from the top one, so rounding errors may not add up along the
        // scale; one twip is allowed at any of them.
        for (int i = 0; i <= intervals; ++i)
            QVERIFY(qAbs(ticks.at(i) - (back.top() + 30 + i * d)) <= 1);
    }
    // On screen: black pixels just right of the frame at each tick (none when 0).
    const QImage img = b.grab().toImage();
    const QRect backPx = b.partRect(BarGr::Part::Back);
    // right() is the last column inside the frame, so this looks at the second column outside it,
    // clear of the frame's own pixels.
    const int x = backPx.right() + 2;
    int blackRows = 0;
    for (int y = backPx.top(); y <= backPx.bottom(); ++y) {
        if (img.pixelColor(x, y) == QColor(Qt::black))
            ++blackRows;
    }
    if (intervals == 0)
        QCOMPARE(blackRows, 0);
    else if (intervals <= 10)
        QCOMPARE(blackRows, intervals + 1);
    else
        QVERIFY(blackRows > 10); // ticks closer than a pixel merge
}

void TestBarGr::minimumSize()
{
    BarGr b(*m_model);
    // Both sizes are below the minimum on purpose: 200 by 500 twips is asked for, 300 by at least
    // 1000 must come out.
    b.resize(200 / BarGr::TwipsPerPixel, 500 / BarGr::TwipsPerPixel);
    QCOMPARE(b.width() * BarGr::TwipsPerPixel, 300);
    QVERIFY(b.height() * BarGr::TwipsPerPixel >= 1000);
    // The height ends on a whole pixel, so it may exceed 1000 twips, but by less than one pixel.
    QVERIFY(b.height() * BarGr::TwipsPerPixel < 1000 + BarGr::TwipsPerPixel);
    // Laid out for the enforced size: the frame keeps a positive height.
    QVERIFY(b.partTwips(BarGr::Part::Back).height() > 60);
    // 100 is the creation maximum, so the bar should fill its whole travel; it can only be visible
    // if the enforced height leaves some travel.
    b.setValue(100);
    QVERIFY(b.barVisible());
}

void TestBarGr::limitClickOpensDialog_data()
{
    QTest::addColumn<bool>("upper");
    QTest::addColumn<int>("item");
    // 29 and 30 are the positions of the upper and lower limit within a channel's row of
    // Para_data.
    QTest::newRow("upper limit") << true << 29;
    QTest::newRow("lower limit") << false << 30;
}

void TestBarGr::limitClickOpensDialog()
{
    QFETCH(bool, upper);
    QFETCH(int, item);
    BarGr b(*m_model);
    // Channel numbers start at 1 and model rows at 0, so channel 7 uses row 6, in Para_data and in
    // EditCh alike.
    b.setNrPM(7);
    b.setNumDecimals(0);
    b.setMax(1370);
    b.setMin(-200);
    // Start values that differ from the expected 6 and 29 or 30, so the checks below prove that
    // the click wrote them.
    m_model->EditCh = 0;
    m_model->Sel_item = 10;
    m_model->Para_data[6][29] = 1370;
    m_model->Para_data[6][30] = -200;
    QSignalSpy opened(&b, &BarGr::limitDialogRequested);
    QSignalSpy clicks(&b, &BarGr::Click);
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b));

    const BarGr::Part part = upper ? BarGr::Part::MaxText : BarGr::Part::MinText;
    QTest::mouseClick(&b, Qt::LeftButton, {}, b.partRect(part).center());

    QCOMPARE(m_beeps, 1);
    QCOMPARE(m_model->EditCh, 6);
    QCOMPARE(m_model->Sel_item, item);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toInt(), item);
    const auto range = opened.at(0).at(1).value<RangeResult>();
    QVERIFY(range.valid);
    QCOMPARE(range.Now_data, upper ? QStringLiteral("1370") : QStringLiteral("-200"));
    // A click on a limit is used up by the dialog request and does not also reach the host as
    // Click.
    QCOMPARE(clicks.count(), 0);
}

void TestBarGr::limitClickRefused_data()
{
    QTest::addColumn<int>("nrPM");
    QTest::addColumn<bool>("autoTuning");
    QTest::addColumn<int>("editCh");
    // EditCh moves to 12 - 1 = 11 before auto-tuning stops the click, while Sel_item keeps its old
    // 10.
    QTest::newRow("auto-tuning: EditCh still set") << 12 << true << 11;
    // With no usable channel the click stops earlier, so EditCh keeps the 3 it was given.
    QTest::newRow("no channel number") << 0 << false << 3;
    QTest::newRow("channel number above 95") << 96 << false << 3;
}

void TestBarGr::limitClickRefused()
{
    QFETCH(int, nrPM);
    QFETCH(bool, autoTuning);
    QFETCH(int, editCh);
    BarGr b(*m_model);
    b.setNrPM(quint8(nrPM));
    m_model->EditCh = 3;
    m_model->Sel_item = 10;
    // Keeps the index within rows 0 to 94, since the other two rows of the table use channel
    // numbers that have no model row. A 1 in item 11 marks the channel as auto-tuning.
    if (nrPM >= 1 && nrPM <= 95)
        m_model->Para_data[nrPM - 1][11] = autoTuning ? 1 : 0;
    QSignalSpy opened(&b, &BarGr::limitDialogRequested);
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    QTest::mouseClick(&b, Qt::LeftButton, {}, b.partRect(BarGr::Part::MinText).center());
    // The beep answers the click itself, so it sounds even when no dialog follows.
    QCOMPARE(m_beeps, 1);
    QCOMPARE(m_model->EditCh, editCh);
    QCOMPARE(m_model->Sel_item, 10);
    QCOMPARE(opened.count(), 0);
    QVERIFY(m_msgs.texts.isEmpty());
}

void TestBarGr::otherClicksRaiseClick()
{
    BarGr b(*m_model);
    // A valid channel, so that the missing dialog request is due to the part clicked and not to a
    // refusal.
    b.setNrPM(1);
    QSignalSpy clicks(&b, &BarGr::Click);
    QSignalSpy opened(&b, &BarGr::limitDialogRequested);
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    for (BarGr::Part p : {BarGr::Part::Index, BarGr::Part::Bar, BarGr::Part::ValueText})
        QTest::mouseClick(&b, Qt::LeftButton, {}, b.partRect(p).center());
    QCOMPARE(clicks.count(), 3);
    QCOMPARE(opened.count(), 0);
    QCOMPARE(m_beeps, 0);
}

void TestBarGr::notices_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("notifies");
    QTest::newRow("TipText") << QByteArray("TipText") << QVariant(QStringLiteral("tip")) << true;
    QTest::newRow("NrPM") << QByteArray("NrPM") << QVariant(5) << true;
    QTest::newRow("NrIntervals") << QByteArray("NrIntervals") << QVariant(4) << true;
    QTest::newRow("NumDecimals") << QByteArray("NumDecimals") << QVariant(2) << true;
    QTest::newRow("Value") << QByteArray("Value") << QVariant(12.5f) << true;
    QTest::newRow("AlarmMin") << QByteArray("AlarmMin") << QVariant(1.f) << true;
    QTest::newRow("AlarmMax") << QByteArray("AlarmMax") << QVariant(2.f) << true;
    QTest::newRow("Min") << QByteArray("Min") << QVariant(-5.f) << true;
    QTest::newRow("Max") << QByteArray("Max") << QVariant(500.f) << true;
    // The one property here that changes the bar without telling the host.
    QTest::newRow("Alarmstatas") << QByteArray("Alarmstatas") << QVariant(4) << false;
}

void TestBarGr::notices()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(bool, notifies);
    BarGr b(*m_model);
    QSignalSpy spy(&b, &BarGr::propertyChanged);
    // The main window sets the properties by name.
    QVERIFY(b.setProperty(property.constData(), value));
    if (notifies) {
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QString::fromLatin1(property));
    } else {
        QCOMPARE(spy.count(), 0);
    }
    // Setting the same value again still tells the host.
    spy.clear();
    // The notice follows the act of setting, not a change of value, so it must come again for an
    // equal value.
    b.setProperty(property.constData(), value);
    QCOMPARE(spy.count(), notifies ? 1 : 0);
}

void TestBarGr::unchangedSetsDoNotRepaint()
{
    BarGr b(*m_model);
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    // Sets everything in one go, decimals before limits, so that captions are formed with the
    // right decimals.
    const auto refresh = [&b](float pv, int status) {
        b.setNumDecimals(1);
        b.setMax(400);
        b.setMin(-100);
        b.setAlarmstatas(short(status));
        b.setValue(pv);
    };
    refresh(123.4f, 0);
    // Delivers the paints owed to showing and the first refresh before counting starts.
    QCoreApplication::processEvents();
    PaintCounter counter;
    // The counter is declared after the bar and so is destroyed first; Qt drops a destroyed filter
    // by itself.
    b.installEventFilter(&counter);
    for (int i = 0; i < 5; ++i) {
        // The status word changes from 0 to 3 but its colour does not, so comparing raw status
        // words would cause a needless repaint.
        refresh(123.4f, 0x0003); // outputs only: same colour
        QCoreApplication::processEvents();
    }
    QCOMPARE(counter.paints, 0);
    // On a span of 500, a step of 0.1 moves the bar by far less than a pixel, so it is the changed
    // caption that calls for this repaint.
    refresh(123.5f, 0);
    QCoreApplication::processEvents();
    QVERIFY(counter.paints >= 1);
    counter.paints = 0;
    refresh(123.5f, 0x0004);
    QCoreApplication::processEvents();
    QVERIFY(counter.paints >= 1);
}

void TestBarGr::partialRepaintMatchesFullPaint_data()
{
    // Monospace families that desktops ship. Their glyphs reach out of the caption boxes
    // by different amounts (Noto Sans Mono below its box at 9 points).
    QTest::addColumn<QString>("family");
    // Used just for the skip message, to tell whoever runs the suite what to install.
    QTest::addColumn<QString>("package");
    QTest::newRow("DejaVu Sans Mono") << "DejaVu Sans Mono"
                                      << "fonts-dejavu-core";
    QTest::newRow("Noto Sans Mono") << "Noto Sans Mono"
                                    << "fonts-noto-mono";
    QTest::newRow("Liberation Mono") << "Liberation Mono"
                                     << "fonts-liberation";
    QTest::newRow("Noto Sans Mono CJK JP") << "Noto Sans Mono CJK JP"
                                           << "fonts-noto-cjk";
}

void TestBarGr::partialRepaintMatchesFullPaint()
{
    // What reached the screen through the small repaints must equal a whole repaint.
    QFETCH(QString, family);
    QFETCH(QString, package);
    // A missing font skips the row instead of failing it, since the fonts installed differ between
    // machines.
    if (!QFontDatabase::hasFamily(family))
        QSKIP(qPrintable(family + QStringLiteral(" is not installed (package ") + package + QLatin1Char(')')));
    // The limit captions ask for MS Gothic; the value takes the widget's font.
    QFont::insertSubstitution(QStringLiteral("MS Gothic"), family);
    // Makes sure the substitution took effect; otherwise the row would test some other font's
    // glyphs under this family's name.
    QCOMPARE(QFontInfo(QFont(QStringLiteral("MS Gothic"))).family(), family);
    BarGr b(*m_model);
    b.setFont(QFont(family, 9));
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    // The steps make the bar grow from 0.45 to 0.9 of its travel, vanish below the minimum,
    // return, fill up and drop to about 0.015, while captions change length and colours switch.
    // Each move leaves old pixels that a small repaint has to clear.
    const struct {
        int decimals;
        float max, min, value;
        int status;
    } steps[] = {
        {1, 400, -100, 123.4f, 0}, {1, 400, -100, 350, 0x0004}, {1, 400, -100, -150, 0x0100},
        {2, 40, -10, 12.34f, 0},   {0, 1370, 0, 1370, 0x000C},  {0, 1370, 0, 20, 0},
    };
    QScreen *screen = b.screen();
    QVERIFY(screen);
    for (const auto &st : steps) {
        b.setNumDecimals(quint8(st.decimals));
        b.setMax(st.max);
        b.setMin(st.min);
        b.setAlarmstatas(short(st.status));
        b.setValue(st.value);
        // Lets the pending small repaints reach the window before it is captured.
        QCoreApplication::processEvents();
        // grabWindow() reads what the screen holds, while grab() below renders the widget anew.
        // Both go to the same format so that the comparison is about pixels alone.
        const QImage onScreen = screen->grabWindow(b.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage whole = b.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(onScreen.size(), whole.size());
        QVERIFY2(onScreen == whole, qPrintable(QStringLiteral("%1, after value %2").arg(family).arg(st.value)));
    }
}

void TestBarGr::storedProperties()
{
    platform::PropertyStore store;
    {
        BarGr b(*m_model);
        b.ReadProperties(store);
        // Reading an empty store puts the stored-property defaults in place, and these are not the
        // creation values: the alarm limits go from 0 and 0 to 10 and 90.
        QCOMPARE(b.alarmMin(), 10.f);
        QCOMPARE(b.alarmMax(), 90.f);
        QCOMPARE(b.maxText(), QStringLiteral("100.0"));
        b.WriteProperties(store);
        QCOMPARE(store.size(), 0); // nothing differs from the defaults

        b.setNumDecimals(2);
        b.setMin(-50);
        b.setMax(250);
        b.setValue(12.5f);
        b.setAlarmMin(1);
        b.setAlarmMax(2);
        b.setNrPM(17);
        b.setNrIntervals(5);
        b.setTipText(QStringLiteral("Furnace"));
        b.WriteProperties(store);
    }
    // One entry for each of the nine properties changed above, all of them now different from
    // their defaults. The first bar is gone by this point, so the store alone carries the values
    // over.
    QCOMPARE(store.size(), 9);
    QCOMPARE(store.read<float>(QStringLiteral("Max"), 0.f), 250.f);

    BarGr c(*m_model);
    c.ReadProperties(store);
    QCOMPARE(c.min(), -50.f);
    QCOMPARE(c.max(), 250.f);
    QCOMPARE(c.value(), 12.5f);
    QCOMPARE(c.alarmMin(), 1.f);
    QCOMPARE(c.alarmMax(), 2.f);
    QCOMPARE(c.nrPM(), quint8(17));
    QCOMPARE(c.nrIntervals(), quint8(5));
    QCOMPARE(c.numDecimals(), quint8(2));
    QCOMPARE(c.tipText(), QStringLiteral("Furnace"));
    // The limits were captioned with the decimals in force before NumDecimals was read.
    QCOMPARE(c.maxText(), QStringLiteral("250.0"));
}

void TestBarGr::storedPropertiesReadInOrder()
{
    platform::PropertyStore store;
    // The last argument is the default, and the value must differ from it to be stored. The
    // maximum is read while one decimal is in force, hence 12.3; with the decimals read first,
    // more digits would show.
    store.write(QStringLiteral("Max"), 12.3456f, 100.f);
    store.write(QStringLiteral("NumDecimals"), 9, 1);
    store.write(QStringLiteral("NrIntervals"), 80, 10);
    BarGr b(*m_model);
    b.ReadProperties(store);
    QCOMPARE(b.maxText(), QStringLiteral("12.3"));
    QCOMPARE(b.numDecimals(), quint8(5));
    QCOMPARE(b.nrIntervals(), quint8(50));
    // The order of the messages shows that NrIntervals is read before NumDecimals, although the
    // store received them the other way round.
    QCOMPARE(m_msgs.texts, QStringList({QStringLiteral("Number of X grids must be less than 50"),
                                        QStringLiteral("Number of decimals must be less than 5")}));
}

void TestBarGr::hiddenChannelShowsNothing()
{
    QWidget host;
    host.resize(80, 190);
    BarGr shown(*m_model, &host), hidden(*m_model, &host);
    shown.move(0, 0);
    hidden.move(40, 0);
    // Gives the hidden bar a colour that the other one does not use, so a single stray pixel can
    // be traced to it.
    hidden.setAlarmstatas(0x0004);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    hidden.setVisible(false);
    const QImage img = host.grab().toImage();
    const QColor blue(0, 0, 255), alarm = colourFromBgr(A1);
    int bluePx = 0, alarmPx = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            bluePx += img.pixelColor(x, y) == blue;
            alarmPx += img.pixelColor(x, y) == alarm;
        }
    }
    // Proves that the grab holds a painted bar; without it, an empty picture would pass the next
    // check.
    QVERIFY(bluePx > 0);
    QCOMPARE(alarmPx, 0);
}

void TestBarGr::screenshots()
{
    QWidget host;
    host.resize(4 * 40, 190);
    struct State {
        float min, max, value;
        int decimals, status, channel;
    };
    // A bar within its scale, one at full height with an alarm, one on a scale below zero with a
    // fault, and one at its minimum, where no bar shows.
    const State states[] = {
        {-100, 400, 123.4f, 1, 0x0000, 1},
        {0, 1370, 1370, 0, 0x0004, 2},
        {-50, 0, -10, 1, 0x0100, 3},
        {0, 100, 0, 2, 0x000C, 4},
    };
    // Each bar has both this owner and the host as its parent. The vector is declared after the
    // host and so is destroyed first, and a child widget leaves its parent when deleted, so
    // nothing is deleted twice.
    std::vector<std::unique_ptr<BarGr>> bars;
    int x = 0;
    for (const State &s : states) {
        auto b = std::make_unique<BarGr>(*m_model, &host);
        b->move(x, 0);
        x += 40;
        b->setNrPM(quint8(s.channel));
        b->setNumDecimals(quint8(s.decimals));
        b->setMax(s.max);
        b->setMin(s.min);
        b->setAlarmstatas(short(s.status));
        b->setValue(s.value);
        bars.push_back(std::move(b));
    }
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    const QImage img = host.grab().toImage();
    // The one check on the picture itself; its look is left to whoever opens the saved file.
    QVERIFY(!img.isNull());
    saveShot(img, QStringLiteral("bargr_states"));
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestBarGr)
#include "tst_bargr.moc"
