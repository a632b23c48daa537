// Display refresh: after every poll step the shown page follows the model, and the trend
// chart receives the PV and SV texts of every channel. The refresh only reads the model
// and writes controls; it never talks to the line and shows no message.
//
// It runs after every exchange (about 70 times a second at 19200 baud), so each control
// is written only when its text, colour or visibility really changes, and each control's
// final state is worked out before it is touched (no show-then-hide within one call).

#include "mainwindow/MainDisp.h"

#include "controls/mvbar/MV_BerGraph.h"
#include "core/Model.h"
#include "core/RangeRules.h"
#include "core/ValueText.h"
#include "mainwindow/pages/AllChannelsPage.h"
#include "mainwindow/pages/ChartPage.h"
#include "mainwindow/pages/ListPage.h"
#include "mainwindow/pages/PageWidgets.h"
#include "mainwindow/pages/SettingPage.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using pagewidgets::setBackColor;
using pagewidgets::setLabelText;
using pagewidgets::setShown;
using pagewidgets::unitText;

namespace {

// Display colours, 0x00BBGGRR.
constexpr qint32 White = 0xFFFFFF;
constexpr qint32 Red = 0x0000FF;
constexpr qint32 Green = 0x00C000;
constexpr qint32 Yellow = 0x00FFFF;
constexpr qint32 Blue = 0xFF0000;

// Pages of SSTab2.
constexpr int PageMain = 0, PageOneChannel = 1, PageSetting = 2, PageAllChannels = 5;

} // namespace

QString MainDisp::MakeRange(int ch) const
{
    return ::MakeRange(m_model, ch);
}

// ---- the refresh ----------------------------------------------------------------------

void MainDisp::SelectDispItem()
{
    switch (SSTab2->currentIndex()) {
    case PageMain:
        m_list->refresh();
        break;
    case PageOneChannel:
        refreshOneChannel();
        break;
    case PageSetting:
        m_setting->refresh();
        break;
    case PageAllChannels:
        m_allChannels->refresh();
        break;
    default:   // chart and logging pages: nothing to refresh
        break;
    }
    m_chart->feed();
}

void MainDisp::refreshOneChannel()
{
    int sel = tb3_CHName->currentIndex();
    const int ch = Zero_clip(sel);
    if (!Model::validCh(ch))   // a list with more entries than channels: nothing to show
        return;
    Disp_base = qint16(ch);
    const Model &m = m_model;
    const auto &para = m.Para_data[size_t(ch)];
    const int st = m.Stat_data[size_t(ch)];
    const int opt = m.Opt_data[size_t(ch)];

    // 1. A channel that did not answer the start-up probe shows the "not connected" note
    //    that the frames otherwise cover; the rest is still filled.
    const bool connected = m.Model_data[size_t(ch)] != 0;
    setShown(Frame1, connected);
    setShown(Frame2, connected);
    setShown(SSTab1, connected);
    setShown(Label_notConnect, !connected);

    // 2. Unit labels; the one beside alarm 4's hysteresis shows "%" for a linear input.
    const QString unit = unitText(m, ch);
    const int type = para[54];
    const bool sensor = type >= 0 && type <= 29;
    for (int k = 0; k < 18; ++k)
        setLabelText(Label_CF[size_t(k)], k == 13 && !sensor ? QStringLiteral("%") : unit);

    // 3., 4. Range, PV and SV.
    setLabelText(Label11, MakeRange(ch));
    setLabelText(Text_PV, DataToText(m, 0, ch));
    setLabelText(Text_SV, DataToText(m, 10, ch));

    // 5. Scale lamps.
    setBackColor(Lamp_up, st & Stat_bits::OverScale ? Red : White);
    setBackColor(Lamp_down, st & Stat_bits::UnderScale ? Red : White);

    // 6. Main output.
    setLabelText(Text_MV[0], DataToText(m, 1, ch));
    MV_BerGraph1->setMvColor(Blue);
    MV_BerGraph1->setMvValue(m.Mv1_data[size_t(ch)]);
    setLabelText(Text_ohl, DataToText(m, 32, ch));
    setLabelText(Text_oll, DataToText(m, 33, ch));

    // 7.-10. Output lamps, AT, action and control output state.
    setBackColor(Lamp_CONT[0], st & Stat_bits::Out1 ? Green : White);
    setBackColor(Lamp_AT, para[11] == 1 ? Yellow : White);
    setLabelText(Label_HEETCOOL, LoadResString(para[55] == 0 ? str::ActionHeating : str::ActionCooling));
    setShown(Label_OUTOFF, true);
    setShown(tb3_OUTOFF, true);
    {
        const QString caption = LoadResString(str::ControlOutOffButton);
        if (tb3_OUTOFF->text() != caption)
            tb3_OUTOFF->setText(caption);
    }
    setLabelText(Label_OUTOFF, LoadResString(para[49] == 0 ? str::ControlOutputOff : str::ControlOutputOn));

    // 11. Cooling output group, only with heating and cooling fitted.
    const bool cool = opt & Opt_bits::HeatCool;
    for (QWidget *w : {static_cast<QWidget *>(Label58), static_cast<QWidget *>(Label_mvb),
                       static_cast<QWidget *>(Label19[2]), static_cast<QWidget *>(Label19[3]),
                       static_cast<QWidget *>(Label21[2]), static_cast<QWidget *>(Label21[3]),
                       static_cast<QWidget *>(Text_ohlb), static_cast<QWidget *>(Text_ollb),
                       static_cast<QWidget *>(Text_MV[1]), static_cast<QWidget *>(Lamp_CONT[1]),
                       static_cast<QWidget *>(MV_BerGraph2)})
        setShown(w, cool);
    if (cool) {
        setLabelText(Text_MV[1], DataToText(m, 2, ch));
        setBackColor(Lamp_CONT[1], st & Stat_bits::Out2 ? Yellow : White);
        MV_BerGraph2->setMvColor(Yellow);
        MV_BerGraph2->setMvValue(m.Mv2_data[size_t(ch)]);
        setLabelText(Text_ohlb, DataToText(m, 36, ch));
        setLabelText(Text_ollb, DataToText(m, 37, ch));
    }

    // Heater currents. Their rows sit in the output frame, which shows whichever
    // information tab is open, so they follow the channel and its heater burnout options
    // here on every refresh rather than with the alarm tab only.
    const bool hb1 = opt & Opt_bits::HB1, hb2 = opt & Opt_bits::HB2;
    for (QWidget *w : {static_cast<QWidget *>(Label_CT1[0]), static_cast<QWidget *>(Label_CT1[1]),
                       static_cast<QWidget *>(Lbl_CT1[0])})
        setShown(w, hb1);
    for (QWidget *w : {static_cast<QWidget *>(Label_CT2[0]), static_cast<QWidget *>(Label_CT2[1]),
                       static_cast<QWidget *>(Lbl_CT1[1])})
        setShown(w, hb2);
    if (hb1)
        setLabelText(Lbl_CT1[0], DataToText(m, 4, ch));
    if (hb2)
        setLabelText(Lbl_CT1[1], DataToText(m, 5, ch));

    // 12. The page of the information tabs that is shown.
    Disp_SStab1(SSTab1->currentIndex(), ch);
}

void MainDisp::Disp_SStab1(int tab, int ch)
{
    if (!Model::validCh(ch))
        return;
    const Model &m = m_model;
    const auto &para = m.Para_data[size_t(ch)];
    const int st = m.Stat_data[size_t(ch)];
    const int opt = m.Opt_data[size_t(ch)];
    auto text = [&](QLabel *l, int item) { setLabelText(l, DataToText(m, item, ch)); };

    if (tab == 0) {
        // Alarms 1 to 4: a frame only for a fitted alarm; an absent one keeps its texts.
        struct Alarm {
            QGroupBox *frame;
            QLabel *lamp;
            QLabel *const *values;
            int optBit, statBit;
            qint32 color;
            const int *items;
            int count;
        };
        const Alarm alarms[] = {
            {Frame_Alarm1, Lamp_Alm1, Label_A1val.data(), Opt_bits::Alarm1, Stat_bits::Alarm1, m.Alm1color,
             AlarmItems[0], 6},
            {Frame_Alarm2, Lamp_Alm2, Label_A2val.data(), Opt_bits::Alarm2, Stat_bits::Alarm2, m.Alm2color,
             AlarmItems[1], 5},
            {Frame_Alarm3, Lamp_Alm3, Label_A3val.data(), Opt_bits::Alarm3, Stat_bits::Alarm3, m.Alm3color,
             AlarmItems[2], 5},
            {Frame_Alarm4, Lamp_Alm4, Label_A4val.data(), Opt_bits::Alarm4, Stat_bits::Alarm4, m.Alm4color,
             AlarmItems[3], 5},
        };
        for (const Alarm &a : alarms) {
            const bool fitted = opt & a.optBit;
            setShown(a.frame, fitted);
            if (!fitted)
                continue;
            setBackColor(a.lamp, st & a.statBit ? a.color : White);
            for (int i = 0; i < a.count; ++i)
                text(a.values[i], a.items[i]);
        }

        // Heater burnout and actuator short circuit: group 1 with option HB1, group 2
        // with option HB2 (their heater currents follow every refresh of the page).
        const bool hb1 = opt & Opt_bits::HB1, hb2 = opt & Opt_bits::HB2;
        setShown(Frame_HB, hb1 || hb2);
        for (QWidget *w : {static_cast<QWidget *>(Lamp_Alm_HB[0]), static_cast<QWidget *>(Label_Alm_HB[0]),
                           static_cast<QWidget *>(Label_HBval[0]), static_cast<QWidget *>(Label1[2])})
            setShown(w, hb1);
        if (hb1) {
            setBackColor(Lamp_Alm_HB[0], st & Stat_bits::HB1 ? Red : White);
            text(Label_HBval[0], HbItems[0]);
        }
        for (QWidget *w : {static_cast<QWidget *>(Lamp_Alm_HB[1]), static_cast<QWidget *>(Label_Alm_HB[1]),
                           static_cast<QWidget *>(Label_HBval[1]), static_cast<QWidget *>(Label1[11])})
            setShown(w, hb2);
        if (hb2) {
            setBackColor(Lamp_Alm_HB[1], st & Stat_bits::HB2 ? Red : White);
            text(Label_HBval[1], HbItems[1]);
        }
        setShown(Lamp_Alm_HB[2], hb1);
        setShown(Label_Alm_HB[2], hb1);
        if (hb1)
            setBackColor(Lamp_Alm_HB[2], st & Stat_bits::Short1 ? Red : White);
        setShown(Lamp_Alm_HB[3], hb2);
        setShown(Label_Alm_HB[3], hb2);
        if (hb2)
            setBackColor(Lamp_Alm_HB[3], st & Stat_bits::Short2 ? Red : White);

        // Loop break.
        const bool lp = opt & Opt_bits::LoopBreak;
        setShown(Frame_LP, lp);
        if (lp) {
            setBackColor(Lamp_Alm_LP, st & Stat_bits::LoopBreak ? Red : White);
            text(Label_LPval[0], LpItems[0]);
            text(Label_LPval[1], LpItems[1]);
        }
        return;
    }

    // Other information. The scaling rows are always there.
    for (QWidget *w : {static_cast<QWidget *>(Label_othval[6]), static_cast<QWidget *>(Label_othval[7]),
                       static_cast<QWidget *>(Label_CF[6]), static_cast<QWidget *>(Label_CF[7]),
                       static_cast<QWidget *>(Label_oth[6]), static_cast<QWidget *>(Label_oth[7])})
        setShown(w, true);
    for (int i = 0; i < 10; ++i)
        text(Label_othval[size_t(i)], OtherItems[i]);

    // Main hysteresis: only for ON/OFF control (proportional band 0).
    const bool onOff = para[12] == 0;
    setShown(Label_othval[10], onOff);
    setShown(Label_oth[10], onOff);
    setShown(Label_CF[9], onOff);
    if (onOff)
        text(Label_othval[10], OtherItems[10]);

    // Linear inputs show decimal point and unit; sensor inputs show the AT bias.
    const bool linear = para[54] >= 30;
    setShown(Label_othval[11], linear);
    setShown(Label_oth[11], linear);
    setShown(Label_othval[14], !linear);
    setShown(Label_oth[14], !linear);
    setShown(Label_CF[17], !linear);
    setShown(Label_othval[16], linear);
    setShown(Label_oth[16], linear);
    if (linear) {
        text(Label_othval[11], OtherItems[11]);
        text(Label_othval[16], OtherItems[16]);
    } else {
        text(Label_othval[14], OtherItems[14]);
    }

    text(Label_othval[12], OtherItems[12]);
    text(Label_othval[13], OtherItems[13]);
    text(Label_othval[15], OtherItems[15]);

    // Cooling settings, only with heating and cooling fitted.
    const bool cool = opt & Opt_bits::HeatCool;
    setShown(Frame_Cool, cool);
    if (cool) {
        text(Label_coolval[0], CoolItems[0]);
        text(Label_coolval[1], CoolItems[1]);
        text(Label_coolval[2], CoolItems[2]);
        const bool coolOnOff = para[13] == 0;
        setShown(Label_cool[3], coolOnOff);
        setShown(Label_coolval[3], coolOnOff);
        setShown(Label_CF[10], coolOnOff);
        if (coolOnOff)
            text(Label_coolval[3], CoolItems[3]);
        text(Label_coolval[4], CoolItems[4]);
    }
}
