// The menus that act on the line and the window, and the main tabs' switch. The menu
// bar and the menus' own work are MainMenus.
#include "mainwindow/MainDisp.h"

#include "core/Model.h"
#include "line/PortSetup.h"
#include "link/STDComm.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/pages/SettingPage.h"

#include <QAction>
#include <QTabWidget>

#include <exception>

void MainDisp::connectMenus()
{
    m_previousTab = SSTab2->currentIndex();
    for (int i = 1; i <= 14; ++i)
        connect(m_menus->mnuTime1[size_t(i)], &QAction::triggered, this, [this, i] { mnuTime1_Click(i); });
    connect(SSTab2, &QTabWidget::currentChanged, this, [this](int index) {
        const int previous = m_previousTab;
        m_previousTab = index;
        SSTab2_Click(previous);
    });
}

// ---- Reply time-out -------------------------------------------------------------------

void MainDisp::mnuTime1_Click(int Index)
{
    if (Index < 1 || Index > 14)
        return;
    m_menus->setTimeoutChecks(Index);
    m_model.Time_Count = qint16(Index);
    // From the next exchange on.
    if (QTR100Com) {
        try {
            QTR100Com->setTimeOut(PortSetup::timeoutForChoice(Index));
        } catch (const std::exception &) {
        }
    }
}

// ---- Page switches --------------------------------------------------------------------

void MainDisp::SSTab2_Click(int /*PreviousTab*/)
{
    m_setting->Select_Command_Click();
}
