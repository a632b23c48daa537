/*
 * Converts between QColor and the stored 24-bit number, carrying no alpha either way.
 */
#include "core/BgrColour.h"

QColor colourFromBgr(qint32 bgr)
{
    return QColor(rgbFromBgr(bgr));
}

qint32 bgrFromColour(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return qint32(rgb.red()) | (qint32(rgb.green()) << 8) | (qint32(rgb.blue()) << 16);
}
