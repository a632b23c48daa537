/*
 * Builds the small controls around the plot and turns mouse and state events into signals or label
 * text. Both arrows of ChartUpDown end in stepBy, which reads the buddy label, writes the new
 * number back and then signals, so a receiver can read the label at once. WrapButton lays a child
 * label over a push button without text of its own and hands size, enabled state and text colour
 * on to it.
 */
#include "controls/chart/ChartWidgets.h"

#include "controls/chart/ChartMath.h"
#include "core/LeadingNumber.h"

#include <QEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace chart {

ChartUpDown::ChartUpDown(QLabel *buddy, int min, int max, int step, QWidget *parent)
    : QWidget(parent), m_buddy(buddy), m_min(min), m_max(max), m_step(step)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFixedSize(16, 11);
        lay->addWidget(b);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { stepUp(); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepDown(); });
    setFixedSize(16, 22);
}

bool ChartUpDown::stepUp()
{
    return stepBy(m_step);
}

bool ChartUpDown::stepDown()
{
    return stepBy(-m_step);
}

// The number is limited before the step, but the end test compares with the number as shown. With
// -200 to 2000 and a step of 50, 1980 goes up to 2000, a shown 2500 is pulled back to 2000 and
// counts as a step, and 2000 itself gives false without a signal.
bool ChartUpDown::stepBy(int delta)
{
    if (!isEnabled())
        return false;
    const qint64 shown = roundHalfEven(leadingNumber(m_buddy->text()));
    const qint64 from = std::clamp<qint64>(shown, m_min, m_max);
    const qint64 to = std::clamp<qint64>(from + delta, m_min, m_max);
    if (to == shown)
        return false;
    m_buddy->setText(QString::number(to));
    emit changed();
    return true;
}

void ChartUpDown::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::EnabledChange) {
        m_up->setEnabled(isEnabled());
        m_down->setEnabled(isEnabled());
    }
    QWidget::changeEvent(e);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *e)
{
    QLabel::mouseReleaseEvent(e);
    // Releasing after dragging off the label is no click.
    if (e->button() == Qt::LeftButton && isEnabled() && rect().contains(e->position().toPoint()))
        emit clicked();
}

WrapButton::WrapButton(const QString &text, QWidget *parent) : QPushButton(parent), m_label(new QLabel(text, this))
{
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(text);
}

void WrapButton::setCaption(const QString &text)
{
    m_label->setText(text);
    setAccessibleName(text);
}

QString WrapButton::caption() const
{
    return m_label->text();
}

QSize WrapButton::sizeHint() const
{
    return {120, 40};
}

void WrapButton::resizeEvent(QResizeEvent *e)
{
    QPushButton::resizeEvent(e);
    m_label->setGeometry(rect().adjusted(4, 2, -4, -2));
}

void WrapButton::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::EnabledChange)
        m_label->setEnabled(isEnabled());
    else if (e->type() == QEvent::PaletteChange) {
        // The label draws with WindowText while a button's caption uses ButtonText; copying it
        // lets a recoloured button recolour its caption.
        QPalette p = m_label->palette();
        p.setColor(QPalette::WindowText, palette().color(QPalette::ButtonText));
        m_label->setPalette(p);
    }
    QPushButton::changeEvent(e);
}

} // namespace chart
