#include "mainwindow/pages/PageWidgets.h"

#include "core/BgrColour.h"
#include "core/Model.h"
#include "core/ValueText.h"
#include "dialogs/NameWidth.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QColor>
#include <QLabel>
#include <QPalette>

#include <algorithm>
#include <memory>

namespace pagewidgets {

const QString NumberText = QStringLiteral("-32768.0");
const QString TenthsText = QStringLiteral("-3276.8");

QLabel *makeLabel(QWidget *parent, const QString &text)
{
    return new QLabel(text, parent);
}

QLabel *makeLamp(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    // Never lower than its text: a font with tall lines would cut it.
    l->setMinimumSize(QSize(22, 18).expandedTo(l->minimumSizeHint()));
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    return l;
}

QLabel *makeBoxLamp(QWidget *parent)
{
    QLabel *l = makeLamp(parent);
    l->setFixedSize(30, 18);
    return l;
}

QLabel *makeValue(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(70);
    return l;
}

void fixValueSize(QLabel *l, const QStringList &texts)
{
    l->ensurePolished();
    const QFontMetrics fm(l->font());
    QSize text(0, fm.height());
    for (const QString &t : texts)
        text = text.expandedTo(fm.size(0, t));
    const int frame = 2 * (l->frameWidth() + l->margin());
    l->setFixedSize(text.width() + fm.averageCharWidth() + frame,
                    std::max(l->sizeHint().height(), text.height() + frame + 2));
}

void fixNameSize(QLabel *l, NameRoom room)
{
    l->ensurePolished();
    const Language lang = currentLanguage();
    const QString widest = room == NameRoom::SingleByte ? names::widestSingleByteName(l->font(), lang)
                                                        : names::widestName(l->font(), lang);
    // No room beyond the widest name's: it is known exactly, and the page needs every
    // pixel for two halves of rows.
    const QFontMetrics fm(l->font());
    const QSize text = fm.size(0, widest);
    const int frame = 2 * (l->frameWidth() + l->margin());
    l->setFixedSize(text.width() + frame, std::max(l->sizeHint().height(), text.height() + frame + 2));
}

QStringList rangeTexts()
{
    // Each sensor range, and each linear signal with the widest limits.
    auto m = std::make_unique<Model>();
    auto &para = m->Para_data[0];
    para[item::ScalingHigh] = para[item::ScalingLow] = -32768;
    para[item::DecimalPlace] = 1;
    QStringList texts;
    for (int type = 0; type <= 35; ++type) {
        para[item::InputType] = qint16(type);
        texts << MakeRange(*m, 0);
    }
    return texts;
}

QStringList valueTexts(int item)
{
    // The input type shows its range; the unit, free text, gets the room of a number.
    if (item == item::InputType)
        return rangeTexts();
    const QStringList choices = choiceTexts(item);
    return choices.isEmpty() ? QStringList{NumberText} : choices;
}

void setBackColor(QWidget *w, qint32 bgr)
{
    Q_ASSERT(w);
    if (!w)
        return;
    const QColor c = colourFromBgr(bgr);
    if (w->palette().color(QPalette::Window) == c && w->autoFillBackground())
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void setLabelText(QLabel *l, const QString &text)
{
    Q_ASSERT(l);
    if (l && l->text() != text)
        l->setText(text);
}

void setShown(QWidget *w, bool shown)
{
    Q_ASSERT(w);
    if (!w)
        return;
    // A child not yet shown explicitly counts as hidden until its parent shows it, so
    // an explicit state is always set once, whatever isHidden() says.
    if (w->isHidden() == shown || !w->testAttribute(Qt::WA_WState_ExplicitShowHide))
        w->setVisible(shown);
}

} // namespace pagewidgets
