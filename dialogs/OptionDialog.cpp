/*
 * Builds a selection window whose frames all lie in one grid cell, with at most one shown at a
 * time. The constructor walks Item_table and makes a frame for each distinct choice list, plus
 * special ones for the input type and the unit. showFrameAndSelect then picks the frame of an item
 * and checks its current value, and choiceFor reads the operator's choice back. Items that point
 * to the same list share its frame and radio buttons, so a frame has to be selected anew for each
 * item.
 */
#include "dialogs/OptionDialog.h"

#include "core/ItemTable.h"
#include "core/RangeRules.h"
#include "core/ValueText.h"
#include "platform/ui/TitleRoom.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <span>

namespace option {

// InputType and Unit count as framed even without a choice list; an item the table does not know
// is not framed.
bool framed(int item)
{
    const ItemInfo *info = itemInfo(item);
    return info && (info->choices || item == item::InputType || item == item::Unit);
}

QString sensorCaption(int type)
{
    const SensorInfo *s = sensorInfo(type);
    if (!s)
        return QString();
    // A linear type shows its range text alone; the temperature types add the unit and the sensor
    // name.
    if (s->scale == SensorScale::Linear)
        return QString::fromLatin1(s->rangeText);
    const QString unit = LoadResString(s->scale == SensorScale::Celsius ? str::DegC : str::DegF);
    const QString sensor = s->sensorStringId ? LoadResString(s->sensorStringId) : QString::fromLatin1(s->sensorText);
    return QString::fromLatin1(s->rangeText) + QLatin1Char(' ') + unit + QLatin1Char(' ') + sensor;
}

} // namespace option

namespace {

// Checks the option of index value and no other; value outside the array checks none.
void selectOnly(std::span<QRadioButton *const> opts, int value)
{
    for (size_t i = 0; i < opts.size(); ++i) {
        QRadioButton *b = opts[i];
        if (!b)
            continue;
        // An exclusive option that is checked cannot be unchecked otherwise.
        b->setAutoExclusive(false);
        b->setChecked(int(i) == value);
        // Exclusive again, so that a click on one option clears the others.
        b->setAutoExclusive(true);
    }
}

bool sameText(const ChoiceText &a, const ChoiceText &b)
{
    // An id of 0 means built-in text. When only one side has an id the two differ, so a built-in
    // text never equals a string table entry.
    if (a.stringId != 0 || b.stringId != 0)
        return a.stringId == b.stringId;
    return qstrcmp(a.builtIn, b.builtIn) == 0;
}

// The value option i of a list stands for: the first option with its text.
int valueOfOption(const ChoiceList &list, size_t i)
{
    // With the texts A, B, A, option 2 finds its text at index 0 and yields 0, while options 0 and
    // 1 yield their own index.
    for (size_t k = 0; k < i; ++k)
        if (sameText(list.texts[k], list.texts[i]))
            return int(k);
    return int(i);
}

} // namespace

OptionDialog::OptionDialog(Model &model, const QString &prefix, bool withSensor, bool withToggles, QWidget *parent)
    : QDialog(parent), m(model), m_prefix(prefix)
{
    // Closing destroys the dialog, so it has to live on the heap and no pointer to it may be used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(LoadResString(str::ItemSelectionTitle));
    titleroom::keepTitleWhole(this);
    // Must come before the first frame: makeFrame and the button column below cast layout() to
    // this grid.
    new QGridLayout(this);

    for (const ItemInfo &info : Item_table) {
        if (info.choices) {
            // The first item that uses a list makes its frame and later ones find it. Items of
            // another kind than Choice make one only when withToggles is set.
            if ((info.kind == ItemKind::Choice || withToggles) && !choiceFrameFor(info.id))
                addChoiceFrame(*info.choices);
        } else if (info.id == item::InputType) {
            if (withSensor)
                addSensorFrame();
        } else if (info.id == item::Unit) {
            addUnitFrame();
        }
    }
    // The original names of the options it had; a frame works without them.
    nameOptions(Option_lock, item::MemorySave);
    nameOptions(Option_cool, item::CoolActionMode);
    nameOptions(Option_alarm, item::Alarm1Type);
    nameOptions(Option_out, item::OutputOff);
    nameOptions(Option_onoff, item::PowerOnStatus);
    nameOptions(Option_reigi, item::Alarm1Energized);
    nameOptions(Option_keep, item::Alarm1Hold);
    nameOptions(Option_hc, item::DirectReverse);
    nameOptions(Option_inout, item::InputAbnormalOutput);
    nameOptions(Option_dp, item::DecimalPlace);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    for (QPushButton *b : {Command1, Command2}) {
        // Enter must not press OK or Cancel while the focus is on an option.
        b->setAutoDefault(false);
        b->setMinimumWidth(88);
    }
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addStretch();
    static_cast<QGridLayout *>(layout())->addLayout(buttons, 0, 1);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

QGroupBox *OptionDialog::makeFrame(const QString &name, int captionId)
{
    auto *g = new QGroupBox(LoadResString(captionId), this);
    g->setObjectName(m_prefix + name);
    // Every frame goes into the same cell, so two visible ones would overlap; m_frames lets
    // showFrameAndSelect hide them all.
    static_cast<QGridLayout *>(layout())->addWidget(g, 0, 0, Qt::AlignTop | Qt::AlignLeft);
    m_frames << g;
    return g;
}

void OptionDialog::addChoiceFrame(const ChoiceList &list)
{
    const QString name = QString::fromLatin1(list.name);
    ChoiceFrame f{&list, makeFrame(name, list.captionId), {}};
    auto *lay = new QVBoxLayout(f.box);
    for (size_t i = 0; i < list.texts.size(); ++i) {
        auto *b = new QRadioButton(choiceText(list.texts[i]), f.box);
        b->setObjectName(QStringLiteral("Option_%1_%2").arg(name).arg(i));
        lay->addWidget(b);
        // A repeated text is hidden but keeps its place in options, so an index there still equals
        // the item's value.
        if (valueOfOption(list, i) != int(i))
            b->hide();
        f.options.push_back(b);
    }
    m_choiceFrames.push_back(std::move(f));
}

void OptionDialog::addSensorFrame()
{
    // Three columns of twelve input types.
    m_sensorFrame = makeFrame(QStringLiteral("sensor"), str::InputType);
    auto *lay = new QGridLayout(m_sensorFrame);
    for (int i = 0; i < SensorCount; ++i) {
        auto *b = new QRadioButton(option::sensorCaption(i), m_sensorFrame);
        b->setObjectName(QStringLiteral("Option_sensor_%1").arg(i));
        // Filled column by column: type 13 lands in row 1 of column 1.
        lay->addWidget(b, i % 12, i / 12);
        Option_sensor[size_t(i)] = b;
    }
}

void OptionDialog::addUnitFrame()
{
    m_unitFrame = makeFrame(QStringLiteral("unit"), str::ChoiceUnitSelection);
    auto *lay = new QVBoxLayout(m_unitFrame);
    Text_unit = new QLineEdit(QStringLiteral("%"), m_unitFrame);
    Text_unit->setObjectName(QStringLiteral("Text_unit"));
    lay->addWidget(Text_unit);
}

const OptionDialog::ChoiceFrame *OptionDialog::choiceFrameFor(int item) const
{
    const ItemInfo *info = itemInfo(item);
    if (!info || !info->choices)
        return nullptr;
    // Lists are compared by address, not by content. The result is null when the item has no list
    // or when the constructor made no frame for it.
    for (const ChoiceFrame &f : m_choiceFrames)
        if (f.list == info->choices)
            return &f;
    return nullptr;
}

QGroupBox *OptionDialog::frameForItem(int item) const
{
    if (const ChoiceFrame *f = choiceFrameFor(item))
        return f->box;
    if (item == item::InputType)
        return m_sensorFrame;
    if (item == item::Unit)
        return m_unitFrame;
    return nullptr;
}

// The span only views the dialog's own buttons, so it must not outlive them. It is empty for the
// unit, which is typed as text.
std::span<QRadioButton *const> OptionDialog::optionsFor(int item) const
{
    if (const ChoiceFrame *f = choiceFrameFor(item))
        return f->options;
    // Without the sensor frame its buttons were never made, and choiceFor reads each entry without
    // a null check.
    if (item == item::InputType && m_sensorFrame)
        return Option_sensor;
    return {};
}

// Gives no value when nothing is checked or the item has no options, so a caller has to tell that
// apart from choice 0.
std::optional<int> OptionDialog::choiceFor(int item) const
{
    const std::span<QRadioButton *const> options = optionsFor(item);
    for (size_t i = 0; i < options.size(); ++i) {
        if (!options[i]->isChecked())
            continue;
        const ChoiceFrame *f = choiceFrameFor(item);
        // A repeated text reports the value of its first option, whichever of them is checked.
        return f ? valueOfOption(*f->list, i) : int(i);
    }
    return std::nullopt;
}

void OptionDialog::showFrameAndSelect(int item, int value)
{
    for (QGroupBox *g : m_frames)
        g->hide();
    if (QGroupBox *g = frameForItem(item))
        g->show();
    // A value outside the list leaves every option unchecked, and choiceFor then returns nothing
    // until the operator picks one.
    selectOnly(optionsFor(item), value);
    // Last, so that the window is fitted to the frame now shown.
    adjustSize();
}

void OptionDialog::Command1_Click()
{
    okAction();
}

void OptionDialog::Command2_Click()
{
    reject();
}

void OptionDialog::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Command1->setVisible(true);
    QDialog::changeEvent(e);
}

void OptionDialog::keyPressEvent(QKeyEvent *e)
{
    // There is no cancel button: Escape does nothing.
    if (e->key() == Qt::Key_Escape) {
        // Accepted here, the key does not reach QDialog, which would reject the dialog.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
