// Operator commands of the main window: the single write that the one-channel and
// setting pages post, and the data clear.
//
// Buttons never talk to the line. A write is left in the model's request block, which
// queues it behind whatever is pending, and the scheduler serves it on its next tick;
// an entry is typed in a dialog whose OK posts the write itself.
#include "mainwindow/MainDisp.h"

#include "mainwindow/MainMenus.h"

#include "controls/chart/Varkel_ChartCtl.h"
#include "core/Model.h"
#include "line/LineWork.h"
#include "mainwindow/pages/ChartPage.h"
#include "mainwindow/pages/ListPage.h"
#include "mainwindow/pages/OneChannelPage.h"
#include "mainwindow/pages/SettingPage.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QAction>

void MainDisp::connectCommands()
{
    connect(m_setting, &SettingPage::settingDialogRequested, this,
            [this](const QString &nowText) { openSetting_Disp(nowText); });
    connect(m_setting, &SettingPage::selectDialogRequested, this, [this] { openSelect_Disp(); });
    connect(m_oneChannel, &OneChannelPage::settingDialogRequested, this,
            [this](const QString &nowText) { openSetting_Disp(nowText); });
    connect(m_menus->mnuClear, &QAction::triggered, this, [this] { mnuClear_Click(); });
    connect(m_menus->mnuCHname, &QAction::triggered, this, [this] { mnuCHname_Click(); });

    // Dialogs that the display controls and the line work ask for.
    connect(m_list, &ListPage::limitDialogRequested, this,
            [this](const RangeResult &range) { openSetting4_Disp(range); });
    connect(m_chart->ui().Varkel_ChartCtl1, &Varkel_ChartCtl::yLimitDialogRequested, this,
            [this](const QString &nowText) { openSetting3_Disp(nowText); });
    connect(this, &MainDisp::portDialogRequested, this, [this] { openSubDisp_comm(); });
}

bool MainDisp::postSingleWrite(int ch, int item, qint16 value)
{
    qint16 &slot = m_model.Para_data[size_t(ch)][size_t(item)];
    const qint16 before = slot;
    slot = value;
    if (!m_model.postWrite(ch, item)) {
        // The request queue is full (the scheduler is not serving): nothing is sent, so
        // the screen keeps showing what the controller holds.
        slot = before;
        platform::messages().show(LoadResString(str::WaitAMoment), LoadResString(str::ProgramName),
                                  platform::MsgButtons::Ok, platform::MsgIcon::None);
        return false;
    }
    // The setting display's value column follows the item last written.
    m_model.Sel_item = item;
    if (m_line)
        m_line->wake();
    return true;
}

void MainDisp::mnuClear_Click()
{
    const platform::MsgAnswer answer = platform::messages().show(
        LoadResString(str::AskDataClear), LoadResString(str::ProgramName), platform::MsgButtons::YesNo,
        platform::MsgIcon::Question);
    if (answer != platform::MsgAnswer::Yes)
        return;
    // The clear writes, the operator's time-out again, then the start-up scan, all
    // before this returns; when a job is running (this was reached from inside it) the
    // line work runs them as its very next job instead.
    if (m_line)
        m_line->dataClear();
}
