// Unit labels of the tabs: Label_CF(1..17) carry the channel's unit (the page's refresh
// sets them), Label1(i) fixed units (seconds, minutes, A, %).
#include "mainwindow/pages/InformationTabs.h"

#include "core/BgrColour.h"
#include "core/ItemTable.h"
#include "core/Model.h"
#include "core/ValueText.h"
#include "mainwindow/pages/OneChannelPage.h"
#include "mainwindow/pages/PageWidgets.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>

using displaycolour::Red;
using displaycolour::White;
using pagewidgets::fixValueSize;
using pagewidgets::makeLabel;
using pagewidgets::makeLamp;
using pagewidgets::makeValue;
using pagewidgets::setBackColor;
using pagewidgets::setLabelText;
using pagewidgets::setShown;
using pagewidgets::valueTexts;

namespace {

// Name label of a value row.
QLabel *nameLabel(QWidget *parent)
{
    return makeLabel(parent);
}

// A page of the information tabs scrolls rather than squeezing its rows when the window
// is short.
QScrollArea *scrolled(QWidget *content)
{
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    return area;
}

// Rows of name, value, unit (column 2) and, in row 0, the lamp (column 3). Each value box
// fits the texts of its item; a selection, which has no unit, runs on under the unit and
// lamp columns, so that the numbers' column stays narrow.
QGridLayout *valueRows(QGroupBox *f, QLabel **names, QLabel **values, const int *items, int n)
{
    auto *g = new QGridLayout(f);
    g->setVerticalSpacing(3);
    for (int i = 0; i < n; ++i) {
        names[i] = nameLabel(f);
        values[i] = makeValue(f);
        fixValueSize(values[i], valueTexts(items[i]));
        g->addWidget(names[i], i, 0);
        const int span = choiceTexts(items[i]).isEmpty() ? 1 : 3;
        g->addWidget(values[i], i, 1, 1, span, Qt::AlignRight);
    }
    g->setColumnStretch(0, 3);
    g->setColumnStretch(1, 2);
    g->setRowStretch(n, 1);
    return g;
}

void unitLabel(OneChannelPage &p, QGridLayout *g, QWidget *f, int index, int row, const QString &text = QString())
{
    p.Label1[size_t(index)] = makeLabel(f, text);
    g->addWidget(p.Label1[size_t(index)], row, 2);
}

void cfLabel(OneChannelPage &p, QGridLayout *g, QWidget *f, int index, int row)
{
    p.Label_CF[size_t(index)] = makeLabel(f);
    g->addWidget(p.Label_CF[size_t(index)], row, 2);
}

// Alarm n: value (unit), hysteresis (unit), delay (Sec), then the selections.
void buildAlarmFrames(OneChannelPage &p, QWidget *alarmPage)
{
    struct AlarmFrame {
        QGroupBox **frame;
        QLabel **names, **values;
        int rows, cfValue, cfHyst, secLabel;
        QLabel **lamp;
        const int *items;
    };
    const AlarmFrame alarmFrames[] = {
        {&p.Frame_Alarm1, p.Label_Alm1.data(), p.Label_A1val.data(), 6, 1, 2, 0, &p.Lamp_Alm1,
         OneChannelPage::AlarmItems[0]},
        {&p.Frame_Alarm2, p.Label_Alm2.data(), p.Label_A2val.data(), 5, 3, 4, 1, &p.Lamp_Alm2,
         OneChannelPage::AlarmItems[1]},
        {&p.Frame_Alarm3, p.Label_Alm3.data(), p.Label_A3val.data(), 5, 12, 14, 9, &p.Lamp_Alm3,
         OneChannelPage::AlarmItems[2]},
        {&p.Frame_Alarm4, p.Label_Alm4.data(), p.Label_A4val.data(), 5, 15, 13, 10, &p.Lamp_Alm4,
         OneChannelPage::AlarmItems[3]},
    };
    for (const AlarmFrame &a : alarmFrames) {
        *a.frame = new QGroupBox(alarmPage);
        auto *g = valueRows(*a.frame, a.names, a.values, a.items, a.rows);
        cfLabel(p, g, *a.frame, a.cfValue, 0);
        cfLabel(p, g, *a.frame, a.cfHyst, 1);
        unitLabel(p, g, *a.frame, a.secLabel, 2);
        *a.lamp = infotabs::lamp(*a.frame);
        g->addWidget(*a.lamp, 0, 3);
    }
}

void buildHbFrame(OneChannelPage &p, QWidget *alarmPage)
{
    p.Frame_HB = new QGroupBox(alarmPage);
    auto *g = new QGridLayout(p.Frame_HB);
    g->setVerticalSpacing(3);
    for (size_t i = 0; i < 4; ++i) {
        p.Label_Alm_HB[i] = nameLabel(p.Frame_HB);
        p.Lamp_Alm_HB[i] = infotabs::lamp(p.Frame_HB);
        g->addWidget(p.Label_Alm_HB[i], int(i), 0);
        g->addWidget(p.Lamp_Alm_HB[i], int(i), 3);
    }
    for (size_t i = 0; i < 2; ++i) {
        p.Label_HBval[i] = makeValue(p.Frame_HB);
        fixValueSize(p.Label_HBval[i], valueTexts(OneChannelPage::HbItems[i]));
        g->addWidget(p.Label_HBval[i], int(i), 1, Qt::AlignRight);
    }
    unitLabel(p, g, p.Frame_HB, 2, 0, QStringLiteral("A"));
    unitLabel(p, g, p.Frame_HB, 11, 1, QStringLiteral("A"));
    g->setColumnStretch(0, 3);
    g->setColumnStretch(1, 2);
    g->setRowStretch(4, 1);
}

QWidget *buildAlarmTab(OneChannelPage &p)
{
    auto *alarmPage = new QWidget;
    auto *ga = new QGridLayout(alarmPage);
    buildAlarmFrames(p, alarmPage);
    buildHbFrame(p, alarmPage);
    p.Frame_LP = new QGroupBox(alarmPage);
    {
        auto *g = valueRows(p.Frame_LP, p.Label_Alm_LP.data(), p.Label_LPval.data(), OneChannelPage::LpItems, 2);
        unitLabel(p, g, p.Frame_LP, 3, 0);
        cfLabel(p, g, p.Frame_LP, 5, 1);
        p.Lamp_Alm_LP = infotabs::lamp(p.Frame_LP);
        g->addWidget(p.Lamp_Alm_LP, 0, 3);
    }
    ga->addWidget(p.Frame_Alarm1, 0, 0);
    ga->addWidget(p.Frame_Alarm2, 0, 1);
    ga->addWidget(p.Frame_Alarm3, 1, 0);
    ga->addWidget(p.Frame_Alarm4, 1, 1);
    ga->addWidget(p.Frame_HB, 2, 0);
    ga->addWidget(p.Frame_LP, 2, 1);
    ga->setRowStretch(3, 1);
    return alarmPage;
}

QWidget *buildOtherTab(OneChannelPage &p)
{
    auto *otherPage = new QWidget;
    auto *go = new QHBoxLayout(otherPage);
    p.Frame_Other = new QGroupBox(otherPage);
    {
        QGroupBox *f = p.Frame_Other;
        auto *g = valueRows(f, p.Label_oth.data(), p.Label_othval.data(), OneChannelPage::OtherItems, 17);
        unitLabel(p, g, f, 7, 1, QStringLiteral("%"));  // main proportional band
        unitLabel(p, g, f, 4, 2);                       // integral time
        unitLabel(p, g, f, 5, 3);                       // derivative time
        unitLabel(p, g, f, 6, 4);                       // proportional cycle
        unitLabel(p, g, f, 12, 5, QStringLiteral("%")); // anti-reset windup
        cfLabel(p, g, f, 6, 6);                         // scaling high
        cfLabel(p, g, f, 7, 7);                         // scaling low
        cfLabel(p, g, f, 8, 8);                         // sensor correction
        unitLabel(p, g, f, 8, 9);                       // PV filter
        cfLabel(p, g, f, 9, 10);                        // main hysteresis
        cfLabel(p, g, f, 16, 12);                       // manual reset
        cfLabel(p, g, f, 17, 14);                       // AT bias
    }
    p.Frame_Cool = new QGroupBox(otherPage);
    {
        QGroupBox *f = p.Frame_Cool;
        auto *g = valueRows(f, p.Label_cool.data(), p.Label_coolval.data(), OneChannelPage::CoolItems, 5);
        unitLabel(p, g, f, 13, 2); // cooling proportional cycle
        cfLabel(p, g, f, 10, 3);   // cooling hysteresis
        cfLabel(p, g, f, 11, 4);   // overlap / dead band
    }
    go->addWidget(p.Frame_Other, 3, Qt::AlignTop);
    go->addWidget(p.Frame_Cool, 2, Qt::AlignTop);
    return otherPage;
}

template<size_t N>
void setTexts(std::array<QLabel *, N> &labels, std::initializer_list<int> ids)
{
    size_t i = 0;
    for (int id : ids)
        labels[i++]->setText(S(id));
}

} // namespace

namespace infotabs {

QLabel *lamp(QWidget *parent)
{
    QLabel *l = makeLamp(parent);
    l->setFixedSize(30, 18);
    return l;
}

QTabWidget *build(OneChannelPage &p)
{
    auto *tabs = new QTabWidget(&p);
    tabs->addTab(scrolled(buildAlarmTab(p)), QString());
    tabs->addTab(scrolled(buildOtherTab(p)), QString());
    return tabs;
}

void setCaptions(OneChannelPage &p)
{
    p.SSTab1->setTabText(0, S(str::AlarmInformation));
    p.SSTab1->setTabText(1, S(str::OtherInformation));

    p.Frame_Alarm1->setTitle(S(str::Alarm1Information));
    setTexts(p.Label_Alm1, {str::Alarm1Setting, str::Alarm1Hysteresis, str::Alarm1Delay, str::Alarm1Energized,
                            str::Alarm1Action, str::Alarm1Hold});
    p.Frame_Alarm2->setTitle(S(str::Alarm2Information));
    setTexts(p.Label_Alm2,
             {str::Alarm2Setting, str::Alarm2Hysteresis, str::Alarm2Delay, str::Alarm2Hold, str::Alarm2Action});
    p.Frame_Alarm3->setTitle(S(str::Alarm3Information));
    setTexts(p.Label_Alm3,
             {str::Alarm3Setting, str::Alarm3Hysteresis, str::Alarm3Delay, str::Alarm3Hold, str::Alarm3Action});
    p.Frame_Alarm4->setTitle(S(str::Alarm4Information));
    setTexts(p.Label_Alm4,
             {str::Alarm4Setting, str::Alarm4Hysteresis, str::Alarm4Delay, str::Alarm4Hold, str::Alarm4Action});
    p.Frame_HB->setTitle(S(str::HbAlarmInformation));
    setTexts(p.Label_Alm_HB, {str::Hb1Alarm, str::Hb2Alarm, str::ActuatorShort1, str::ActuatorShort2});
    p.Frame_LP->setTitle(S(str::LpAlarmInformation));
    setTexts(p.Label_Alm_LP, {str::LoopBreakTime, str::LoopBreakSpan});
    p.Frame_Other->setTitle(S(str::OtherInformation));
    setTexts(p.Label_oth,
             {str::MemorySaveSelection, str::MainPropBand, str::IntegralTime, str::DerivativeTime, str::MainPropCycle,
              str::AntiResetWindup, str::ScalingHigh, str::ScalingLow, str::SensorCorrection, str::PvFilter,
              str::MainOutHysteresis, str::DecimalPlace, str::ManualReset, str::PowerOnStatus, str::AtBias,
              str::InputAbnormalOutput, str::UnitSelection});
    p.Frame_Cool->setTitle(S(str::CoolOutputInformation));
    setTexts(p.Label_cool,
             {str::CoolActionMode, str::CoolPropBand, str::CoolPropCycle, str::CoolOutHysteresis, str::OverlapBand});

    // Fixed units: the delays and times in seconds, the loop break time in minutes.
    for (int i : {0, 1, 4, 5, 6, 8, 9, 10, 13})
        p.Label1[size_t(i)]->setText(S(str::Sec));
    p.Label1[3]->setText(S(str::Min));
}

void refreshAlarms(OneChannelPage &p, const Model &m, int ch)
{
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
    const Alarm alarms[] = {
        {p.Frame_Alarm1, p.Lamp_Alm1, p.Label_A1val.data(), Stat_bits::Alarm1, m.Alm1color,
         OneChannelPage::AlarmItems[0], 6},
        {p.Frame_Alarm2, p.Lamp_Alm2, p.Label_A2val.data(), Stat_bits::Alarm2, m.Alm2color,
         OneChannelPage::AlarmItems[1], 5},
        {p.Frame_Alarm3, p.Lamp_Alm3, p.Label_A3val.data(), Stat_bits::Alarm3, m.Alm3color,
         OneChannelPage::AlarmItems[2], 5},
        {p.Frame_Alarm4, p.Lamp_Alm4, p.Label_A4val.data(), Stat_bits::Alarm4, m.Alm4color,
         OneChannelPage::AlarmItems[3], 5},
    };
    for (const Alarm &a : alarms) {
        const bool fitted = fittingPresent(m, ch, a.items[0]);
        setShown(a.frame, fitted);
        if (!fitted)
            continue;
        setBackColor(a.lamp, st & a.statBit ? a.color : White);
        for (int i = 0; i < a.count; ++i)
            text(a.values[i], a.items[i]);
    }

    // Heater burnout and actuator short circuit: group 1 with option HB1, group 2 with
    // option HB2 (their heater currents follow every refresh of the page).
    const bool hb1 = fittingPresent(m, ch, OneChannelPage::HbItems[0]);
    const bool hb2 = fittingPresent(m, ch, OneChannelPage::HbItems[1]);
    setShown(p.Frame_HB, hb1 || hb2);
    for (QWidget *w : {static_cast<QWidget *>(p.Lamp_Alm_HB[0]), static_cast<QWidget *>(p.Label_Alm_HB[0]),
                       static_cast<QWidget *>(p.Label_HBval[0]), static_cast<QWidget *>(p.Label1[2])})
        setShown(w, hb1);
    if (hb1) {
        setBackColor(p.Lamp_Alm_HB[0], st & Stat_bits::HB1 ? Red : White);
        text(p.Label_HBval[0], OneChannelPage::HbItems[0]);
    }
    for (QWidget *w : {static_cast<QWidget *>(p.Lamp_Alm_HB[1]), static_cast<QWidget *>(p.Label_Alm_HB[1]),
                       static_cast<QWidget *>(p.Label_HBval[1]), static_cast<QWidget *>(p.Label1[11])})
        setShown(w, hb2);
    if (hb2) {
        setBackColor(p.Lamp_Alm_HB[1], st & Stat_bits::HB2 ? Red : White);
        text(p.Label_HBval[1], OneChannelPage::HbItems[1]);
    }
    setShown(p.Lamp_Alm_HB[2], hb1);
    setShown(p.Label_Alm_HB[2], hb1);
    if (hb1)
        setBackColor(p.Lamp_Alm_HB[2], st & Stat_bits::Short1 ? Red : White);
    setShown(p.Lamp_Alm_HB[3], hb2);
    setShown(p.Label_Alm_HB[3], hb2);
    if (hb2)
        setBackColor(p.Lamp_Alm_HB[3], st & Stat_bits::Short2 ? Red : White);

    // Loop break.
    const bool lp = fittingPresent(m, ch, OneChannelPage::LpItems[0]);
    setShown(p.Frame_LP, lp);
    if (lp) {
        setBackColor(p.Lamp_Alm_LP, st & Stat_bits::LoopBreak ? Red : White);
        text(p.Label_LPval[0], OneChannelPage::LpItems[0]);
        text(p.Label_LPval[1], OneChannelPage::LpItems[1]);
    }
}

void refreshOther(OneChannelPage &p, const Model &m, int ch)
{
    const auto &para = m.Para_data[size_t(ch)];
    const auto &items = OneChannelPage::OtherItems;
    auto text = [&](QLabel *l, int item) { setLabelText(l, DataToText(m, item, ch)); };

    // The scaling rows are always there.
    for (QWidget *w : {static_cast<QWidget *>(p.Label_othval[6]), static_cast<QWidget *>(p.Label_othval[7]),
                       static_cast<QWidget *>(p.Label_CF[6]), static_cast<QWidget *>(p.Label_CF[7]),
                       static_cast<QWidget *>(p.Label_oth[6]), static_cast<QWidget *>(p.Label_oth[7])})
        setShown(w, true);
    for (int i = 0; i < 10; ++i)
        text(p.Label_othval[size_t(i)], items[i]);

    // Main hysteresis: only for ON/OFF control (proportional band 0).
    const bool onOff = para[item::MainPropBand] == 0;
    setShown(p.Label_othval[10], onOff);
    setShown(p.Label_oth[10], onOff);
    setShown(p.Label_CF[9], onOff);
    if (onOff)
        text(p.Label_othval[10], items[10]);

    // Linear inputs show decimal point and unit; sensor inputs show the AT bias.
    const bool linear = para[item::InputType] >= 30;
    setShown(p.Label_othval[11], linear);
    setShown(p.Label_oth[11], linear);
    setShown(p.Label_othval[14], !linear);
    setShown(p.Label_oth[14], !linear);
    setShown(p.Label_CF[17], !linear);
    setShown(p.Label_othval[16], linear);
    setShown(p.Label_oth[16], linear);
    if (linear) {
        text(p.Label_othval[11], items[11]);
        text(p.Label_othval[16], items[16]);
    } else {
        text(p.Label_othval[14], items[14]);
    }

    text(p.Label_othval[12], items[12]);
    text(p.Label_othval[13], items[13]);
    text(p.Label_othval[15], items[15]);

    // Cooling settings, only with heating and cooling fitted.
    const auto &coolItems = OneChannelPage::CoolItems;
    const bool cool = fittingPresent(m, ch, coolItems[0]);
    setShown(p.Frame_Cool, cool);
    if (cool) {
        text(p.Label_coolval[0], coolItems[0]);
        text(p.Label_coolval[1], coolItems[1]);
        text(p.Label_coolval[2], coolItems[2]);
        const bool coolOnOff = para[item::CoolPropBand] == 0;
        setShown(p.Label_cool[3], coolOnOff);
        setShown(p.Label_coolval[3], coolOnOff);
        setShown(p.Label_CF[10], coolOnOff);
        if (coolOnOff)
            text(p.Label_coolval[3], coolItems[3]);
        text(p.Label_coolval[4], coolItems[4]);
    }
}

} // namespace infotabs
