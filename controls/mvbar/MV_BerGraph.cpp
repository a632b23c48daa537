/*
 * Draws a horizontal output bar over a printed 0 to 100 scale and holds a set of properties that
 * can be saved to and loaded from a property store. A new value becomes text, the text becomes a
 * bar width in twips, and paintEvent() converts the twip geometry to pixels. Value and colour
 * changes repaint only the bar's area. The other properties are just stored and announced. Loading
 * fills the members without touching the bar, which catches up when mvValue() and mvColor() are
 * next called.
 */
#include "controls/mvbar/MV_BerGraph.h"

#include "core/BgrColour.h"
#include "platform/PropertyStore.h"

#include <QApplication>
#include <QPainter>

#include <cmath>

MV_BerGraph::MV_BerGraph(QWidget *parent) : QWidget(parent)
{
    // Qt tries the families in order, so the font is found under either its Japanese or its Latin
    // name before the generic fallback.
    m_scaleFont.setFamilies(
        {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("sans-serif")});
    m_scaleFont.setPointSize(9);
    m_scaleFont.setBold(true);
    m_barColor = colourFromBgr(DefaultColor);
    m_font = ambientFont();
    // Qt no longer clears the background before painting, so paintEvent() has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(MV_BerGraph::sizeHint()); // no subclass exists yet while constructing
}

// Serves as the default for the Font property in InitProperties(), ReadProperties() and
// WriteProperties(), so it follows the parent at the time of the call.
QFont MV_BerGraph::ambientFont() const
{
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

void MV_BerGraph::InitProperties()
{
    m_backColor = 0;
    m_foreColor = 0;
    m_enabled = false;
    m_font = ambientFont();
    m_backStyle = 0;
    m_borderStyle = 0;
    m_maxValue = 1050;
    m_minValue = -50;
    m_mvValue = 0;
    m_mvColor = QVariant(qint32(DefaultColor));
    setTriggerText(QStringLiteral("0"));
    if (m_bar.topLeft() != m_back.topLeft()) {
        update(barRect());
        m_bar.moveTopLeft(m_back.topLeft());
        update(barRect());
    }
}

// The defaults here must stay equal to those in InitProperties() and WriteProperties(), or a
// property left at its default could come back changed.
void MV_BerGraph::ReadProperties(const platform::PropertyStore &store)
{
    m_backColor = store.read<qint32>(QStringLiteral("BackColor"), 0);
    m_foreColor = store.read<qint32>(QStringLiteral("ForeColor"), 0);
    m_enabled = store.read<bool>(QStringLiteral("Enabled"), false);
    m_font = store.read<QFont>(QStringLiteral("Font"), ambientFont());
    m_backStyle = store.read<qint16>(QStringLiteral("BackStyle"), 0);
    m_borderStyle = store.read<qint16>(QStringLiteral("BorderStyle"), 0);
    m_maxValue = store.read<qint16>(QStringLiteral("MaxValue"), 1050);
    m_minValue = store.read<qint16>(QStringLiteral("MinValue"), -50);
    m_mvValue = store.read<qint16>(QStringLiteral("MvValue"), 0);
    // Read without a type because the colour is held as a variant; paintColor() decides later
    // whether it is usable.
    m_mvColor = store.read(QStringLiteral("MvColor"), QVariant(qint32(DefaultColor)));
}

void MV_BerGraph::WriteProperties(platform::PropertyStore &store) const
{
    store.write(QStringLiteral("BackColor"), m_backColor, qint32(0));
    store.write(QStringLiteral("ForeColor"), m_foreColor, qint32(0));
    store.write(QStringLiteral("Enabled"), m_enabled, false);
    store.write(QStringLiteral("Font"), m_font, ambientFont());
    // fromValue() keeps the 16-bit type inside the variant; building a QVariant directly from a
    // qint16 would store an int.
    store.write(QStringLiteral("BackStyle"), QVariant::fromValue(m_backStyle), QVariant::fromValue(qint16(0)));
    store.write(QStringLiteral("BorderStyle"), QVariant::fromValue(m_borderStyle), QVariant::fromValue(qint16(0)));
    store.write(QStringLiteral("MaxValue"), QVariant::fromValue(m_maxValue), QVariant::fromValue(qint16(1050)));
    store.write(QStringLiteral("MinValue"), QVariant::fromValue(m_minValue), QVariant::fromValue(qint16(-50)));
    store.write(QStringLiteral("MvValue"), QVariant::fromValue(m_mvValue), QVariant::fromValue(qint16(0)));
    store.write(QStringLiteral("MvColor"), m_mvColor, QVariant(qint32(DefaultColor)));
}

// ---- held-only properties ---------------------------------------------------------

void MV_BerGraph::setBackColor(qint32 c)
{
    m_backColor = c;
    emit propertyChanged(QStringLiteral("BackColor"));
}

void MV_BerGraph::setForeColor(qint32 c)
{
    m_foreColor = c;
    emit propertyChanged(QStringLiteral("ForeColor"));
}

// Stores the flag only; the widget's own enabled state is not changed.
void MV_BerGraph::setStoredEnabled(bool on)
{
    m_enabled = on;
    emit propertyChanged(QStringLiteral("Enabled"));
}

void MV_BerGraph::setStoredFont(const QFont &f)
{
    m_font = f;
    emit propertyChanged(QStringLiteral("Font"));
}

void MV_BerGraph::setBackStyle(qint16 v)
{
    m_backStyle = v;
    emit propertyChanged(QStringLiteral("BackStyle"));
}

void MV_BerGraph::setBorderStyle(qint16 v)
{
    m_borderStyle = v;
    emit propertyChanged(QStringLiteral("BorderStyle"));
}

// The limits do not rescale the bar: barWidthFor() and the ticks in paintEvent() use fixed
// numbers.
void MV_BerGraph::setMaxValue(qint16 v)
{
    m_maxValue = v;
    emit propertyChanged(QStringLiteral("MaxValue"));
}

void MV_BerGraph::setMinValue(qint16 v)
{
    m_minValue = v;
    emit propertyChanged(QStringLiteral("MinValue"));
}

// ---- the bar ----------------------------------------------------------------------

qint16 MV_BerGraph::mvValue()
{
    setTriggerText(QString::number(m_mvValue));
    return m_mvValue;
}

void MV_BerGraph::setMvValue(qint16 v)
{
    m_mvValue = v;
    setTriggerText(QString::number(v));
    emit propertyChanged(QStringLiteral("MvValue"));
}

QVariant MV_BerGraph::mvColor()
{
    paintColor(m_mvColor);
    return m_mvColor;
}

void MV_BerGraph::setMvColor(const QVariant &c)
{
    m_mvColor = c;
    paintColor(c);
    emit propertyChanged(QStringLiteral("MvColor"));
}

// Turns tenths of a percent into twips, two per tenth, starting at -5 %: -50 gives 0, 0 gives 100,
// 500 gives 1100 and 1000 gives 2100.
int MV_BerGraph::barWidthFor(double tenths)
{
    // Clamped to the scale's ends, so an output beyond -5 % or 105 % never leaves
    // the background.
    const double w = (tenths + 50) * 2;
    if (!(w > 0))
        return 0;
    if (w > MaxBarWidth)
        return MaxBarWidth;
    return int(std::lround(w));
}

// Text that is not an integer counts as 0, which is a bar 100 twips wide, not an empty one.
// Unchanged text or an unchanged width returns early without a repaint.
void MV_BerGraph::setTriggerText(const QString &text)
{
    if (text == m_text1)
        return;
    m_text1 = text;
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    const int w = barWidthFor(ok ? v : 0);
    if (w == m_bar.width())
        return;
    // The old area is invalidated before the width changes and the new one after, so a shrinking
    // bar leaves no remnant.
    update(barRect());
    m_bar.setWidth(w);
    update(barRect());
}

void MV_BerGraph::paintColor(const QVariant &c)
{
    // The colour goes through a 32-bit integer; a value that is no number or does not
    // fit leaves the bar as it was.
    bool ok = false;
    const double d = c.toDouble(&ok);
    // The range test must come before the cast, since converting an out-of-range double to an
    // integer is undefined.
    if (!ok || !std::isfinite(d) || d < -2147483648.0 || d > 2147483647.0)
        return;
    const QColor col = colourFromBgr(qint32(std::nearbyint(d)));
    if (col == m_barColor)
        return;
    m_barColor = col;
    update(barRect());
}

// Rounds the edges rather than the size, so rectangles that share an edge in twips share it in
// pixels too. The right edge is left plus width because QRect::right() is one less.
QRect MV_BerGraph::toPixels(const QRect &tw)
{
    const auto px = [](int t) { return int(std::lround(double(t) / TwipsPerPixel)); };
    const int l = px(tw.left()), t = px(tw.top());
    const int r = px(tw.left() + tw.width()), b = px(tw.top() + tw.height());
    return QRect(l, t, r - l, b - t);
}

QSize MV_BerGraph::sizeHint() const
{
    return QSize(LayoutWidth / TwipsPerPixel, LayoutHeight / TwipsPerPixel);
}

void MV_BerGraph::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));

    const QRect back = toPixels(m_back);
    p.fillRect(back, palette().color(QPalette::Base));
    p.setPen(palette().color(QPalette::WindowText));
    // A one-pixel outline extends one pixel past the rectangle at the right and bottom, hence the
    // adjustment.
    p.drawRect(back.adjusted(0, 0, -1, -1));

    const QRect bar = toPixels(m_bar);
    // At -5 % or below the width is 0, and the outline must be skipped along with the fill.
    if (bar.width() > 0 && bar.height() > 0) {
        p.fillRect(bar, m_barColor);
        p.setPen(Qt::black);
        p.drawRect(bar.adjusted(0, 0, -1, -1));
    }

    // Ticks every 10 %, from 0 % at 340 to 100 % at 2340.
    p.setPen(palette().color(QPalette::WindowText));
    for (int i = 0; i <= 10; ++i) {
        // The 200-twip step equals 100 tenths at two twips each, matching barWidthFor(); the 50 %
        // tick (i = 5) falls at 1340.
        const QRect tick = toPixels(QRect(340 + 200 * i, 490, 0, 110));
        p.drawLine(tick.left(), tick.top(), tick.left(), tick.bottom());
    }

    p.setFont(m_scaleFont);
    p.setPen(palette().color(QPalette::WindowText));
    const int a = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    p.drawText(toPixels(QRect(290, 600, 135, 255)), a, QStringLiteral("0"));
    p.drawText(toPixels(QRect(1240, 600, 255, 255)), a, QStringLiteral("50"));
    p.drawText(toPixels(QRect(2180, 600, 375, 255)), a, QStringLiteral("100"));
}
