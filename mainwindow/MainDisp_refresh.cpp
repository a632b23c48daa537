// Display refresh: after every poll step the shown page follows the model, and the trend
// chart receives the PV and SV texts of every channel. The refresh only reads the model
// and writes controls; it never talks to the line and shows no message.
//
// It runs after every exchange (about 70 times a second at 19200 baud), so each control
// is written only when its text, colour or visibility really changes, and each control's
// final state is worked out before it is touched (no show-then-hide within one call).

#include "mainwindow/MainDisp.h"

#include "controls/bargraph/BarGr.h"
#include "controls/chart/Varkel_ChartCtl.h"
#include "core/Model.h"
#include "core/RangeRules.h"
#include "core/ValueText.h"
#include "mainwindow/pages/OneChannelPage.h"
#include "mainwindow/pages/PageWidgets.h"
#include "mainwindow/pages/SettingPage.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

using pagewidgets::setBackColor;
using pagewidgets::setLabelText;
using pagewidgets::setShown;

namespace {

// Display colours, 0x00BBGGRR.
constexpr qint32 White = 0xFFFFFF;
constexpr qint32 Red = 0x0000FF;
constexpr qint32 LightYellow = 0x80FFFF;

// Pages of SSTab2.
constexpr int PageMain = 0, PageOneChannel = 1, PageSetting = 2, PageAllChannels = 5;

// Unit text of a channel's values: the temperature scale of a sensor input, else the
// channel's own unit text.
QString unitText(const Model &m, int ch)
{
    const int type = m.Para_data[size_t(ch)][54];
    if (type >= 0 && type <= 14)
        return LoadResString(str::DegC);
    if (type >= 15 && type <= 29)
        return LoadResString(str::DegF);
    return m.Unit_str[size_t(ch)];
}

} // namespace

// One correctly rounded float division gives the float nearest the exact decimal
// quotient: the same number as the quotient's display text (n decimals) read back,
// without going through a locale-dependent text.
float MainDisp::scaledValue(int raw, int decimals)
{
    static constexpr float pow10[] = {1.f, 10.f, 100.f, 1000.f, 10000.f};
    Q_ASSERT(decimals >= 0 && decimals <= 4);
    if (decimals <= 0 || decimals > 4)
        return float(raw);
    return float(raw) / pow10[decimals];
}

// ---- the refresh ----------------------------------------------------------------------

void MainDisp::SelectDispItem()
{
    switch (SSTab2->currentIndex()) {
    case PageMain:
        if (Option2[0]->isChecked())
            refreshList20();
        else if (Option2[1]->isChecked())
            refreshBarGroup(0, 39);
        else if (Option2[2]->isChecked())
            refreshBarGroup(40, 79);
        else if (Option2[3]->isChecked())
            refreshBarGroup(80, 94);
        break;
    case PageOneChannel:
        m_oneChannel->refresh();
        break;
    case PageSetting:
        m_setting->refresh();
        break;
    case PageAllChannels:
        refreshAllChannels();
        break;
    default:   // chart and logging pages: nothing to refresh
        break;
    }
    feedChart();
}

void MainDisp::refreshList20()
{
    const int base = listBase();
    if (base < 0 || base > 80)   // no tab selected
        return;
    Disp_base = qint16(base);
    const Model &m = m_model;
    for (int i = 0; i < 20; ++i) {
        Disp_i = qint16(i);
        const int ch = base + i;
        if (ch > 94 || m.Model_data[size_t(ch)] == 0) {
            setShown(Frame_All[i], false);
            continue;
        }
        setLabelText(Label_Unit[i], unitText(m, ch));
        setShown(Frame_All[i], true);
        setLabelText(DispPv[i], DataToText(m, 0, ch));
        setLabelText(DispSv[i], DataToText(m, 10, ch));

        const int st = m.Stat_data[size_t(ch)];
        setBackColor(Label_at[i], m.Para_data[size_t(ch)][11] == 1 ? LightYellow : White);
        setBackColor(Label_A1[i], st & Stat_bits::Alarm1 ? m.Alm1color : White);
        setBackColor(Label_A2[i], st & Stat_bits::Alarm2 ? m.Alm2color : White);
        setBackColor(Label_A3[i], st & Stat_bits::Alarm3 ? m.Alm3color : White);
        setBackColor(Label_A4[i], st & Stat_bits::Alarm4 ? m.Alm4color : White);
        setBackColor(Label_HB[i], st & (Stat_bits::HB1 | Stat_bits::HB2) ? Red : White);
        setBackColor(Label_LP[i], st & Stat_bits::LoopBreak ? Red : White);
        setBackColor(Label_SB[i], st & (Stat_bits::OverScale | Stat_bits::UnderScale) ? Red : White);
    }
}

void MainDisp::refreshBarGroup(int first, int last)
{
    const Model &m = m_model;
    for (int ch = first; ch <= last; ++ch) {
        BarGr *bar = BarGr1[size_t(ch)];
        Q_ASSERT(bar);
        if (!bar)
            continue;
        if (m.Model_data[size_t(ch)] == 0) {
            setShown(bar, false);
            continue;
        }
        setShown(bar, true);
        BarFeed &fed = m_barFeed[size_t(ch)];
        const auto &para = m.Para_data[size_t(ch)];

        // Decimals by input type; a linear input with a decimal place outside 0..3 keeps
        // the decimals and limits the bar holds.
        const int type = para[54];
        int n = 0;
        if (isTenthsType(type))
            n = 1;
        else if (isLinearType(type))
            n = para[66] >= 0 && para[66] <= 3 ? para[66] : -1;
        bool limitsSet = false;
        if (n >= 0) {
            // Decimals first: the bar formats its limit texts with the decimals it holds.
            if (bar->numDecimals() != n)
                bar->setNumDecimals(quint8(n));
            const qint16 hi = para[29], lo = para[30];
            if (!fed.limits || fed.n != n || fed.hi != hi || fed.lo != lo) {
                bar->setMax(scaledValue(hi, n));
                bar->setMin(scaledValue(lo, n));
                fed.limits = true;
                fed.n = quint8(n);
                fed.hi = hi;
                fed.lo = lo;
                limitsSet = true;
            }
        }
        bar->setAlarmstatas(m.Stat_data[size_t(ch)]);   // keeps its colour when unchanged

        // The value carries the decimals the bar holds now; 5 decimals take no value.
        const int dec = bar->numDecimals();
        if (dec <= 4) {
            const float v = scaledValue(m.Pv_data[size_t(ch)], dec);
            // Limits move the bar too, so a new scale always redraws the value.
            if (limitsSet || !fed.value || fed.m != dec || fed.v != v || bar->value() != v) {
                bar->setValue(v);
                fed.value = true;
                fed.m = quint8(dec);
                fed.v = v;
            }
        }
    }
}

void MainDisp::refreshAllChannels()
{
    const Model &m = m_model;
    for (int k = 10; k <= 63; ++k) {
        QLabel *l = Setdata_Para2[size_t(k - 10)];
        if (!hasBatchButton(k - 10))   // items 11, 18 and 54 have no label here
            continue;
        setLabelText(l, BatchToText(m, k));
    }
}

void MainDisp::feedChart()
{
    // Every channel, present or not: the chart plots and boards only these texts.
    const Model &m = m_model;
    for (int ch = 0; ch < ChCount; ++ch) {
        Varkel_ChartCtl1->setPvCaption(ch, DataToText(m, 0, ch));
        Varkel_ChartCtl1->setSvCaption(ch, DataToText(m, 10, ch));
    }
}
