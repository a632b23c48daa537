#include "controls/bargraph/BarGr.h"

#include "core/LeadingNumber.h"
#include "core/Model.h"
#include "platform/PropertyStore.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Messages.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace {

constexpr int StatusMask = 0x13FC;

int clampToByte(double v)
{
    if (!(v > 0))
        return 0;
    if (v > 255)
        return 255;
    return int(std::nearbyint(v));
}

} // namespace

BarGr::BarGr(Model &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    m_labelFont.setFamilies(
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"), QStringLiteral("monospace")});
    m_labelFont.setStyleHint(QFont::TypeWriter);
    m_labelFont.setPointSize(9);
    m_barColor = colourFromBgr(DefaultBarColor);

    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize((MinWidth + TwipsPerPixel - 1) / TwipsPerPixel, (MinHeight + TwipsPerPixel - 1) / TwipsPerPixel);
    resize(LayoutWidth / TwipsPerPixel, LayoutHeight / TwipsPerPixel);

    // Creation order matters: the limits are captioned while NumDecimals is still 0.
    setMin(0);
    setMax(100);
    setValue(50);
    setNrPM(0);
    setNumDecimals(1);
    setNrIntervals(10);
    Redraw();
}

// ---- properties -------------------------------------------------------------------

void BarGr::setTipText(const QString &text)
{
    m_tipText = text;
    emit propertyChanged(QStringLiteral("TipText"));
}

quint8 BarGr::nrPM() const
{
    return quint8(clampToByte(leadingNumber(m_indexText)));
}

void BarGr::setNrPM(quint8 n)
{
    setCaption(m_indexText, QString::number(n), Part::Index);
    flushDirty();
    emit propertyChanged(QStringLiteral("NrPM"));
}

void BarGr::setNrIntervals(quint8 n)
{
    if (n > MaxIntervals) {
        platform::messages().show(QStringLiteral("Number of X grids must be less than 50"), QStringLiteral("Warning"),
                                  platform::MsgButtons::Ok, platform::MsgIcon::Critical);
        n = MaxIntervals;
    }
    m_nrIntervals = n; // takes effect at the next Redraw
    emit propertyChanged(QStringLiteral("NrIntervals"));
}

void BarGr::setNumDecimals(quint8 n)
{
    if (n > MaxDecimals) {
        platform::messages().show(QStringLiteral("Number of decimals must be less than 5"), QStringLiteral("Warning"),
                                  platform::MsgButtons::Ok, platform::MsgIcon::Critical);
        n = MaxDecimals;
    }
    m_numDecimals = n; // texts follow at their next set
    emit propertyChanged(QStringLiteral("NumDecimals"));
}

void BarGr::setValue(float v)
{
    m_value = v;
    SetValue();
    emit propertyChanged(QStringLiteral("Value"));
}

void BarGr::setAlarmMin(float v)
{
    m_alarmMin = v;
    emit propertyChanged(QStringLiteral("AlarmMin"));
}

void BarGr::setAlarmMax(float v)
{
    m_alarmMax = v;
    emit propertyChanged(QStringLiteral("AlarmMax"));
}

float BarGr::min() const
{
    return float(m_minNum);
}

void BarGr::setMin(float v)
{
    setCaption(m_minText, limitText(v, m_numDecimals), Part::MinText);
    m_minNum = leadingNumber(m_minText);
    flushDirty();
    emit propertyChanged(QStringLiteral("Min"));
}

float BarGr::max() const
{
    return float(m_maxNum);
}

void BarGr::setMax(float v)
{
    setCaption(m_maxText, limitText(v, m_numDecimals), Part::MaxText);
    m_maxNum = leadingNumber(m_maxText);
    flushDirty();
    emit propertyChanged(QStringLiteral("Max"));
}

void BarGr::setAlarmstatas(short status)
{
    const QColor c = colourFromBgr(alarmColor(m_model, status));
    if (c != m_barColor) {
        m_barColor = c;
        if (m_barVisible)
            m_dirty |= partRect(Part::Bar);
        flushDirty();
    }
}

// ---- drawing rules ----------------------------------------------------------------

qint32 BarGr::alarmColor(const Model &model, int status)
{
    switch (status & StatusMask) {
    case 0:
        return DefaultBarColor;
    case 0x0004:
        return model.Alm1color;
    case 0x0008:
        return model.Alm2color;
    case 0x0010:
        return model.Alm3color;
    case 0x0020:
        return model.Alm4color;
    case 0x0040:
    case 0x0080:
    case 0x0100:
    case 0x0200:
    case 0x1000:
        return FaultColor;
    default:
        return model.Alm_other;
    }
}

QString BarGr::limitText(float v, int decimals)
{
    QString s;
    if (decimals <= 0)
        s = QString::number(double(v), 'g', 7); // as short as it needs to be
    else
        s = QString::number(double(v), 'f', decimals);
    // A limit that rounds to zero reads "0", never "-0".
    if (s.startsWith(QLatin1Char('-')) && leadingNumber(s) == 0)
        s.remove(0, 1);
    return s;
}

QString BarGr::valueText(float v, int decimals)
{
    QString s = QString::number(double(v), 'f', qMax(decimals, 0));
    if (s.startsWith(QLatin1Char('-')) && leadingNumber(s) == 0)
        s.remove(0, 1);
    return s;
}

void BarGr::Redraw()
{
    const int sw = width() * TwipsPerPixel;
    const int sh = height() * TwipsPerPixel;
    m_laidOutFor = size();

    m_valueLabel.moveTop(sh - 285);
    m_minLabel.moveTop(sh - 495);
    m_maxLabel.moveTop(215);
    m_back = QRect(30, 400, sw * 2 / 3, sh - 880);
    m_bar = QRect(m_back.left() + 30, m_bar.top(), m_back.width() - 60, m_bar.height());

    // Ticks: top of the bar's travel, its bottom and the equal steps between.
    m_ticks.clear();
    if (m_nrIntervals > 0) {
        const double y0 = m_back.top() + 30;
        const double d = double(m_back.height() - 60) / m_nrIntervals;
        for (int i = 0; i <= m_nrIntervals; ++i)
            m_ticks.append(int(std::lround(y0 + i * d)));
    }
    update();
    SetValue();
}

void BarGr::SetValue()
{
    // A scale that lies wholly at or below zero still draws: the share is taken on the
    // span, whatever its sign.
    const float mx = max(), mn = min();
    float f = 0;
    if (mx != mn)
        f = (m_value - mn) / (mx - mn);
    if (!(f > 0)) // also a share that is not a number
        f = 0;
    if (f > 1)
        f = 1;

    const int travel = m_back.height() - 60;
    // The bar takes whole pixels, as a label does.
    const int h = int(std::lround(f * float(travel) / TwipsPerPixel)) * TwipsPerPixel;
    const int top = m_back.top() + m_back.height() - 30 - h;
    setBar(f > 0, top, h);
    setCaption(m_valueText, valueText(m_value, m_numDecimals), Part::ValueText);
    flushDirty();
}

void BarGr::flushDirty()
{
    // One rectangle per change: many small ones cost the repaint more than they save.
    if (m_dirty.isEmpty())
        return;
    update(m_dirty);
    m_dirty = QRect();
}

// ---- stored properties ------------------------------------------------------------

void BarGr::ReadProperties(const platform::PropertyStore &store)
{
    setMin(store.read<float>(QStringLiteral("Min"), 0.f));
    setMax(store.read<float>(QStringLiteral("Max"), 100.f));
    setValue(store.read<float>(QStringLiteral("Value"), 50.f));
    setAlarmMin(store.read<float>(QStringLiteral("AlarmMin"), 10.f));
    setAlarmMax(store.read<float>(QStringLiteral("AlarmMax"), 90.f));
    setNrPM(quint8(clampToByte(store.read<int>(QStringLiteral("NrPM"), 0))));
    setNrIntervals(quint8(clampToByte(store.read<int>(QStringLiteral("NrIntervals"), 10))));
    setNumDecimals(quint8(clampToByte(store.read<int>(QStringLiteral("NumDecimals"), 1))));
    setTipText(store.read<QString>(QStringLiteral("TipText"), QString()));
}

void BarGr::WriteProperties(platform::PropertyStore &store) const
{
    store.write(QStringLiteral("Min"), min(), 0.f);
    store.write(QStringLiteral("Max"), max(), 100.f);
    store.write(QStringLiteral("Value"), value(), 50.f);
    store.write(QStringLiteral("AlarmMin"), alarmMin(), 10.f);
    store.write(QStringLiteral("AlarmMax"), alarmMax(), 90.f);
    store.write(QStringLiteral("NrPM"), QVariant::fromValue(nrPM()), QVariant::fromValue(quint8(0)));
    store.write(QStringLiteral("NrIntervals"), QVariant::fromValue(nrIntervals()), QVariant::fromValue(quint8(10)));
    store.write(QStringLiteral("NumDecimals"), QVariant::fromValue(numDecimals()), QVariant::fromValue(quint8(1)));
    store.write(QStringLiteral("TipText"), tipText(), QString());
}

// ---- geometry and painting --------------------------------------------------------

QRect BarGr::partTwips(Part p) const
{
    switch (p) {
    case Part::Index:
        return m_index;
    case Part::MaxText:
        return m_maxLabel;
    case Part::Back:
        return m_back;
    case Part::Bar:
        return m_bar;
    case Part::MinText:
        return m_minLabel;
    case Part::ValueText:
        return m_valueLabel;
    }
    return {};
}

QRect BarGr::toPixels(const QRect &tw)
{
    // Edges are converted, not sizes, so neighbouring parts meet without gaps.
    const auto px = [](int t) { return int(std::lround(double(t) / TwipsPerPixel)); };
    const int l = px(tw.left()), t = px(tw.top());
    const int r = px(tw.left() + tw.width()), b = px(tw.top() + tw.height());
    return QRect(l, t, r - l, b - t);
}

QRect BarGr::partRect(Part p) const
{
    return toPixels(partTwips(p));
}

void BarGr::setCaption(QString &caption, const QString &text, Part part)
{
    if (caption == text)
        return;
    m_dirty |= captionReach(part); // the old glyphs
    caption = text;
    layOutCaption(part, text);
    m_dirty |= captionReach(part);
}

void BarGr::layOutCaption(Part part, const QString &text)
{
    Shown &shown = m_shown[size_t(part)];
    shown = Shown();
    if (text.isEmpty())
        return;
    // The fonts as a painter on this widget resolves them.
    QRawFont &raw = part == Part::ValueText ? m_rawValueFont : m_rawLabelFont;
    if (!raw.isValid())
        raw = QRawFont::fromFont(part == Part::ValueText ? QFont(font(), this)
                                                         : QFont(m_labelFont.resolve(font()), this));
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    qreal x = 0;
    for (qsizetype i = 0; i < glyphs.size() && i < advances.size(); ++i) {
        const QPointF at(x, raw.ascent());
        positions.append(at);
        shown.ink |= raw.boundingRect(glyphs.at(i)).translated(at);
        x += advances.at(i).x();
    }
    shown.run.setRawFont(raw);
    shown.run.setGlyphIndexes(glyphs);
    shown.run.setPositions(positions);
    shown.width = x;
}

// A caption's label; labels laid out past the control's right edge end at it.
QRect BarGr::labelRect(Part part) const
{
    QRect r = partRect(part);
    if (r.right() > width() - 1)
        r.setRight(width() - 1);
    return r;
}

// Where a caption's text goes in its label: the value keeps off its frame.
QRect BarGr::textRect(Part part) const
{
    const QRect r = labelRect(part);
    return part == Part::ValueText ? r.adjusted(1, 1, -2, -1) : r;
}

// Every pixel a caption may paint: its label and its glyphs' ink, wherever a font puts it.
QRect BarGr::captionReach(Part part) const
{
    const QRect label = labelRect(part);
    const QRect text = textRect(part);
    const Shown &shown = m_shown[size_t(part)];
    if (shown.ink.isEmpty() || text.width() <= 0 || text.height() <= 0)
        return label;
    QRectF ink = shown.ink;
    if (shown.width <= text.width()) {
        ink.translate(text.left() + text.width() - shown.width, text.top());
    } else {
        const qreal k = text.width() / shown.width;
        ink = QRectF(text.left() + ink.left() * k, text.top() + ink.top(), ink.width() * k, ink.height());
    }
    // Anti-aliasing and hinting may touch a pixel beyond the outlines.
    return label | ink.toAlignedRect().adjusted(-1, -1, 1, 1);
}

// A one-line caption right-aligned in r; one wider than its label is squeezed
// horizontally rather than cut, so the operator always reads the whole number.
void BarGr::drawCaption(QPainter &p, Part part, const QRect &r)
{
    const Shown &shown = m_shown[size_t(part)];
    if (shown.width <= 0 || r.width() <= 0 || r.height() <= 0)
        return;
    if (shown.width <= r.width()) {
        p.drawGlyphRun(QPointF(r.left() + r.width() - shown.width, r.top()), shown.run);
        return;
    }
    p.save();
    p.translate(r.topLeft());
    p.scale(r.width() / shown.width, 1.0);
    p.drawGlyphRun(QPointF(0, 0), shown.run);
    p.restore();
}

void BarGr::setBar(bool visible, int top, int height)
{
    if (visible == m_barVisible && top == m_bar.top() && height == m_bar.height())
        return;
    QRect dirty = m_barVisible ? partRect(Part::Bar) : QRect();
    m_bar = QRect(m_bar.left(), top, m_bar.width(), height);
    m_barVisible = visible;
    if (visible)
        dirty |= partRect(Part::Bar);
    m_dirty |= dirty;
}

QSize BarGr::sizeHint() const
{
    return QSize(LayoutWidth / TwipsPerPixel, LayoutHeight / TwipsPerPixel);
}

QSize BarGr::minimumSizeHint() const
{
    return minimumSize();
}

void BarGr::resizeEvent(QResizeEvent *)
{
    if (size() != m_laidOutFor)
        Redraw();
}

void BarGr::paintEvent(QPaintEvent *event)
{
    // Only the parts inside the dirty area are drawn: a new value repaints the bar and
    // the value box, nothing else.
    const QRegion &dirty = event->region();
    QPainter p(this);
    const QColor face = palette().color(QPalette::Button);
    for (const QRect &r : dirty)
        p.fillRect(r, face);
    // A one-pixel frame as four filled lines (cheaper than a stroked rectangle).
    const auto frame = [&p](const QRect &r) {
        p.fillRect(r.left(), r.top(), r.width(), 1, Qt::black);
        p.fillRect(r.left(), r.bottom(), r.width(), 1, Qt::black);
        p.fillRect(r.left(), r.top(), 1, r.height(), Qt::black);
        p.fillRect(r.right(), r.top(), 1, r.height(), Qt::black);
    };

    // Ticks are drawn on the surface, under every label.
    const int tickX0 = int(std::lround(double(m_back.left() + m_back.width()) / TwipsPerPixel));
    const int tickX1 = int(std::lround(double(m_back.left() + m_back.width() + 60) / TwipsPerPixel));
    if (!m_ticks.isEmpty() && tickX1 > tickX0 && dirty.intersects(QRect(tickX0, 0, tickX1 - tickX0, height()))) {
        for (int y : m_ticks) {
            const int py = int(std::lround(double(y) / TwipsPerPixel));
            p.fillRect(tickX0, py, tickX1 - tickX0, 1, Qt::black);
        }
    }

    const QRect back = partRect(Part::Back);
    if (back.width() > 0 && back.height() > 0 && dirty.intersects(back))
        frame(back);
    if (m_barVisible) {
        const QRect bar = partRect(Part::Bar);
        if (bar.width() > 0 && bar.height() > 0 && dirty.intersects(bar))
            p.fillRect(bar, m_barColor);
    }

    // A caption is drawn wherever its glyphs may reach, not only inside its box: a partial
    // repaint then leaves what a whole one would, whatever the font.
    p.setPen(palette().color(QPalette::ButtonText));
    p.setFont(m_labelFont);
    if (dirty.intersects(captionReach(Part::Index))) {
        p.fillRect(labelRect(Part::Index), face);
        drawCaption(p, Part::Index, textRect(Part::Index));
    }
    if (dirty.intersects(captionReach(Part::MaxText)))
        drawCaption(p, Part::MaxText, textRect(Part::MaxText));
    if (dirty.intersects(captionReach(Part::MinText)))
        drawCaption(p, Part::MinText, textRect(Part::MinText));

    if (dirty.intersects(captionReach(Part::ValueText))) {
        const QRect val = labelRect(Part::ValueText);
        p.fillRect(val, face);
        p.setFont(font());
        drawCaption(p, Part::ValueText, textRect(Part::ValueText));
        frame(val);
    }
}

void BarGr::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // The label font takes what it does not set from the widget's font. The widget
        // repaints as a whole after a font change.
        m_rawValueFont = QRawFont();
        m_rawLabelFont = QRawFont();
        layOutCaption(Part::Index, m_indexText);
        layOutCaption(Part::MaxText, m_maxText);
        layOutCaption(Part::MinText, m_minText);
        layOutCaption(Part::ValueText, m_valueText);
    }
    QWidget::changeEvent(event);
}

// ---- operator ---------------------------------------------------------------------

int BarGr::partAt(const QPoint &pos) const
{
    // The limit labels take their clicks first; they sit over the frame's edges.
    for (Part part : {Part::MaxText, Part::MinText, Part::ValueText, Part::Index}) {
        if (partRect(part).contains(pos))
            return int(part);
    }
    if (m_barVisible && partRect(Part::Bar).contains(pos))
        return int(Part::Bar);
    if (partRect(Part::Back).contains(pos))
        return int(Part::Back);
    return -1;
}

void BarGr::mousePressEvent(QMouseEvent *event)
{
    m_pressedPart = event->button() == Qt::LeftButton ? partAt(event->position().toPoint()) : -2;
    event->accept();
}

void BarGr::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = m_pressedPart;
    m_pressedPart = -2;
    if (event->button() != Qt::LeftButton || pressed == -2)
        return;
    const bool limitPart = pressed == int(Part::MaxText) || pressed == int(Part::MinText);
    const int released = partAt(event->position().toPoint());
    if (limitPart) {
        if (released != pressed)
            return;
        if (pressed == int(Part::MaxText))
            limitClicked(item::ScalingHigh, m_maxText);
        else
            limitClicked(item::ScalingLow, m_minText);
        return;
    }
    if (rect().contains(event->position().toPoint()) && released != int(Part::MaxText)
        && released != int(Part::MinText))
        emit Click();
}

void BarGr::limitClicked(int item, const QString &caption)
{
    platform::beep();
    const double c = std::nearbyint(leadingNumber(m_indexText) - 1);
    if (!(c >= 0 && c < ChCount))
        return;
    const int ch = int(c);
    m_model.EditCh = ch;
    // Auto-tuning owns the channel's settings: no dialog, no message.
    if (m_model.Para_data[ch][item::At] == 1)
        return;
    m_model.Sel_item = item;
    const RangeResult range = SetRange_disp(m_model, caption);
    emit limitDialogRequested(item, range);
}

bool BarGr::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        const QRect index = partRect(Part::Index);
        if (!m_tipText.isEmpty() && index.contains(help->pos())) {
            QToolTip::showText(help->globalPos(), m_tipText, this, index);
            return true;
        }
    }
    return QWidget::event(e);
}
