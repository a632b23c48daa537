#pragma once
// Numbers as the chart reads them from its captions and value texts, and the point and
// segment of one trace on the plot area's own scale (9000 wide, 3800 high, y downward).
#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace chart {

constexpr int ScaleW = 9000;      // plot area scale width
constexpr int ScaleH = 3800;      // plot area scale height
constexpr int BottomAxisY = 3792; // bottom axis line; values below the range sit on it
constexpr int RightAxisX = 8992;

// Nearest whole number, halves to the even neighbour (400.5 -> 400, 401.5 -> 402),
// limited to the type's range instead of overflowing.
qint64 roundHalfEven(double v);
qint16 toInteger(double v);
qint32 toLong(double v);

// The number as a caption shows it: whole numbers without decimals, others with the
// decimals they need ("200.5"); no leading blank.
QString numberText(double v);

// Value units per plot unit for the Y limits, as single precision.
float yUnitFor(int yHigh, int yLow);

struct TracePoint {
    int y = 0;        // the point's height
    qint64 prevY = 0; // where the vertical segment up to it starts
};

// One trace's point for one tick. now: the latest text; before: the text of the previous
// point; first: the first tick after Start (the segment then starts at the current value).
// A zero Y span gives finite, limited heights instead of dividing by zero.
TracePoint tracePoint(QStringView now, QStringView before, bool first, int yHigh, int yLow, float yUnit);

} // namespace chart
