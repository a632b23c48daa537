/*
 * Draws lines and points given in scale units into a fixed-size image and paints that image onto
 * the widget at whatever size it has. Drawing goes through one painter that begin() opens and
 * end() closes; a lone line() or point() opens and closes its own. While a painter is open,
 * changed pixels are gathered in m_dirty, and end() turns them into one repaint request in widget
 * pixels.
 */
#include "controls/chart/PlotCanvas.h"

#include "controls/chart/ChartMath.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace chart {

namespace {
// Scale positions far outside the area only need to stay outside it.
qint64 bounded(qint64 v, qint64 limit)
{
    return std::clamp<qint64>(v, -limit, limit);
}

// Rounds toward minus infinity. Plain division would turn x = -1 (-600 / 9000) into pixel 0 and
// draw it on the left edge; here it gives -1 and stays outside.
int floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return int(q);
}
} // namespace

PlotCanvas::PlotCanvas(QWidget *parent) : QWidget(parent), m_image(ImageW, ImageH, QImage::Format_RGB32)
{
    m_image.fill(Qt::white);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QPoint PlotCanvas::toImage(qint64 x, qint64 y)
{
    // The limit keeps the product within 64 bits and the pixel within int: 10,000,000 * 600 / 9000
    // is 666,666.
    x = bounded(x, 10'000'000);
    y = bounded(y, 10'000'000);
    return {floorDiv(x * ImageW, ScaleW), floorDiv(y * ImageH, ScaleH)};
}

void PlotCanvas::clear()
{
    m_image.fill(Qt::white);
    touch(m_image.rect());
}

void PlotCanvas::begin()
{
    // Calls are not counted: a second begin() changes nothing, and the first end() closes the
    // painter.
    if (m_painter)
        return;
    m_painter = new QPainter(&m_image);
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    // A new painter starts with its default pen, so the remembered colour no longer holds.
    m_penSet = false;
}

void PlotCanvas::usePen(QRgb colour)
{
    // a point and its segment share a colour; the pen changes only between traces
    if (m_penSet && m_penColour == colour)
        return;
    // Width 0 is a cosmetic pen, one pixel wide under any transform.
    m_painter->setPen(QPen(QColor::fromRgb(colour), 0));
    m_penColour = colour;
    m_penSet = true;
}

void PlotCanvas::end()
{
    if (!m_painter)
        return;
    m_painter->end();
    delete m_painter;
    m_painter = nullptr;
    if (!m_dirty.isEmpty()) {
        // map the changed image pixels to widget pixels, one pixel of margin for rounding
        const double sx = double(width()) / ImageW;
        const double sy = double(height()) / ImageH;
        // For a widget 300 pixels wide the factor is 0.5: image column 100, one pixel wide, asks
        // for widget columns 49 to 52.
        const QRect r(int(std::floor(m_dirty.left() * sx)) - 1, int(std::floor(m_dirty.top() * sy)) - 1,
                      int(std::ceil(m_dirty.width() * sx)) + 3, int(std::ceil(m_dirty.height() * sy)) + 3);
        update(r);
        m_dirty = QRect();
    }
}

void PlotCanvas::touch(const QRect &imageRect)
{
    const QRect r = imageRect.intersected(m_image.rect());
    if (r.isEmpty())
        return;
    if (m_painter)
        m_dirty |= r;
    else
        update();
}

void PlotCanvas::line(qint64 x1, qint64 y1, qint64 x2, qint64 y2, QRgb colour)
{
    const bool own = !m_painter;
    if (own)
        begin();
    const QPoint a = toImage(x1, y1), b = toImage(x2, y2);
    usePen(colour);
    m_painter->drawLine(a, b);
    touch(QRect(a, b).normalized().adjusted(0, 0, 1, 1));
    if (own)
        end();
}

void PlotCanvas::point(qint64 x, qint64 y, QRgb colour)
{
    const QPoint p = toImage(x, y);
    // Checked before begin(), so a point outside opens no painter.
    if (!m_image.rect().contains(p))
        return;
    const bool own = !m_painter;
    if (own)
        begin();
    usePen(colour);
    m_painter->drawPoint(p);
    touch(QRect(p, QSize(1, 1)));
    if (own)
        end();
}

void PlotCanvas::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    const QRect target = e->rect();
    if (size() == m_image.size()) {
        p.drawImage(target, m_image, target);
        return;
    }
    // only the exposed part of the image, scaled
    const double sx = double(ImageW) / std::max(1, width());
    const double sy = double(ImageH) / std::max(1, height());
    // The exposed widget rectangle is mapped back to image pixels: at a width of 300, x = 49 with
    // width 4 reads the image from 98 over 8 pixels.
    const QRectF source(target.x() * sx, target.y() * sy, target.width() * sx, target.height() * sy);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRectF(target), m_image, source);
}

} // namespace chart
