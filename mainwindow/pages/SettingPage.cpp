// Buttons never talk to the line: a write is left in the model's request block and the
// scheduler serves it on its next tick; an entry is typed in a dialog whose OK posts the
// write itself.
//
// The refresh runs after every exchange, so each control is written only when its
// state really changes, and each row's final state is worked out before it is touched.
#include "mainwindow/pages/SettingPage.h"

#include "core/BgrColour.h"
#include "core/ChannelName.h"
#include "core/ItemTable.h"
#include "core/Model.h"
#include "core/ValueText.h"
#include "mainwindow/pages/PageWidgets.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

using displaycolour::Green;
using displaycolour::White;
using displaycolour::Yellow;
using pagewidgets::fixNameSize;
using pagewidgets::fixValueSize;
using pagewidgets::makeLabel;
using pagewidgets::makeLamp;
using pagewidgets::makeValue;
using pagewidgets::NumberText;
using pagewidgets::rangeTexts;
using pagewidgets::setBackColor;
using pagewidgets::setLabelText;
using pagewidgets::setShown;

namespace {

// Frame of the rows an item shows: 0 numeric, 1 selection, 2 on/off.
enum RowKind { Numeric = 0, Selection = 1, OnOff = 2 };

RowKind rowKindOf(int item)
{
    const ItemInfo *info = itemInfo(item);
    switch (info ? info->kind : ItemKind::Number) {
    case ItemKind::Choice:
        return Selection;
    case ItemKind::Toggle:
        return OnOff;
    case ItemKind::Number:
        break;
    }
    return Numeric;
}

qint16 toggled(qint16 v)
{
    return v == 1 ? qint16(0) : qint16(1);
}

// What one row shows, worked out before any control is touched.
struct RowState {
    QString value;               // the item's value text
    QString selText;             // the selection column
    QString inf;                 // why the row cannot be set; empty when it can
    std::optional<bool> at, out; // the AT and OUT columns, where the item or channel decides

    // The row cannot be set: the reason in the information and the selection column.
    void unsettable(int id)
    {
        inf = S(id);
        selText = inf;
    }
};

// Why an alarm's item cannot be set: its alarm is not fitted (the table says whether the
// setting display asks), or, for any of its items but the action selection, the alarm
// has no action. False for an item of no alarm.
bool alarmItemRule(RowState &r, const Model &m, int ch, int item)
{
    const int typeItem = alarmTypeItem(item);
    if (typeItem < 0)
        return false;
    if (!optionGateOpen(m, ch, item, ItemGate::Edit)) {
        switch (itemInfo(item)->option) {
        case Opt_bits::Alarm2:
            r.unsettable(str::UnsettableNoAlarm2);
            break;
        case Opt_bits::Alarm3:
            r.unsettable(str::UnsettableNoAlarm3);
            break;
        default:
            r.unsettable(str::UnsettableNoAlarm4);
            break;
        }
    } else if (item != typeItem && m.Para_data[size_t(ch)][size_t(typeItem)] == 0) {
        r.unsettable(str::UnsettableNoAlarmAction);
    }
    return true;
}

// The other items' rules: the channel's fittings, its control mode and input.
void itemRule(RowState &r, const Model &m, int ch, int item)
{
    if (alarmItemRule(r, m, ch, item))
        return;
    if (!optionGateOpen(m, ch, item, ItemGate::Edit)) {
        switch (itemInfo(item)->option) {
        case Opt_bits::HeatCool:
            r.unsettable(str::UnsettableNoHeatCool);
            break;
        case Opt_bits::HB1:
        case Opt_bits::HB2:
            r.inf = S(str::UnsettableNoHb);
            break;
        case Opt_bits::LoopBreak:
            r.inf = S(str::UnsettableNoLp);
            break;
        default:
            break;
        }
        return;
    }
    const auto &para = m.Para_data[size_t(ch)];
    switch (item) {
    case item::MainHysteresis: // ON/OFF control only
        if (para[item::MainPropBand] != 0)
            r.unsettable(str::Unsettable);
        break;
    case item::ManualReset:
        if (para[item::MainPropBand] != 0)
            r.unsettable(str::Unsettable);
        else
            r.selText.clear();
        break;
    case item::Unit: // not for a sensor input (types 0 to 29)
    case item::DecimalPlace:
        if (para[item::InputType] < 30)
            r.unsettable(str::UnsettableInput);
        break;
    default:
        break;
    }
}

// The row of channel ch for item; shownSel and shownInf are what the row shows now.
RowState rowState(const Model &m, int ch, int item, const QString &shownSel, const QString &shownInf)
{
    const auto &para = m.Para_data[size_t(ch)];
    RowState r;
    r.value = DataToText(m, item, ch);
    r.selText = rowKindOf(item) == Selection ? r.value : shownSel;
    if (item == item::At) {
        // AT column: no auto-tuning under ON/OFF control. The information stays.
        r.inf = shownInf;
        r.out = false;
        r.at = para[item::MainPropBand] != 0;
    } else if (item == item::OutputOff) {
        r.inf = shownInf;
        r.at = false;
        r.out = true;
    } else {
        itemRule(r, m, ch, item);
    }
    if (para[item::At] == 1) // auto-tuning runs: nothing can be set
        r.unsettable(str::UnsettableAt);
    if (m.Model_data[size_t(ch)] == 0) {
        r.unsettable(str::NotConnected);
        r.at = r.out = false;
    }
    return r;
}

} // namespace

SettingPage::SettingPage(Model &model, const platform::Settings &settings, SingleWrite postSingleWrite, QWidget *parent)
    : QWidget(parent), m_model(model), m_settings(settings), m_postSingleWrite(std::move(postSingleWrite))
{
    buildControls();
    setCaptions();

    // An option button's click is its becoming set; the one it unsets runs nothing.
    for (int i = 0; i < 5; ++i)
        connect(m_ui.Option1[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                Option1_Click(i);
        });
    for (int i = 0; i < 20; ++i) {
        connect(m_ui.Command_change[size_t(i)], &QPushButton::clicked, this, [this, i] { Command_change_Click(i); });
        connect(m_ui.Command_change2[size_t(i)], &QPushButton::clicked, this, [this, i] { Command_change2_Click(i); });
        connect(m_ui.Command_AT[size_t(i)], &QPushButton::clicked, this, [this, i] { Command_AT_Click(i); });
        connect(m_ui.Command_OUT[size_t(i)], &QPushButton::clicked, this, [this, i] { Command_OUT_Click(i); });
    }
    // Choosing the first entry runs the item choice, which makes the set value the
    // edited item.
    connect(m_ui.Select_Command, &QComboBox::currentIndexChanged, this, [this] { Select_Command_Click(); });
    m_ui.Select_Command->setCurrentIndex(0);
    m_model.Sel_item = item::Sv;
}

void SettingPage::buildControls()
{
    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_ui.Frame7 = new QGroupBox(this);
    auto *h7 = new QHBoxLayout(m_ui.Frame7);
    for (int i = 0; i < 5; ++i) {
        m_ui.Option1[size_t(i)] = new QRadioButton(m_ui.Frame7);
        h7->addWidget(m_ui.Option1[size_t(i)]);
    }
    top->addWidget(m_ui.Frame7);
    m_ui.Select_Command = new QComboBox(this);
    m_ui.Select_Command->setMinimumContentsLength(36);
    top->addWidget(m_ui.Select_Command, 1);
    v->addLayout(top);

    m_ui.Frame_main = new QGroupBox(this);
    auto *mg = new QGridLayout(m_ui.Frame_main);
    mg->setVerticalSpacing(2);
    // Why a row cannot be set: the information of a numeric row.
    QStringList infoTexts;
    for (int id : {str::UnsettableNoAlarmAction, str::UnsettableNoHb, str::UnsettableNoLp, str::UnsettableNoHeatCool,
                   str::UnsettableInput, str::UnsettableAt, str::NotConnected, str::UnsettableNoAlarm2, str::Unsettable,
                   str::UnsettableNoAlarm3, str::UnsettableNoAlarm4})
        infoTexts << S(id);
    // The selection column shows any selection item's text, an input range, or why the
    // row cannot be set.
    QStringList selectionTexts = rangeTexts();
    for (int entry = 0; entry < itemListSize(); ++entry)
        selectionTexts << choiceTexts(itemOfListEntry(entry));
    selectionTexts << infoTexts;
    // Two halves (rows 0..9 and 10..19); each half has three alternative frames:
    // numeric rows, selection rows and on/off rows.
    for (int half = 0; half < 2; ++half)
        buildHalf(mg, half, selectionTexts, infoTexts);
    v->addWidget(m_ui.Frame_main, 1);
}

void SettingPage::buildHalf(QGridLayout *frame, int half, const QStringList &selectionTexts,
                            const QStringList &infoTexts)
{
    auto &subs = half == 0 ? m_ui.Frame_sub1 : m_ui.Frame_sub2;
    auto *names = new QWidget(m_ui.Frame_main);
    auto *ng = new QVBoxLayout(names);
    ng->setContentsMargins(0, 0, 0, 0);
    ng->setSpacing(2);
    for (int k = 0; k < 3; ++k) {
        subs[size_t(k)] = new QWidget(m_ui.Frame_main);
        auto *sg = new QGridLayout(subs[size_t(k)]);
        sg->setContentsMargins(0, 0, 0, 0);
        sg->setVerticalSpacing(2);
    }
    for (int r = 0; r < 10; ++r)
        buildRow(ng, half * 10 + r, selectionTexts, infoTexts);
    ng->addStretch();
    // Spare width goes after the change button, which stays beside its value.
    static_cast<QGridLayout *>(subs[0]->layout())->setColumnStretch(2, 1);
    static_cast<QGridLayout *>(subs[1]->layout())->setColumnStretch(2, 1);
    static_cast<QGridLayout *>(subs[2]->layout())->setColumnStretch(4, 1);
    for (int k = 0; k < 3; ++k)
        static_cast<QGridLayout *>(subs[size_t(k)]->layout())->setRowStretch(10, 1);
    // The three frames share one place; the item choice shows the one of its kind.
    frame->addWidget(names, 0, half * 2);
    for (int k = 0; k < 3; ++k) {
        frame->addWidget(subs[size_t(k)], 0, half * 2 + 1);
        subs[size_t(k)]->setVisible(k == 0);
    }
}

namespace {
// A change button "...": as wide as its text needs, not the width of a word button, so
// two halves of rows keep the room of the widest channel names.
QPushButton *makeChangeButton(QWidget *parent)
{
    auto *b = new QPushButton(QStringLiteral("..."), parent);
    const QStyle *st = b->style();
    const int need = b->fontMetrics().horizontalAdvance(b->text())
                     + st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b)
                     + 2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    b->setFixedWidth(std::max(need, 2 * b->fontMetrics().height()));
    return b;
}
} // namespace

void SettingPage::buildRow(QVBoxLayout *names, int row, const QStringList &selectionTexts, const QStringList &infoTexts)
{
    const auto &subs = row < 10 ? m_ui.Frame_sub1 : m_ui.Frame_sub2;
    const int r = row % 10;
    const size_t i = size_t(row);
    // The twenty rows are built alike: the first measures its boxes against the widest
    // texts they show (every name and hundreds of ranges and choices), the others take
    // its sizes rather than measure them all again at every start.
    const auto fixSize = [row](QLabel *box, const QLabel *firstRowBox, const auto &measure) {
        if (row == 0)
            measure(box);
        else
            box->setFixedSize(firstRowBox->minimumSize());
    };
    m_ui.label_setdata[i] = makeLabel(names->parentWidget());
    fixSize(m_ui.label_setdata[i], m_ui.label_setdata[0],
            [](QLabel *l) { fixNameSize(l, pagewidgets::NameRoom::SingleByte); });
    names->addWidget(m_ui.label_setdata[i]);

    auto *g0 = static_cast<QGridLayout *>(subs[0]->layout());
    m_ui.Setdata_Para[i] = makeValue(subs[0]);
    fixValueSize(m_ui.Setdata_Para[i], {NumberText});
    m_ui.settin_inf[i] = makeLabel(subs[0]);
    fixSize(m_ui.settin_inf[i], m_ui.settin_inf[0], [&](QLabel *l) { fixValueSize(l, infoTexts); });
    m_ui.Command_change[i] = makeChangeButton(subs[0]);
    // The information has the room of its widest reason. The change button shows exactly
    // when the information is empty, so the information takes the button's place and runs
    // on into the spare width after it: two halves of reasons and names fit the window.
    g0->addWidget(m_ui.Setdata_Para[i], r, 0);
    g0->addWidget(m_ui.settin_inf[i], r, 1, 1, 2);
    g0->addWidget(m_ui.Command_change[i], r, 1);

    auto *g1 = static_cast<QGridLayout *>(subs[1]->layout());
    m_ui.Select_comand[i] = makeValue(subs[1]);
    m_ui.Select_comand[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fixSize(m_ui.Select_comand[i], m_ui.Select_comand[0], [&](QLabel *l) { fixValueSize(l, selectionTexts); });
    m_ui.Command_change2[i] = makeChangeButton(subs[1]);
    g1->addWidget(m_ui.Select_comand[i], r, 0);
    g1->addWidget(m_ui.Command_change2[i], r, 1);

    auto *g2 = static_cast<QGridLayout *>(subs[2]->layout());
    m_ui.Shape_AT[i] = makeLamp(subs[2], QStringLiteral("AT"));
    m_ui.Command_AT[i] = new QPushButton(QStringLiteral("AT ON/OFF"), subs[2]);
    m_ui.Shape_OUT[i] = makeLamp(subs[2], QStringLiteral("OUT"));
    m_ui.Command_OUT[i] = new QPushButton(subs[2]);
    // The auto-tuning item shows the AT pair and the output item the OUT pair, never
    // both: they share one place, which leaves the names their room.
    g2->addWidget(m_ui.Shape_AT[i], r, 0);
    g2->addWidget(m_ui.Command_AT[i], r, 1);
    g2->addWidget(m_ui.Shape_OUT[i], r, 0);
    g2->addWidget(m_ui.Command_OUT[i], r, 1);

    // Every row has one height in all columns, and a hidden part keeps its place, so
    // names and values stay level whatever the rows show.
    for (QWidget *w : rowWidgets(row)) {
        w->setFixedHeight(26);
        QSizePolicy sp = w->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        w->setSizePolicy(sp);
    }
    m_ui.Shape_AT[i]->setFixedWidth(40);
    m_ui.Shape_OUT[i]->setFixedWidth(40);
}

void SettingPage::setCaptions()
{
    m_ui.Frame7->setTitle(S(str::ChannelSelection));
    for (int i = 0; i < 5; ++i)
        m_ui.Option1[size_t(i)]->setText(S(str::GroupChoiceFirst + i));
    // The item list in the table's order, each item by its name; nothing is chosen yet.
    {
        const QSignalBlocker block(m_ui.Select_Command);
        for (int entry = 0; entry < itemListSize(); ++entry)
            m_ui.Select_Command->addItem(S(itemInfo(itemOfListEntry(entry))->nameId));
        m_ui.Select_Command->setCurrentIndex(-1);
    }
    for (QPushButton *b : m_ui.Command_OUT)
        b->setText(S(str::ControlOutOffButton));
}

std::array<QWidget *, 10> SettingPage::rowWidgets(int i) const
{
    const size_t r = size_t(i);
    return {m_ui.label_setdata[r], m_ui.Select_comand[r], m_ui.Command_change2[r], m_ui.Shape_AT[r],
            m_ui.Command_AT[r],    m_ui.Setdata_Para[r],  m_ui.Command_change[r],  m_ui.settin_inf[r],
            m_ui.Command_OUT[r],   m_ui.Shape_OUT[r]};
}

int SettingPage::settingBase() const
{
    for (int i = 0; i < 5; ++i)
        if (m_ui.Option1[size_t(i)]->isChecked())
            return i * 20;
    return -1;
}

void SettingPage::nameRows(int base)
{
    // Group 81 to 95 names 15 rows; the refresh hides the other five.
    const int rows = base == 80 ? 15 : 20;
    for (int i = 0; i < rows; ++i)
        m_ui.label_setdata[size_t(i)]->setText(chname::stored(m_settings, base + i));
}

void SettingPage::fitNamesToEveryCharacter()
{
    for (QLabel *l : m_ui.label_setdata)
        fixNameSize(l, pagewidgets::NameRoom::EveryCharacter);
}

// ---- Handlers -------------------------------------------------------------------------

void SettingPage::Option1_Click(int /*Index*/)
{
    nameRows(std::max(settingBase(), 0));
}

void SettingPage::Select_Command_Click()
{
    const int item = itemOfListEntry(m_ui.Select_Command->currentIndex());
    if (item >= 0) {
        m_model.Sel_item = item;
        m_ui.Frame_main->setTitle(S(itemInfo(item)->nameId));
    }
    const int kind = rowKindOf(m_model.Sel_item);
    // Hide first, so the two kinds never stand on the same spot at once.
    for (int k = 0; k < 3; ++k) {
        if (k != kind) {
            m_ui.Frame_sub1[size_t(k)]->hide();
            m_ui.Frame_sub2[size_t(k)]->hide();
        }
    }
    m_ui.Frame_sub1[size_t(kind)]->show();
    m_ui.Frame_sub2[size_t(kind)]->show();
}

int SettingPage::rowChannel(int Index) const
{
    const int base = settingBase();
    if (base < 0 || Index < 0 || Index > 19)
        return -1;
    const int ch = base + Index;
    return ch < ChCount ? ch : -1;
}

void SettingPage::Command_change_Click(int Index)
{
    platform::beep();
    const int ch = rowChannel(Index);
    if (ch < 0)
        return;
    m_model.EditCh = ch;
    if (m_model.Para_data[size_t(ch)][item::At] == 1)
        return; // auto-tuning owns the channel's settings
    emit settingDialogRequested(m_ui.Setdata_Para[size_t(Index)]->text());
}

void SettingPage::Command_change2_Click(int Index)
{
    platform::beep();
    const int ch = rowChannel(Index);
    if (ch < 0)
        return;
    m_model.EditCh = ch;
    for (int c = 0; c < ChCount; ++c) {
        if (m_model.Para_data[size_t(c)][item::At] == 1) {
            platform::messages().show(S(str::UnsettableAt), S(str::ProgramName), platform::MsgButtons::Ok,
                                      platform::MsgIcon::None);
            return;
        }
    }
    emit selectDialogRequested();
}

void SettingPage::Command_OUT_Click(int Index)
{
    platform::beep();
    const int ch = rowChannel(Index);
    if (ch < 0)
        return;
    m_model.EditCh = ch;
    const auto &P = m_model.Para_data[size_t(ch)];
    if (P[item::At] == 1)
        return;
    m_postSingleWrite(ch, item::OutputOff, toggled(P[item::OutputOff]));
}

void SettingPage::Command_AT_Click(int Index)
{
    platform::beep();
    const int ch = rowChannel(Index);
    if (ch < 0)
        return;
    m_model.EditCh = ch;
    m_postSingleWrite(ch, item::At, toggled(m_model.Para_data[size_t(ch)][item::At]));
}

// ---- Refresh --------------------------------------------------------------------------

void SettingPage::refresh()
{
    const int base = settingBase();
    if (base < 0) // no channel group chosen yet
        return;
    const int item = m_model.Sel_item;
    // The rows show a setting, or the alarm command that the one-channel page's buttons
    // leave as the edited item; never a monitor value.
    const ItemInfo *info = itemInfo(item);
    if (!info || info->cls == ItemClass::Monitor || info->cls == ItemClass::None)
        return;
    // With the last group (base 80) rows 0 to 14 are not re-shown: only rows 15 to 19
    // were ever hidden, and only by that group.
    for (int i = 0; i < 20; ++i) {
        const int ch = base + i;
        if (ch >= ChCount)
            hideRow(i);
        else
            refreshRow(i, ch, item, base != 80);
    }
}

void SettingPage::hideRow(int i)
{
    for (QWidget *w : rowWidgets(i))
        setShown(w, false);
}

void SettingPage::refreshRow(int i, int ch, int item, bool reshow)
{
    const size_t r = size_t(i);
    const RowState s = rowState(m_model, ch, item, m_ui.Select_comand[r]->text(), m_ui.settin_inf[r]->text());
    if (reshow) {
        setShown(m_ui.label_setdata[r], true);
        setShown(m_ui.Setdata_Para[r], true);
        setShown(m_ui.settin_inf[r], true);
        setShown(m_ui.Select_comand[r], true);
    }
    if (rowKindOf(item) != Selection)
        setLabelText(m_ui.Setdata_Para[r], s.value);
    setLabelText(m_ui.Select_comand[r], s.selText);
    setLabelText(m_ui.settin_inf[r], s.inf);
    const bool changeable = s.inf.isEmpty();
    setShown(m_ui.Command_change[r], changeable);
    setShown(m_ui.Command_change2[r], changeable);

    // Every row starts with its AT button and lamp shown; the items that use the column
    // and an absent channel decide otherwise.
    if (s.at || reshow) {
        setShown(m_ui.Command_AT[r], s.at.value_or(true));
        setShown(m_ui.Shape_AT[r], s.at.value_or(true));
    }
    if (s.out) {
        setShown(m_ui.Command_OUT[r], *s.out);
        setShown(m_ui.Shape_OUT[r], *s.out);
    }
    const auto &para = m_model.Para_data[size_t(ch)];
    if (item == item::At)
        setBackColor(m_ui.Shape_AT[r], para[item::At] == 1 ? Yellow : White);
    else if (item == item::OutputOff)
        setBackColor(m_ui.Shape_OUT[r], para[item::OutputOff] != 0 ? Green : White);
}
