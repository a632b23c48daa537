// Unit labels of the tabs: Label_CF(1..17) carry the channel's unit, Label1(i) fixed units
// (seconds, minutes, A, %).
#include "mainwindow/pages/InformationTabs.h"

#include "core/BgrColour.h"
#include "core/ItemTable.h"
#include "core/Model.h"
#include "core/ValueText.h"
#include "mainwindow/pages/PageWidgets.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>

using displaycolour::Red;
using displaycolour::White;
using pagewidgets::fixValueSize;
using pagewidgets::makeBoxLamp;
using pagewidgets::makeLabel;
using pagewidgets::makeValue;
using pagewidgets::setBackColor;
using pagewidgets::setLabelText;
using pagewidgets::setShown;
using pagewidgets::valueTexts;

namespace {

// Items whose texts the value labels of the information pages show, by label index
// (Label_A1val to Label_A4val, Label_HBval, Label_LPval, Label_othval, Label_coolval;
// 0 where alarms 2 to 4 have no label 5). The first item of a frame names the fitting
// the frame needs.
constexpr int AlarmItems[4][6] = {
    {item::Alarm1Value, item::Alarm1Hysteresis, item::Alarm1Delay, item::Alarm1Energized, item::Alarm1Type,
     item::Alarm1Hold},
    {item::Alarm2Value, item::Alarm2Hysteresis, item::Alarm2Delay, item::Alarm2Hold, item::Alarm2Type, 0},
    {item::Alarm3Value, item::Alarm3Hysteresis, item::Alarm3Delay, item::Alarm3Hold, item::Alarm3Type, 0},
    {item::Alarm4Value, item::Alarm4Hysteresis, item::Alarm4Delay, item::Alarm4Hold, item::Alarm4Type, 0}};
// Index 0 belongs to option HB1 and index 1 to option HB2. Each entry gives both the row's value
// text and the item that refreshAlarms passes to fittingPresent.
constexpr int HbItems[2] = {item::Hb1Alarm, item::Hb2Alarm};
// The order is the row order of the loop break frame, and the first entry also decides whether
// that frame is shown.
constexpr int LpItems[2] = {item::LoopBreakTime, item::LoopBreakSpan};
// An item's position here is its row, its index in Label_oth and Label_othval, and its place in
// the caption list of setCaptions. refreshOther also picks rows by plain numbers (6 and 7 scaling,
// 10 hysteresis, 11 decimal point, 14 AT bias, 16 unit), so a reordering must be carried through
// all of these.
constexpr int OtherItems[17] = {
    item::MemorySave,          item::MainPropBand, item::IntegralTime, item::DerivativeTime,   item::MainPropCycle,
    item::AntiResetWindup,     item::ScalingHigh,  item::ScalingLow,   item::SensorCorrection, item::PvFilter,
    item::MainHysteresis,      item::DecimalPlace, item::ManualReset,  item::PowerOnStatus,    item::AtBias,
    item::InputAbnormalOutput, item::Unit};
// Entry 0 names the fitting that the whole cooling frame needs. Entry 3, the hysteresis, is the
// row that refreshOther shows only for ON/OFF control.
constexpr int CoolItems[5] = {item::CoolActionMode, item::CoolPropBand, item::CoolPropCycle, item::CoolHysteresis,
                              item::OverlapBand};

// Name label of a value row.
QLabel *nameLabel(QWidget *parent)
{
    // The label starts without text, and setCaptions fills it once all rows exist.
    return makeLabel(parent);
}

// A page of the information tabs scrolls rather than squeezing its rows when the window
// is short.
QScrollArea *scrolled(QWidget *content)
{
    // The area is created without a parent because addTab takes ownership of it, just as setWidget
    // takes ownership of content.
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    // Lets the page widen with the tab. Without it the content would keep its own size and the
    // column stretches would have no spare width to share out.
    area->setWidgetResizable(true);
    area->setWidget(content);
    return area;
}

// Rows of name, value, unit (column 2) and, in row 0, the lamp (column 3). Each value box
// fits the texts of its item; a selection, which has no unit, runs on under the unit and
// lamp columns, so that the numbers' column stays narrow.
QGridLayout *valueRows(QGroupBox *f, QLabel **names, QLabel **values, const int *items, int n)
{
    // names and values point into the caller's label arrays, which must have room for n entries,
    // as must items. The new labels are stored there so that the refresh methods can reach them
    // later.
    auto *g = new QGridLayout(f);
    g->setVerticalSpacing(3);
    for (int i = 0; i < n; ++i) {
        names[i] = nameLabel(f);
        values[i] = makeValue(f);
        fixValueSize(values[i], valueTexts(items[i]));
        g->addWidget(names[i], i, 0);
        // An item without choice texts is a number and takes column 1 only, leaving columns 2 and
        // 3 free for unit and lamp. A selection spans columns 1 to 3, so the caller must not put a
        // unit or lamp in its row.
        const int span = choiceTexts(items[i]).isEmpty() ? 1 : 3;
        g->addWidget(values[i], i, 1, 1, span, Qt::AlignRight);
    }
    g->setColumnStretch(0, 3);
    g->setColumnStretch(1, 2);
    // Row n is the empty one below the last (row 5 for an alarm of five rows), so spare height
    // collects there and the rows stay together at the top.
    g->setRowStretch(n, 1);
    return g;
}

// Sets the captions in list order from label 0. Nothing checks the length: ids may not outnumber
// the labels, and each label reached must already have been created.
template<size_t N>
void setTexts(const std::array<QLabel *, N> &labels, std::initializer_list<int> ids)
{
    size_t i = 0;
    for (int id : ids)
        labels[i++]->setText(S(id));
}

} // namespace

// Both tabs are built with empty titles first, since setCaptions writes to labels and frames that
// the two build methods create. The order of the addTab calls fixes the tab numbers 0 and 1 that
// setCaptions uses.
InformationTabs::InformationTabs(QWidget *parent) : QTabWidget(parent)
{
    addTab(scrolled(buildAlarmTab()), QString());
    addTab(scrolled(buildOtherTab()), QString());
    setCaptions();
}

// Puts a fixed unit in column 2 of the given row. Callers that pass no text leave the label to
// setCaptions, which writes seconds or minutes by index. An index may be used only once over both
// tabs, or the earlier label would lose its pointer.
void InformationTabs::unitLabel(QGridLayout *g, QWidget *f, int index, int row, const QString &text)
{
    m_ui.Label1[size_t(index)] = makeLabel(f, text);
    g->addWidget(m_ui.Label1[size_t(index)], row, 2);
}

// Puts a label for the channel's unit in column 2. It stays empty until setUnit is called. The
// indices 1 to 17 are each used once over both tabs and do not follow the row numbers.
void InformationTabs::cfLabel(QGridLayout *g, QWidget *f, int index, int row)
{
    m_ui.Label_CF[size_t(index)] = makeLabel(f);
    g->addWidget(m_ui.Label_CF[size_t(index)], row, 2);
}

// Alarm n: value (unit), hysteresis (unit), delay (Sec), then the selections.
void InformationTabs::buildAlarmFrames(QWidget *alarmPage)
{
    // Holds pointers to the frame and lamp members, so that the loop below can create the widgets
    // and store them in place for all four alarms.
    struct AlarmFrame {
        QGroupBox **frame;
        QLabel **names, **values;
        int rows, cfValue, cfHyst, secLabel;
        QLabel **lamp;
        const int *items;
    };
    // After the row count come the Label_CF indices of the value and hysteresis rows, then the
    // Label1 index of the delay row. Alarm 3, for example, uses Label_CF 12 and 14 and Label1 9.
    // The Label1 indices 0, 1, 9 and 10 must also be in the list of seconds labels in setCaptions.
    const AlarmFrame alarmFrames[] = {
        {&m_ui.Frame_Alarm1, m_ui.Label_Alm1.data(), m_ui.Label_A1val.data(), 6, 1, 2, 0, &m_ui.Lamp_Alm1,
         AlarmItems[0]},
        {&m_ui.Frame_Alarm2, m_ui.Label_Alm2.data(), Label_A2val.data(), 5, 3, 4, 1, &m_ui.Lamp_Alm2, AlarmItems[1]},
        {&m_ui.Frame_Alarm3, m_ui.Label_Alm3.data(), Label_A3val.data(), 5, 12, 14, 9, &m_ui.Lamp_Alm3, AlarmItems[2]},
        {&m_ui.Frame_Alarm4, m_ui.Label_Alm4.data(), m_ui.Label_A4val.data(), 5, 15, 13, 10, &m_ui.Lamp_Alm4,
         AlarmItems[3]},
    };
    for (const AlarmFrame &a : alarmFrames) {
        *a.frame = new QGroupBox(alarmPage);
        // Alarm 1 has six rows and the others five, which keeps valueRows away from the 0 that
        // fills the sixth place of their item lists.
        auto *g = valueRows(*a.frame, a.names, a.values, a.items, a.rows);
        cfLabel(g, *a.frame, a.cfValue, 0);
        cfLabel(g, *a.frame, a.cfHyst, 1);
        unitLabel(g, *a.frame, a.secLabel, 2);
        *a.lamp = makeBoxLamp(*a.frame);
        // Column 3 is free in row 0 because the alarm value is a number and its box takes one
        // column only.
        g->addWidget(*a.lamp, 0, 3);
    }
}

// Laid out by hand rather than by valueRows, because there are four names, each with its own lamp,
// but only two values.
void InformationTabs::buildHbFrame(QWidget *alarmPage)
{
    m_ui.Frame_HB = new QGroupBox(alarmPage);
    auto *g = new QGridLayout(m_ui.Frame_HB);
    g->setVerticalSpacing(3);
    // Rows 0 and 1 are the heater burnout alarms of groups 1 and 2, rows 2 and 3 the actuator
    // short circuits of the same groups. The group of row i is therefore i % 2, and refreshAlarms
    // shows rows 0 and 2 or rows 1 and 3 together.
    for (size_t i = 0; i < 4; ++i) {
        m_ui.Label_Alm_HB[i] = nameLabel(m_ui.Frame_HB);
        m_ui.Lamp_Alm_HB[i] = makeBoxLamp(m_ui.Frame_HB);
        g->addWidget(m_ui.Label_Alm_HB[i], int(i), 0);
        g->addWidget(m_ui.Lamp_Alm_HB[i], int(i), 3);
    }
    for (size_t i = 0; i < 2; ++i) {
        m_ui.Label_HBval[i] = makeValue(m_ui.Frame_HB);
        fixValueSize(m_ui.Label_HBval[i], valueTexts(HbItems[i]));
        g->addWidget(m_ui.Label_HBval[i], int(i), 1, Qt::AlignRight);
    }
    // The two ampere labels are kept by index since refreshAlarms hides each with its own group's
    // row.
    unitLabel(g, m_ui.Frame_HB, 2, 0, QStringLiteral("A"));
    unitLabel(g, m_ui.Frame_HB, 11, 1, QStringLiteral("A"));
    g->setColumnStretch(0, 3);
    g->setColumnStretch(1, 2);
    g->setRowStretch(4, 1);
}

// The frames must exist before they are placed in the grid, so the two helpers run first and the
// loop break frame is built here before the addWidget calls.
QWidget *InformationTabs::buildAlarmTab()
{
    auto *alarmPage = new QWidget;
    auto *ga = new QGridLayout(alarmPage);
    buildAlarmFrames(alarmPage);
    buildHbFrame(alarmPage);
    m_ui.Frame_LP = new QGroupBox(alarmPage);
    {
        auto *g = valueRows(m_ui.Frame_LP, m_ui.Label_Alm_LP.data(), m_ui.Label_LPval.data(), LpItems, 2);
        // The break time gets its text (minutes) from setCaptions, while the break span below it
        // carries the channel's unit.
        unitLabel(g, m_ui.Frame_LP, 3, 0);
        cfLabel(g, m_ui.Frame_LP, 5, 1);
        m_ui.Lamp_Alm_LP = makeBoxLamp(m_ui.Frame_LP);
        g->addWidget(m_ui.Lamp_Alm_LP, 0, 3);
    }
    ga->addWidget(m_ui.Frame_Alarm1, 0, 0);
    ga->addWidget(m_ui.Frame_Alarm2, 0, 1);
    ga->addWidget(m_ui.Frame_Alarm3, 1, 0);
    ga->addWidget(m_ui.Frame_Alarm4, 1, 1);
    ga->addWidget(m_ui.Frame_HB, 2, 0);
    ga->addWidget(m_ui.Frame_LP, 2, 1);
    // Row 3 holds nothing and takes the spare height, so the frames are not pulled apart on a tall
    // window.
    ga->setRowStretch(3, 1);
    return alarmPage;
}

QWidget *InformationTabs::buildOtherTab()
{
    auto *otherPage = new QWidget;
    auto *go = new QHBoxLayout(otherPage);
    m_ui.Frame_Other = new QGroupBox(otherPage);
    {
        QGroupBox *f = m_ui.Frame_Other;
        // The row numbers in the calls below are positions in OtherItems; the first number is the
        // label's own index and usually differs from the row.
        auto *g = valueRows(f, m_ui.Label_oth.data(), m_ui.Label_othval.data(), OtherItems, 17);
        unitLabel(g, f, 7, 1, QStringLiteral("%"));  // main proportional band
        unitLabel(g, f, 4, 2);                       // integral time
        unitLabel(g, f, 5, 3);                       // derivative time
        unitLabel(g, f, 6, 4);                       // proportional cycle
        unitLabel(g, f, 12, 5, QStringLiteral("%")); // anti-reset windup
        cfLabel(g, f, 6, 6);                         // scaling high
        cfLabel(g, f, 7, 7);                         // scaling low
        cfLabel(g, f, 8, 8);                         // sensor correction
        unitLabel(g, f, 8, 9);                       // PV filter
        cfLabel(g, f, 9, 10);                        // main hysteresis
        cfLabel(g, f, 16, 12);                       // manual reset
        cfLabel(g, f, 17, 14);                       // AT bias
        // The unit is free text, often longer than a number: its box runs on under the
        // unit and lamp columns and widens with its text, which changes only with the
        // unit or the channel.
        QLabel *unit = m_ui.Label_othval[16];
        // valueRows has already placed this box in row 16, so it is taken out before being placed
        // again across three columns.
        g->removeWidget(unit);
        g->addWidget(unit, 16, 1, 1, 3, Qt::AlignRight);
        // The width the box has at this point becomes its lower limit, and lifting the upper one
        // lets it grow for a longer unit without ever getting narrower than this.
        unit->setMinimumWidth(unit->width());
        unit->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    m_ui.Frame_Cool = new QGroupBox(otherPage);
    {
        QGroupBox *f = m_ui.Frame_Cool;
        auto *g = valueRows(f, m_ui.Label_cool.data(), m_ui.Label_coolval.data(), CoolItems, 5);
        unitLabel(g, f, 13, 2); // cooling proportional cycle
        cfLabel(g, f, 10, 3);   // cooling hysteresis
        cfLabel(g, f, 11, 4);   // overlap / dead band
    }
    // Top alignment lets each frame keep its own height, so the five cooling rows are not
    // stretched to match the seventeen beside them.
    go->addWidget(m_ui.Frame_Other, 3, Qt::AlignTop);
    go->addWidget(m_ui.Frame_Cool, 2, Qt::AlignTop);
    return otherPage;
}

// Needs both tabs built. Each caption list follows the row order of the matching item list, so a
// row added or moved in one must be changed in the other, or a value would stand beside the wrong
// name.
void InformationTabs::setCaptions()
{
    setTabText(0, S(str::AlarmInformation));
    setTabText(1, S(str::OtherInformation));

    m_ui.Frame_Alarm1->setTitle(S(str::Alarm1Information));
    // Alarm 1 has its energized choice in row 3 and hold in row 5, whereas alarms 2 to 4 have hold
    // in row 3 and no sixth row.
    setTexts(m_ui.Label_Alm1, {str::Alarm1Setting, str::Alarm1Hysteresis, str::Alarm1Delay, str::Alarm1Energized,
                               str::Alarm1Action, str::Alarm1Hold});
    m_ui.Frame_Alarm2->setTitle(S(str::Alarm2Information));
    setTexts(m_ui.Label_Alm2,
             {str::Alarm2Setting, str::Alarm2Hysteresis, str::Alarm2Delay, str::Alarm2Hold, str::Alarm2Action});
    m_ui.Frame_Alarm3->setTitle(S(str::Alarm3Information));
    setTexts(m_ui.Label_Alm3,
             {str::Alarm3Setting, str::Alarm3Hysteresis, str::Alarm3Delay, str::Alarm3Hold, str::Alarm3Action});
    m_ui.Frame_Alarm4->setTitle(S(str::Alarm4Information));
    setTexts(m_ui.Label_Alm4,
             {str::Alarm4Setting, str::Alarm4Hysteresis, str::Alarm4Delay, str::Alarm4Hold, str::Alarm4Action});
    m_ui.Frame_HB->setTitle(S(str::HbAlarmInformation));
    setTexts(m_ui.Label_Alm_HB, {str::Hb1Alarm, str::Hb2Alarm, str::ActuatorShort1, str::ActuatorShort2});
    m_ui.Frame_LP->setTitle(S(str::LpAlarmInformation));
    setTexts(m_ui.Label_Alm_LP, {str::LoopBreakTime, str::LoopBreakSpan});
    m_ui.Frame_Other->setTitle(S(str::OtherInformation));
    setTexts(m_ui.Label_oth,
             {str::MemorySaveSelection, str::MainPropBand, str::IntegralTime, str::DerivativeTime, str::MainPropCycle,
              str::AntiResetWindup, str::ScalingHigh, str::ScalingLow, str::SensorCorrection, str::PvFilter,
              str::MainOutHysteresis, str::DecimalPlace, str::ManualReset, str::PowerOnStatus, str::AtBias,
              str::InputAbnormalOutput, str::UnitSelection});
    m_ui.Frame_Cool->setTitle(S(str::CoolOutputInformation));
    setTexts(m_ui.Label_cool,
             {str::CoolActionMode, str::CoolPropBand, str::CoolPropCycle, str::CoolOutHysteresis, str::OverlapBand});

    // Fixed units: the delays and times in seconds, the loop break time in minutes.
    for (int i : {0, 1, 4, 5, 6, 8, 9, 10, 13})
        m_ui.Label1[size_t(i)]->setText(S(str::Sec));
    // Label1[3] is the loop break time. Indices 2, 7, 11 and 12 are not set here because they got
    // their A or % when they were built.
    m_ui.Label1[3]->setText(S(str::Min));
}

// Starts at index 1 because no Label_CF[0] is ever created.
void InformationTabs::setUnit(const QString &unit, bool sensorInput)
{
    for (size_t k = 1; k < m_ui.Label_CF.size(); ++k)
        setLabelText(m_ui.Label_CF[k], k == 13 && !sensorInput ? QStringLiteral("%") : unit);
}

// Shows the frames whose fitting channel ch has and fills only those. A frame that comes back
// after a channel change is refilled in the same call, so its old texts do not remain. ch is used
// as an index without a check and must be a valid channel.
void InformationTabs::refreshAlarms(const Model &m, int ch)
{
    // The status is read once, so all lamps of one refresh show the same state.
    const int st = m.Stat_data[size_t(ch)];
    auto text = [&](QLabel *l, int item) { setLabelText(l, DataToText(m, item, ch)); };

    // Alarms 1 to 4: a frame only for a fitted alarm; an absent one keeps its texts.
    struct Alarm {
        QGroupBox *frame;
        QLabel *lamp;
        QLabel *const *values;
        int statBit;
        qint32 color;
        const int *items;
        int count;
    };
    // Built anew on each call because it copies the alarm colours in use; a changed colour
    // therefore appears at the next refresh.
    const Alarm alarms[] = {
        {m_ui.Frame_Alarm1, m_ui.Lamp_Alm1, m_ui.Label_A1val.data(), Stat_bits::Alarm1, m.Alm1color, AlarmItems[0], 6},
        {m_ui.Frame_Alarm2, m_ui.Lamp_Alm2, Label_A2val.data(), Stat_bits::Alarm2, m.Alm2color, AlarmItems[1], 5},
        {m_ui.Frame_Alarm3, m_ui.Lamp_Alm3, Label_A3val.data(), Stat_bits::Alarm3, m.Alm3color, AlarmItems[2], 5},
        {m_ui.Frame_Alarm4, m_ui.Lamp_Alm4, m_ui.Label_A4val.data(), Stat_bits::Alarm4, m.Alm4color, AlarmItems[3], 5},
    };
    for (const Alarm &a : alarms) {
        // The first item of the list, the alarm value, stands for the alarm's fitting.
        const bool fitted = fittingPresent(m, ch, a.items[0]);
        setShown(a.frame, fitted);
        if (!fitted)
            continue;
        // The lamps of alarms 1 to 4 take the user's colours, while those of heater, short circuit
        // and loop break are always red when on.
        setBackColor(a.lamp, st & a.statBit ? a.color : White);
        for (int i = 0; i < a.count; ++i)
            text(a.values[i], a.items[i]);
    }

    // Heater burnout and actuator short circuit: group 1 with option HB1, group 2 with
    // option HB2 (their heater currents follow every refresh of the page).
    const bool hb1 = fittingPresent(m, ch, HbItems[0]);
    const bool hb2 = fittingPresent(m, ch, HbItems[1]);
    // The frame appears if either group is fitted, and the rows are then decided one by one. With
    // only HB2 fitted, rows 1 and 3 are shown and rows 0 and 2 hidden.
    setShown(m_ui.Frame_HB, hb1 || hb2);
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QWidget *w : {static_cast<QWidget *>(m_ui.Lamp_Alm_HB[0]), static_cast<QWidget *>(m_ui.Label_Alm_HB[0]),
                       static_cast<QWidget *>(m_ui.Label_HBval[0]), static_cast<QWidget *>(m_ui.Label1[2])})
        setShown(w, hb1);
    if (hb1) {
        setBackColor(m_ui.Lamp_Alm_HB[0], st & Stat_bits::HB1 ? Red : White);
        text(m_ui.Label_HBval[0], HbItems[0]);
    }
    for (QWidget *w : {static_cast<QWidget *>(m_ui.Lamp_Alm_HB[1]), static_cast<QWidget *>(m_ui.Label_Alm_HB[1]),
                       static_cast<QWidget *>(m_ui.Label_HBval[1]), static_cast<QWidget *>(m_ui.Label1[11])})
        setShown(w, hb2);
    if (hb2) {
        setBackColor(m_ui.Lamp_Alm_HB[1], st & Stat_bits::HB2 ? Red : White);
        text(m_ui.Label_HBval[1], HbItems[1]);
    }
    // The short circuit rows have no item of their own and follow the fitting of their heater
    // group.
    setShown(m_ui.Lamp_Alm_HB[2], hb1);
    setShown(m_ui.Label_Alm_HB[2], hb1);
    if (hb1)
        setBackColor(m_ui.Lamp_Alm_HB[2], st & Stat_bits::Short1 ? Red : White);
    setShown(m_ui.Lamp_Alm_HB[3], hb2);
    setShown(m_ui.Label_Alm_HB[3], hb2);
    if (hb2)
        setBackColor(m_ui.Lamp_Alm_HB[3], st & Stat_bits::Short2 ? Red : White);

    // Loop break.
    const bool lp = fittingPresent(m, ch, LpItems[0]);
    setShown(m_ui.Frame_LP, lp);
    if (lp) {
        setBackColor(m_ui.Lamp_Alm_LP, st & Stat_bits::LoopBreak ? Red : White);
        text(m_ui.Label_LPval[0], LpItems[0]);
        text(m_ui.Label_LPval[1], LpItems[1]);
    }
}

// Fills the second tab for channel ch. Conditions test the stored numbers in Para_data, while the
// labels get the texts from DataToText.
void InformationTabs::refreshOther(const Model &m, int ch)
{
    const auto &para = m.Para_data[size_t(ch)];
    const auto &items = OtherItems;
    auto text = [&](QLabel *l, int item) { setLabelText(l, DataToText(m, item, ch)); };

    // The scaling rows are always there.
    for (QWidget *w : {static_cast<QWidget *>(m_ui.Label_othval[6]), static_cast<QWidget *>(m_ui.Label_othval[7]),
                       static_cast<QWidget *>(m_ui.Label_CF[6]), static_cast<QWidget *>(m_ui.Label_CF[7]),
                       static_cast<QWidget *>(m_ui.Label_oth[6]), static_cast<QWidget *>(m_ui.Label_oth[7])})
        setShown(w, true);
    // Rows 0 to 9 apply to every channel; the later rows are handled one at a time because some
    // depend on the control or input type.
    for (int i = 0; i < 10; ++i)
        text(m_ui.Label_othval[size_t(i)], items[i]);

    // Main hysteresis: only for ON/OFF control (proportional band 0).
    const bool onOff = para[item::MainPropBand] == 0;
    // Value, name and unit must be switched together. The unit of row 10 is Label_CF[9], as its
    // index does not follow the row.
    setShown(m_ui.Label_othval[10], onOff);
    setShown(m_ui.Label_oth[10], onOff);
    setShown(m_ui.Label_CF[9], onOff);
    if (onOff)
        text(m_ui.Label_othval[10], items[10]);

    // Linear inputs show decimal point and unit; sensor inputs show the AT bias.
    const bool linear = para[item::InputType] >= 30;
    // The limit is an input type of 30: type 29 counts as a sensor and shows row 14 with its unit
    // Label_CF[17], type 30 counts as linear and shows rows 11 and 16 instead.
    setShown(m_ui.Label_othval[11], linear);
    setShown(m_ui.Label_oth[11], linear);
    setShown(m_ui.Label_othval[14], !linear);
    setShown(m_ui.Label_oth[14], !linear);
    setShown(m_ui.Label_CF[17], !linear);
    setShown(m_ui.Label_othval[16], linear);
    setShown(m_ui.Label_oth[16], linear);
    // Only the rows just shown get new texts; the hidden ones keep old texts until a refresh shows
    // them again.
    if (linear) {
        text(m_ui.Label_othval[11], items[11]);
        text(m_ui.Label_othval[16], items[16]);
    } else {
        text(m_ui.Label_othval[14], items[14]);
    }

    // Manual reset, power-on status and input-abnormal output are shown for both kinds of input,
    // so they are filled without a condition.
    text(m_ui.Label_othval[12], items[12]);
    text(m_ui.Label_othval[13], items[13]);
    text(m_ui.Label_othval[15], items[15]);

    // Cooling settings, only with heating and cooling fitted.
    const auto &coolItems = CoolItems;
    const bool cool = fittingPresent(m, ch, coolItems[0]);
    setShown(m_ui.Frame_Cool, cool);
    if (cool) {
        text(m_ui.Label_coolval[0], coolItems[0]);
        text(m_ui.Label_coolval[1], coolItems[1]);
        text(m_ui.Label_coolval[2], coolItems[2]);
        // The same rule as for the main output: a cooling proportional band of 0 means ON/OFF
        // control, and only then does the hysteresis row with its unit appear.
        const bool coolOnOff = para[item::CoolPropBand] == 0;
        setShown(m_ui.Label_cool[3], coolOnOff);
        setShown(m_ui.Label_coolval[3], coolOnOff);
        setShown(m_ui.Label_CF[10], coolOnOff);
        if (coolOnOff)
            text(m_ui.Label_coolval[3], coolItems[3]);
        // The overlap band is filled for either kind of cooling control, unlike the hysteresis row
        // above it.
        text(m_ui.Label_coolval[4], coolItems[4]);
    }
}
