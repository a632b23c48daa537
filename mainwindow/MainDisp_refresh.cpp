// Display refresh: after every poll step the shown page follows the model, and the trend
// chart receives the PV and SV texts of every channel. The refresh only reads the model
// and writes controls; it never talks to the line and shows no message.
//
// It runs after every exchange (about 70 times a second at 19200 baud), so each control
// is written only when its text, colour or visibility really changes, and each control's
// final state is worked out before it is touched (no show-then-hide within one call).

#include "mainwindow/MainDisp.h"

#include "mainwindow/pages/AllChannelsPage.h"
#include "mainwindow/pages/ChartPage.h"
#include "mainwindow/pages/ListPage.h"
#include "mainwindow/pages/OneChannelPage.h"
#include "mainwindow/pages/SettingPage.h"

#include <QTabWidget>

namespace {

// Pages of SSTab2.
constexpr int PageMain = 0, PageOneChannel = 1, PageSetting = 2, PageAllChannels = 5;

} // namespace

// ---- the refresh ----------------------------------------------------------------------

void MainDisp::SelectDispItem()
{
    switch (SSTab2->currentIndex()) {
    case PageMain:
        m_list->refresh();
        break;
    case PageOneChannel:
        m_oneChannel->refresh();
        break;
    case PageSetting:
        m_setting->refresh();
        break;
    case PageAllChannels:
        m_allChannels->refresh();
        break;
    default: // chart and logging pages: nothing to refresh
        break;
    }
    m_chart->feed();
}
