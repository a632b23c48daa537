// The chart's rounding and number texts, and where a trace's point and segment land.
#include "controls/chart/ChartMath.h"

#include <QtTest>

using namespace chart;

// Checks the chart's arithmetic without building a chart. Rounding comes first because tracePoint
// rests on it: the current reading is rounded to a whole number before its height is worked out,
// while the start of the segment uses the unrounded text. The height is the distance from the high
// limit divided by the unit from yUnitFor.
class tst_ChartMath : public QObject
{
    Q_OBJECT
private slots:
    void rounding_data();
    void rounding();
    void numberText_data();
    void numberText();
    void point_data();
    void point();
    void zeroSpanIsFinite();
};

void tst_ChartMath::rounding_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<qint64>("r");
    QTest::addColumn<int>("integer");
    // Halves go to the even neighbour, so 400.5 gives 400 and 401.5 gives 402. Both are exact in
    // binary, which makes them true ties.
    QTest::newRow("400.5 to even below") << 400.5 << qint64(400) << 400;
    QTest::newRow("401.5 to even above") << 401.5 << qint64(402) << 402;
    QTest::newRow("-0.5") << -0.5 << qint64(0) << 0;
    QTest::newRow("-1.5") << -1.5 << qint64(-2) << -2;
    QTest::newRow("2.4999") << 2.4999 << qint64(2) << 2;
    QTest::newRow("over 16 bits is limited") << 99999.0 << qint64(99999) << 32767;
    QTest::newRow("below 16 bits is limited") << -99999.0 << qint64(-99999) << -32768;
    // Converting a double that doesn't fit to an integer type is undefined in C++, so the value
    // has to be limited before the conversion. Both results stop at the top of their range.
    QTest::newRow("huge is limited") << 1e300 << std::numeric_limits<qint64>::max() << 32767;
}

void tst_ChartMath::rounding()
{
    QFETCH(double, v);
    QFETCH(qint64, r);
    QFETCH(int, integer);
    QCOMPARE(roundHalfEven(v), r);
    QCOMPARE(int(toInteger(v)), integer);
}

void tst_ChartMath::numberText_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 200.0 << "200";
    QTest::newRow("half") << 200.5 << "200.5";
    QTest::newRow("negative") << -50.0 << "-50";
    QTest::newRow("zero") << 0.0 << "0";
}

void tst_ChartMath::numberText()
{
    QFETCH(double, v);
    QFETCH(QString, text);
    // The chart:: prefix is needed: inside this slot the plain name finds the slot itself before
    // the function in the namespace.
    QCOMPARE(chart::numberText(v), text);
}

void tst_ChartMath::point_data()
{
    QTest::addColumn<int>("yHigh");
    QTest::addColumn<int>("yLow");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("first");
    QTest::addColumn<int>("y");
    QTest::addColumn<qint64>("prevY");

    // Y 0..400: the high limit at the top, the low limit on the bottom axis
    QTest::newRow("400 at top") << 400 << 0 << "400"
                                << "" << true << 0 << qint64(0);
    // For 0..400 one unit of value is 3800 / 400 = 9.5 units of height, so 200 lies (400 - 200) *
    // 9.5 = 1900 below the top.
    QTest::newRow("200 mid") << 400 << 0 << "200"
                             << "" << true << 1900 << qint64(1900);
    QTest::newRow("399") << 400 << 0 << "399"
                         << "" << true << 9 << qint64(9);
    QTest::newRow("1") << 400 << 0 << "1"
                       << "" << true << 3790 << qint64(3790);
    // The full distance would be 400 * 9.5 = 3800, but the point is held at the bottom axis, 3792.
    QTest::newRow("0 limited to axis") << 400 << 0 << "0"
                                       << "" << true << 3792 << qint64(3792);
    // the unit is single precision, a hair above 400/3800, so 9.5 units come out just below
    QTest::newRow("401 above") << 400 << 0 << "401"
                               << "" << true << 1 << qint64(-9);
    // A reading below the range holds the point on the axis but leaves the start of its segment
    // free, here at 401 * 9.5, just under 3809.5.
    QTest::newRow("-1 below") << 400 << 0 << "-1"
                              << "" << true << 3792 << qint64(3809);
    QTest::newRow("400.5 counts as 400") << 400 << 0 << "400.5"
                                         << "" << true << 0 << qint64(-5);
    // The rounded 402 is above the range, so the point goes to 1. The segment starts from the
    // unrounded 401.5: -1.5 * 9.5 = -14.25, which gives -14.
    QTest::newRow("401.5 counts as 402") << 400 << 0 << "401.5"
                                         << "" << true << 1 << qint64(-14);
    QTest::newRow("-0.5 counts as 0") << 400 << 0 << "-0.5"
                                      << "" << true << 3792 << qint64(3792);
    // later ticks start the segment at the previous text, unrounded
    QTest::newRow("from 400.5 to 200") << 400 << 0 << "200"
                                       << "400.5" << false << 1900 << qint64(-5);
    QTest::newRow("from 100 to 300") << 400 << 0 << "300"
                                     << "100" << false << 950 << qint64(2850);
    QTest::newRow("empty before counts as 0") << 400 << 0 << "200"
                                              << "" << false << 1900 << qint64(3792);
    // The segment's start is held at the axis when the new point is not below the range. In the
    // next row the point is below too, and the start stays at 500 * 9.5 = 4750.
    QTest::newRow("previous below range, point inside") << 400 << 0 << "10"
                                                        << "-100" << false << 3705 << qint64(3792);
    QTest::newRow("previous below range, point below") << 400 << 0 << "-5"
                                                       << "-100" << false << 3792 << qint64(4750);
    // another scale
    QTest::newRow("-200..2000 at 900") << 2000 << -200 << "900"
                                       << "" << true << 1900 << qint64(1900);
    QTest::newRow("text with unit") << 400 << 0 << " 100.0C"
                                    << "" << true << 2850 << qint64(2850);
    // Text without a number counts as 0, which lies on the axis here.
    QTest::newRow("no number in text") << 400 << 0 << "----"
                                       << "" << true << 3792 << qint64(3792);
}

void tst_ChartMath::point()
{
    QFETCH(int, yHigh);
    QFETCH(int, yLow);
    QFETCH(QString, now);
    QFETCH(QString, before);
    QFETCH(bool, first);
    QFETCH(int, y);
    QFETCH(qint64, prevY);
    const TracePoint t = tracePoint(now, before, first, yHigh, yLow, yUnitFor(yHigh, yLow));
    QCOMPARE(t.y, y);
    QCOMPARE(t.prevY, prevY);
}

void tst_ChartMath::zeroSpanIsFinite()
{
    // Y high equal to Y low: heights stay finite and within the painter's reach
    const float unit = yUnitFor(100, 100);
    // A span of zero gives a unit of exactly 0, so tracePoint must not simply divide by it.
    QCOMPARE(unit, 0.0f);
    for (const char *now : {"100", "150", "50", "abc"}) {
        for (const char *before : {"100", "0", "1e300", ""}) {
            const TracePoint t = tracePoint(QString::fromLatin1(now), QString::fromLatin1(before), false, 100, 100,
                                            unit);
            QVERIFY(t.y >= -1'000'000 && t.y <= 1'000'000);
            QVERIFY(t.prevY >= -1'000'000 && t.prevY <= 1'000'000);
        }
    }
    // With both limits at 100, a reading above them goes to 1 and one below them to the bottom
    // axis, as with a normal span.
    QCOMPARE(tracePoint(u"150", u"", true, 100, 100, unit).y, 1);
    QCOMPARE(tracePoint(u"50", u"", true, 100, 100, unit).y, BottomAxisY);
}

// These are plain calculations, so no application object is created. A test that needs widgets or
// an event loop would need another main macro.
QTEST_APPLESS_MAIN(tst_ChartMath)
#include "tst_chartmath.moc"
