#include "dialogs/OptionDialog.h"

#include "core/RangeRules.h"
#include "core/ValueText.h"
#include "dialogs/TitleRoom.h"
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

Frame frameOfItem(int item)
{
    switch (item) {
    case 26:
        return Frame::Lock;
    case 35:
        return Frame::Cool;
    case 39:
    case 40:
    case 58:
    case 59:
        return Frame::Alarm;
    case 49:
        return Frame::Out;
    case 50:
        return Frame::Onoff;
    case 51:
        return Frame::Reigi;
    case 52:
    case 53:
    case 60:
    case 61:
        return Frame::Keep;
    case 54:
        return Frame::Sensor;
    case 55:
        return Frame::Hc;
    case 63:
        return Frame::Inout;
    case 65:
        return Frame::Unit;
    case 66:
        return Frame::Dp;
    }
    return Frame::None;
}

QString sensorCaption(int type)
{
    const SensorInfo *s = sensorInfo(type);
    if (!s)
        return QString();
    if (s->scale == SensorScale::Linear)
        return QString::fromLatin1(s->rangeText);
    const QString unit = LoadResString(s->scale == SensorScale::Celsius ? str::DegC : str::DegF);
    const QString sensor = s->sensorStringId ? LoadResString(s->sensorStringId) : QString::fromLatin1(s->sensorText);
    return QString::fromLatin1(s->rangeText) + QLatin1Char(' ') + unit + QLatin1Char(' ') + sensor;
}

} // namespace option

namespace {

using option::Frame;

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
        b->setAutoExclusive(true);
    }
}

// Index of the first checked option, none when no option is checked.
std::optional<int> firstChecked(std::span<QRadioButton *const> opts)
{
    for (size_t i = 0; i < opts.size(); ++i)
        if (opts[i] && opts[i]->isChecked())
            return int(i);
    return std::nullopt;
}

} // namespace

OptionDialog::OptionDialog(Model &model, const QString &prefix, bool withSensor, bool withOut, QWidget *parent)
    : QDialog(parent), m(model)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(LoadResString(str::ItemSelectionTitle));
    titleroom::keepTitleWhole(this);

    auto *grid = new QGridLayout(this);
    auto makeFrame = [&](Frame f, const char *name, int captionId) {
        auto *g = new QGroupBox(LoadResString(captionId), this);
        g->setObjectName(prefix + QLatin1String(name));
        m_frames[size_t(f)] = g;
        grid->addWidget(g, 0, 0, Qt::AlignTop | Qt::AlignLeft);
        return g;
    };
    auto addOptions = [&](auto &arr, Frame f, const char *frameName, int frameCaption, const char *arrName,
                          std::initializer_list<QString> captions) {
        QGroupBox *g = makeFrame(f, frameName, frameCaption);
        auto *lay = new QVBoxLayout(g);
        size_t i = 0;
        for (const QString &c : captions) {
            auto *b = new QRadioButton(c, g);
            b->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(arrName)).arg(i));
            lay->addWidget(b);
            arr[i++] = b;
        }
    };
    auto s = [](int id) { return LoadResString(id); };

    addOptions(Option_lock, Frame::Lock, "lock", str::MemorySaveSelection, "Option_lock",
               {s(str::MemorySave), s(str::MemorySave), s(str::MemorySave), s(str::MemoryNoSave)});
    Option_lock[1]->hide();
    Option_lock[2]->hide();
    addOptions(Option_cool, Frame::Cool, "cool", str::CoolActionMode, "Option_cool",
               {s(str::ChoiceAirCooling), s(str::ChoiceOilCooling), s(str::ChoiceWaterCooling)});
    addOptions(Option_alarm, Frame::Alarm, "alarm", str::AlarmActionSelection, "Option_alarm",
               {AlarmType_name(0), AlarmType_name(1), AlarmType_name(2), AlarmType_name(3), AlarmType_name(4),
                AlarmType_name(5), AlarmType_name(6), AlarmType_name(7), AlarmType_name(8), AlarmType_name(9)});
    if (withOut)
        addOptions(Option_out, Frame::Out, "out", str::OutputOffSelection, "Option_out",
                   {s(str::ControlOutputOff), s(str::ControlOutputOn)});
    addOptions(Option_onoff, Frame::Onoff, "onoff", str::PowerOnStatus, "Option_onoff",
               {s(str::ControlProhibited), s(str::ControlAllowed)});
    addOptions(Option_reigi, Frame::Reigi, "reigi", str::EnergizedSelection, "Option_reigi",
               {s(str::Energized), s(str::Deenergized)});
    addOptions(Option_keep, Frame::Keep, "keep", str::AlarmHoldSelection, "Option_keep",
               {s(str::AlarmHoldUnused), s(str::AlarmHoldUsed)});
    if (withSensor) {
        // Three columns of twelve input types.
        QGroupBox *g = makeFrame(Frame::Sensor, "sensor", str::InputType);
        auto *lay = new QGridLayout(g);
        for (int i = 0; i < 36; ++i) {
            auto *b = new QRadioButton(option::sensorCaption(i), g);
            b->setObjectName(QStringLiteral("Option_sensor_%1").arg(i));
            lay->addWidget(b, i % 12, i / 12);
            Option_sensor[size_t(i)] = b;
        }
    }
    addOptions(Option_hc, Frame::Hc, "hc", str::DirectReverse, "Option_hc",
               {s(str::ChoiceHeating), s(str::ChoiceCooling)});
    addOptions(Option_inout, Frame::Inout, "inout", str::InputAbnormalOutput, "Option_inout",
               {s(str::AbnormalOutputOff), s(str::AbnormalOutputOn)});
    {
        QGroupBox *g = makeFrame(Frame::Unit, "unit", str::ChoiceUnitSelection);
        auto *lay = new QVBoxLayout(g);
        Text_unit = new QLineEdit(QStringLiteral("%"), g);
        Text_unit->setObjectName(QStringLiteral("Text_unit"));
        lay->addWidget(Text_unit);
    }
    addOptions(Option_dp, Frame::Dp, "dp", str::DecimalPlace, "Option_dp",
               {QStringLiteral("XXXX"), QStringLiteral("XXX. X"), QStringLiteral("XX. XX"), QStringLiteral("X. XXX")});

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    for (QPushButton *b : {Command1, Command2}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(88);
    }
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 1);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

std::optional<int> OptionDialog::choiceFor(int item) const
{
    switch (option::frameOfItem(item)) {
    case Frame::Lock:
        // The three "Save" options all store 0.
        if (auto i = firstChecked(Option_lock))
            return *i == 3 ? 3 : 0;
        return std::nullopt;
    case Frame::Cool:
        return firstChecked(Option_cool);
    case Frame::Alarm:
        return firstChecked(Option_alarm);
    case Frame::Out:
        return firstChecked(Option_out);
    case Frame::Onoff:
        return firstChecked(Option_onoff);
    case Frame::Reigi:
        return firstChecked(Option_reigi);
    case Frame::Keep:
        return firstChecked(Option_keep);
    case Frame::Sensor:
        return firstChecked(Option_sensor);
    case Frame::Hc:
        return firstChecked(Option_hc);
    case Frame::Inout:
        return firstChecked(Option_inout);
    case Frame::Dp:
        return firstChecked(Option_dp);
    case Frame::Unit:
    case Frame::None:
        break;
    }
    return std::nullopt;
}

void OptionDialog::showFrameAndSelect(int item, int value)
{
    for (QGroupBox *g : m_frames)
        if (g)
            g->hide();
    if (QGroupBox *g = frameForItem(item))
        g->show();
    switch (option::frameOfItem(item)) {
    case Frame::Lock:
        selectOnly(Option_lock, value);
        break;
    case Frame::Cool:
        selectOnly(Option_cool, value);
        break;
    case Frame::Alarm:
        selectOnly(Option_alarm, value);
        break;
    case Frame::Out:
        selectOnly(Option_out, value);
        break;
    case Frame::Onoff:
        selectOnly(Option_onoff, value);
        break;
    case Frame::Reigi:
        selectOnly(Option_reigi, value);
        break;
    case Frame::Keep:
        selectOnly(Option_keep, value);
        break;
    case Frame::Sensor:
        selectOnly(Option_sensor, value);
        break;
    case Frame::Hc:
        selectOnly(Option_hc, value);
        break;
    case Frame::Inout:
        selectOnly(Option_inout, value);
        break;
    case Frame::Dp:
        selectOnly(Option_dp, value);
        break;
    case Frame::Unit:
    case Frame::None:
        break;
    }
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
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
