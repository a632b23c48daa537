#include "controls/chart/ChartMath.h"

#include <cfenv>
#include <charconv>
#include <string>
#include <cmath>
#include <limits>

namespace chart {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Segment heights far outside the area are cut at its edges anyway; keeping them in a
// modest range keeps the painter's arithmetic safe.
constexpr double SegmentLimit = 1.0e6;

double limited(double v, double lo, double hi)
{
    if (std::isnan(v))
        return 0.0;
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

double leadingNumber(QStringView text)
{
    // Called for every trace on every tick: collects the number's characters without
    // touching the heap for ordinary texts, and converts them locale-independently.
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skip = [&] {
        while (i < n && isBlank(text[i]))
            ++i;
    };
    auto digitAt = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };
    std::string buf;
    skip();
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        if (text[i] == u'-')
            buf.push_back('-');
        ++i;
        skip();
    }
    bool any = false;
    while (digitAt(i)) {
        buf.push_back(char(text[i].unicode()));
        any = true;
        ++i;
        skip();
    }
    if (i < n && text[i] == u'.') {
        buf.push_back('.');
        ++i;
        skip();
        while (digitAt(i)) {
            buf.push_back(char(text[i].unicode()));
            any = true;
            ++i;
            skip();
        }
    }
    if (!any)
        return 0.0;
    bool negativeExponent = false;
    if (i < n && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        qsizetype j = i + 1;
        std::string exp = "e";
        while (j < n && isBlank(text[j]))
            ++j;
        if (j < n && (text[j] == u'-' || text[j] == u'+')) {
            negativeExponent = text[j] == u'-';
            if (negativeExponent)
                exp.push_back('-');
            ++j;
        }
        bool expDigits = false;
        while (j < n && (digitAt(j) || isBlank(text[j]))) {
            if (!isBlank(text[j])) {
                exp.push_back(char(text[j].unicode()));
                expDigits = true;
            }
            ++j;
        }
        if (expDigits)
            buf += exp;
    }
    double v = 0.0;
    const char *first = buf.data();
    const char *last = buf.data() + buf.size();
    const auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec == std::errc::result_out_of_range) {
        if (negativeExponent)
            return 0.0;
        return buf.front() == '-' ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    }
    if (ec != std::errc() || std::isnan(v))
        return 0.0;
    if (std::isinf(v))
        return v < 0 ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    return v;
}

qint64 roundHalfEven(double v)
{
    constexpr double lo = double(std::numeric_limits<qint64>::min());
    constexpr double hi = 9.2233720368547748e18;  // just below 2^63
    v = limited(v, lo, hi);
    // nearbyint follows the rounding mode, which is to-nearest-even unless someone changed it
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    if (mode != FE_TONEAREST)
        std::fesetround(mode);
    if (r >= hi)
        return std::numeric_limits<qint64>::max();
    return qint64(r);
}

qint16 toInteger(double v)
{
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
    t.prevY = roundHalfEven(limited((double(yHigh) - p) / unit, -SegmentLimit, SegmentLimit));
    if (c > yHigh) {
        t.y = 1;
    } else if (c < yLow) {
        t.y = BottomAxisY;
    } else {
        t.y = int(roundHalfEven(limited(double(yHigh - c) / unit, -SegmentLimit, SegmentLimit)));
        if (t.y >= ScaleH)
            t.y = BottomAxisY;
        if (t.prevY >= ScaleH)
            t.prevY = BottomAxisY;
    }
    return t;
}

} // namespace chart
