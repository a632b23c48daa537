#pragma once
// Colours as the settings store, the chart files and the controls keep them: a 24-bit
// number with red in the low byte (0x00BBGGRR).
#include <QColor>
#include <QRgb>
#include <QtGlobal>

// Bits above the low 24 are ignored.
constexpr QRgb rgbFromBgr(qint32 bgr)
{
    return qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QColor colourFromBgr(qint32 bgr);
// Any colour spec is taken in its RGB form; alpha is dropped.
qint32 bgrFromColour(const QColor &c);

// The display's colours: lamps, status labels and bars.
namespace displaycolour {
inline constexpr qint32 White = 0xFFFFFF;
inline constexpr qint32 Red = 0x0000FF;
inline constexpr qint32 Green = 0x00C000;
inline constexpr qint32 Yellow = 0x00FFFF;
inline constexpr qint32 LightYellow = 0x80FFFF;
inline constexpr qint32 Blue = 0xFF0000;
} // namespace displaycolour
