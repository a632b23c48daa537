#pragma once
// The chart's plot area: a white picture on a scale of 9000 x 3800 units (origin top
// left, y downward). What is drawn stays in a retained image of fixed size, which is
// painted scaled to the widget, so covering, uncovering or resizing never loses a trace.
// Drawing outside the area is cut at its edges.
#include <QImage>
#include <QRect>
#include <QWidget>

class QPainter;

namespace chart {

class PlotCanvas : public QWidget
{
    Q_OBJECT
public:
    // The image's size: one pixel per 15 units, the area's size on a 96 dpi screen.
    static constexpr int ImageW = 600;
    static constexpr int ImageH = 254;

    explicit PlotCanvas(QWidget *parent = nullptr);

    // Whole area white (traces and grid gone).
    void clear();

    // Drawing in scale units. Calls between begin() and end() share one painter; end()
    // schedules a repaint of only the part that changed.
    void begin();
    void end();
    void line(qint64 x1, qint64 y1, qint64 x2, qint64 y2, QRgb colour);
    void point(qint64 x, qint64 y, QRgb colour);

    const QImage &image() const { return m_image; }
    // Image pixel of a scale position.
    static QPoint toImage(qint64 x, qint64 y);

    QSize sizeHint() const override { return {ImageW, ImageH}; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    void touch(const QRect &imageRect);
    void usePen(QRgb colour);
    QImage m_image;
    QPainter *m_painter = nullptr;
    QRect m_dirty; // image pixels changed since the last repaint request
    QRgb m_penColour = 0;
    bool m_penSet = false;
};

} // namespace chart
