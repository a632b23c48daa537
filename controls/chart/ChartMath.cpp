/*
 * Turns caption texts and numbers into bounded whole numbers, and those into plot heights. Values
 * are limited before they are rounded or narrowed, so NaN, infinity and huge input still give a
 * defined result. tracePoint builds on this and expects the unit that yUnitFor gives for the same
 * limits.
 */
#include "controls/chart/ChartMath.h"

#include "core/LeadingNumber.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace chart {

namespace {

// Segment heights far outside the area are cut at its edges anyway; keeping them in a
// modest range keeps the painter's arithmetic safe.
constexpr double SegmentLimit = 1.0e6;

// NaN fails both comparisons and would pass through, hence the separate test.
double limited(double v, double lo, double hi)
{
    if (std::isnan(v))
        return 0.0;
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

qint64 roundHalfEven(double v)
{
    constexpr double lo = double(std::numeric_limits<qint64>::min());
    constexpr double hi = 9.2233720368547748e18; // just below 2^63
    v = limited(v, lo, hi);
    // nearbyint follows the rounding mode, which is to-nearest-even unless someone changed it
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    if (mode != FE_TONEAREST)
        std::fesetround(mode);
    // Converting 2^63 to qint64 would be undefined, so the top is mapped by hand.
    if (r >= hi)
        return std::numeric_limits<qint64>::max();
    return qint64(r);
}

qint16 toInteger(double v)
{
    // Limiting comes before narrowing: 40000 gives 32767 instead of wrapping.
    return qint16(roundHalfEven(limited(v, -32768.0, 32767.0)));
}

qint32 toLong(double v)
{
    return qint32(roundHalfEven(limited(v, -2147483648.0, 2147483647.0)));
}

QString numberText(double v)
{
    if (std::isnan(v) || std::isinf(v))
        return QStringLiteral("0");
    // Whole numbers avoid the 'g' format, which may switch to an exponent.
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

float yUnitFor(int yHigh, int yLow)
{
    return float(double(yHigh - yLow) / double(ScaleH));
}

TracePoint tracePoint(QStringView now, QStringView before, bool first, int yHigh, int yLow, float yUnit)
{
    const double nowValue = leadingNumber(now);
    const qint64 c = toLong(nowValue);
    const double p = first ? nowValue : leadingNumber(before);
    const double unit = double(yUnit);

    TracePoint t;
    // With limits 400 and 0 the unit is about 0.105, so a previous value of 100 gives 300 / 0.105,
    // or 2850. With equal limits the division yields NaN or infinity, which limited turns into 0
    // or the segment limit.
    t.prevY = roundHalfEven(limited((double(yHigh) - p) / unit, -SegmentLimit, SegmentLimit));
    if (c > yHigh) {
        t.y = 1;
    } else if (c < yLow) {
        t.y = BottomAxisY;
    } else {
        t.y = int(roundHalfEven(limited(double(yHigh - c) / unit, -SegmentLimit, SegmentLimit)));
        // A value equal to yLow computes to 3800, below the axis line, and is lifted to 3792.
        if (t.y >= ScaleH)
            t.y = BottomAxisY;
        if (t.prevY >= ScaleH)
            t.prevY = BottomAxisY;
    }
    return t;
}

} // namespace chart
