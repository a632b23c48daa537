// Start-up of the main window after its load: settings restore, chart files, run loop.
#include "mainwindow/MainDisp.h"

#include "mainwindow/MainMenus.h"

#include "controls/chart/Varkel_ChartCtl.h"
#include "core/Model.h"
#include "line/LineWork.h"
#include "link/STDComm.h"
#include "mainwindow/pages/AllChannelsPage.h"
#include "mainwindow/pages/ChartPage.h"
#include "mainwindow/pages/LoggingPage.h"
#include "platform/ui/Beep.h"
#include "platform/ui/JobHold.h"
#include "platform/ui/LineYield.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

void MainDisp::system_init()
{
    m_chart->systemInit();
}

// Makes the line work once and returns the same object on later calls. Without a link object it
// makes nothing and returns null, which communicate() turns into exit code 1. The window is its Qt
// parent and so deletes it.
LineWork *MainDisp::createLineWork()
{
    if (!m_line && QTR100Com) {
        m_line = new LineWork(m_model, *QTR100Com, m_settings, m_clock, this);
        // The hook is stored in the link object, so it holds a guarded pointer: if the window has
        // gone, the message is dropped instead of reaching a deleted object.
        QTR100Com->setMessageHook([w = QPointer<MainDisp>(this)](const QString &text, const QString &) {
            if (w)
                w->linkMessage(text);
        });
        m_line->setYield(&platform::lineYield);
        // The hold lasts as long as the JobHold object lives: it is made when a job takes hold and
        // destroyed when the job lets go. inputWaits chooses whether the operator's input in
        // between is kept for later or dropped.
        connect(m_line, &LineWork::jobHold, this, [this](bool held, bool inputWaits) {
            if (held)
                m_jobHold = std::make_unique<platform::JobHold>(inputWaits ? platform::JobHold::Input::Waits
                                                                           : platform::JobHold::Input::Dropped);
            else
                m_jobHold.reset();
        });
        connect(m_line, &LineWork::inputTurn, this, &platform::waitingInputTurn);
        connectLineWork();
    }
    return m_line;
}

void MainDisp::linkMessage(const QString &text)
{
    // While one link message is open, further ones are dropped, not queued, so a failure repeated
    // at every exchange gives one box and not a pile of them.
    if (m_linkMessageOpen)
        return;
    m_linkMessageOpen = true;
    platform::showLater(text, LoadResString(str::ProgramName), platform::MsgButtons::Ok, platform::MsgIcon::None,
                        [w = QPointer<MainDisp>(this)](platform::MsgAnswer) {
                            if (w)
                                w->m_linkMessageOpen = false;
                        });
}

// Runs the port test before any event loop, then the run loop, and returns the program's exit
// status.
int MainDisp::communicate()
{
    if (!createLineWork())
        return 1;
    m_line->communicate();
    // An end that came during the port test (inside a message it showed) waited for the
    // test; no event loop runs yet that the end could leave.
    if (m_endPending && !m_ended)
        m_line->shutdown();
    // The program ended during the port test, when leaveEventLoops had no loop to leave. Starting
    // the run loop now would leave it running with that request already spent.
    if (m_ended)
        return m_exitCode;
    const int code = QApplication::exec();
    // The stored code takes precedence over the loop's own. When the end comes during a job, the
    // loop is left with 0 before the settings are saved; if that save then fails, m_exitCode is 1
    // and must be the one returned.
    return m_ended ? m_exitCode : code;
}

// Called once, from createLineWork, since a second call would make every lambda handler run twice.
// It must come before the port test, whose progress and messages already travel through these
// signals.
void MainDisp::connectLineWork()
{
    LineWork *lw = m_line;
    connect(lw, &LineWork::panel1Changed, this, [this](const QString &t) { setPanelText(1, t); });
    connect(lw, &LineWork::panel4Changed, this, [this](const QString &t) { setPanelText(4, t); });
    connect(lw, &LineWork::communicationErrorVisible, Text_readmsg2, &QWidget::setVisible);
    connect(lw, &LineWork::keyOperationTextVisible, Text_readmsg3, &QWidget::setVisible);
    connect(lw, &LineWork::beepRequested, this, &platform::beep);
    connect(lw, &LineWork::openingProgress, this, &MainDisp::openingProgress);
    // openingDone is emitted before the window is shown, so whatever listens to it acts first.
    connect(lw, &LineWork::startupScanDone, this, [this] {
        emit openingDone();
        show();
    });
    connect(lw, &LineWork::chartAutoRun, m_chart->ui().Varkel_ChartCtl1, &Varkel_ChartCtl::auto_run);
    connect(lw, &LineWork::refreshRequested, this, &MainDisp::SelectDispItem);
    connect(lw, &LineWork::chartMaxCh, m_chart->ui().Varkel_ChartCtl1,
            [this](int n) { m_chart->ui().Varkel_ChartCtl1->setChartMaxCh(qint16(n)); });
    connect(lw, &LineWork::portDialogRequested, this, &MainDisp::portDialogRequested);
    connect(lw, &LineWork::historyLineAdded, m_menus, &MainMenus::writeHistoryGrid);
    connect(lw, &LineWork::historyFileFailed, this,
            [](const QString &text) { platform::showLater(text, LoadResString(str::ProgramName)); });
    connect(lw, &LineWork::timeoutChoiceApplied, m_menus, &MainMenus::setTimeoutChecks);
    // A callback and not a signal, because the line work needs the copy box's value as an answer.
    lw->setCopyBox([this](int item) { return m_allChannels->copyBoxValue(item); });
    connect(lw, &LineWork::loggingRestoreRequested, m_logging, &LoggingPage::loggingRestore);
}
