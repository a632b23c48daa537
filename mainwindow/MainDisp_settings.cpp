// The operator's choices between runs: the restore at start-up and the save at exit, and
// the exit itself, asked (close box, End) or not (a signal, the desktop session's end).
//
// Every assignment of a control in the restore behaves as the operator's change would:
// where the value changes, the control's handler runs before the next step.
//
// A stored value that is not a number or is out of its control's range falls back to
// that key's default; the keys after it are restored as usual.
#include "mainwindow/MainDisp.h"

#include "mainwindow/MainMenus.h"

#include "core/Model.h"
#include "dialogs/SettingsSave.h"
#include "line/LineWork.h"
#include "link/STDComm.h"
#include "mainwindow/pages/AllChannelsPage.h"
#include "mainwindow/pages/LoggingPage.h"
#include "mainwindow/pages/OneChannelPage.h"
#include "mainwindow/pages/StoredChoices.h"
#include "platform/Settings.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <exception>

namespace {

const char *const kColourKeys[5] = {"Alm1color", "Alm2color", "Alm3color", "Alm4color", "Alm_other"};
constexpr qint32 DefaultColour = 255;

QString key(const char *k)
{
    return QString::fromLatin1(k);
}

QString unitKey(int ch)
{
    return QStringLiteral("UNIT") + channelNumber3(ch);
}

QString dpKey(int ch)
{
    return QStringLiteral("Decimalpoint") + channelNumber3(ch);
}

using stored::readNumber;

// Leaves every event loop that runs (the run loop, a message box, a wait), and makes any
// later one return at once. Before the run loop has started there is none to leave.
void leaveEventLoops(int code)
{
    if (QThread::currentThread()->loopLevel() > 0)
        QApplication::exit(code);
}

} // namespace

void MainDisp::regRead()
{
    platform::Settings &s = m_settings;

    // 1. The communication dialog's port and speed texts.
    setCommPortTexts(s.get(key("Port"), key("COM1")), s.get(key("Speed"), key("9600")));

    // 2. Pages of the one-channel display's tabs and of the main tabs.
    m_oneChannel->restoreInfoTab(s);
    SSTab2->setCurrentIndex(int(readNumber(s, key("SSTab2"), 0, 0, SSTab2->count() - 1)));

    // 3. Logging interval, continue to save data, logged channels.
    m_logging->restore(s);

    // 4. Units and decimal places; the displays read the place from the setting table.
    for (int ch = 0; ch < ChCount; ++ch) {
        m_model.Unit_str[size_t(ch)] = s.get(unitKey(ch), key("%"));
        m_model.Dp_data[size_t(ch)] = qint16(readNumber(s, dpKey(ch), 0, 0, 3));
        m_model.Para_data[size_t(ch)][item::DecimalPlace] = m_model.Dp_data[size_t(ch)];
    }

    // 5. The all-channels data set and its copy ticks.
    m_allChannels->restore(s);

    // 6. Alarm colours: the swatches from the store, then the colours from the swatches.
    for (int k = 0; k < 5; ++k)
        m_menus->setAlarmSwatch(k, qint32(readNumber(s, key(kColourKeys[k]), DefaultColour, 0, 0xFFFFFF)));
    m_model.Alm1color = m_menus->alarmSwatch(0);
    m_model.Alm2color = m_menus->alarmSwatch(1);
    m_model.Alm3color = m_menus->alarmSwatch(2);
    m_model.Alm4color = m_menus->alarmSwatch(3);
    m_model.Alm_other = m_menus->alarmSwatch(4);

    // 7. Reply time-out choice.
    m_model.Time_Count = qint16(readNumber(s, key("Time_Count"), 2, 1, 14));

    // 8. Channel names into every list and caption.
    CHname_read();

    // 9. The one-channel display's channel, among the names just read.
    m_oneChannel->restoreChannel(s);
}

bool MainDisp::exitSave()
{
    platform::Settings &s = m_settings;

    // 1. Logging choices and pages (the store keeps no order of keys).
    m_logging->save(s);
    m_oneChannel->saveInfoTab(s);
    s.save(key("SSTab2"), QString::number(SSTab2->currentIndex()));

    // 2. Units and decimal places.
    for (int ch = 0; ch < ChCount; ++ch) {
        s.save(unitKey(ch), m_model.Unit_str[size_t(ch)]);
        s.save(dpKey(ch), QString::number(m_model.Dp_data[size_t(ch)]));
    }

    // 3. The all-channels data set and its copy ticks.
    m_allChannels->save(s);

    // 4. Alarm colours as the swatches stand.
    for (int k = 0; k < 5; ++k)
        s.save(key(kColourKeys[k]), QString::number(m_menus->alarmSwatch(k)));

    // 5. Reply time-out choice.
    s.save(key("Time_Count"), QString::number(m_model.Time_Count));

    return s.sync();
}

QString MainDisp::unsavedText() const
{
    return settingsNotSavedText(m_settings);
}

void MainDisp::Form_Unload(int &Cancel)
{
    if (m_ended || m_endPending)
        return;
    // File > End or the program's own close() while the question is open waits for the
    // first answer (the window system's closes are refused earlier, in eventFilter).
    if (m_unloading) {
        Cancel = 1;
        return;
    }
    m_unloading = true;
    // Closes that come while a box of this close stands (the failed save, the exit
    // question) are refused at the window (eventFilter).
    const QPointer<QWindow> handle = windowHandle();
    if (handle)
        handle->installEventFilter(this);
    if (!exitSave()) {
        platform::messages().show(unsavedText(), LoadResString(str::ProgramName), platform::MsgButtons::Ok,
                                  platform::MsgIcon::Warning);
    }

    // The exit question, after the save; the scheduler keeps running while it is open.
    const platform::MsgAnswer answer = platform::messages().show(
        LoadResString(str::AskCloseProgram), LoadResString(str::ProgramName), platform::MsgButtons::YesNo,
        platform::MsgIcon::Warning);
    if (handle)
        handle->removeEventFilter(this);
    m_unloading = false;
    // A signal or the session's end came while the question was open and ended the program.
    if (m_ended || m_endPending)
        return;
    if (answer != platform::MsgAnswer::Yes) {
        Cancel = 1;
        return;
    }
    endProgram(0);
}

bool MainDisp::eventFilter(QObject *watched, QEvent *event)
{
    // The boxes of a close are shown from inside Qt's handling of the close that reached
    // the window (the close box, or one kept during a job and served after it by close()).
    // Until the answer Qt takes the window for one already closing, and would accept a
    // further close from the window system without asking the window, past the modal
    // box: the window would go. So those closes are refused here while a box of the close
    // stands (the failed save, the question); only the answer ends the program.
    if (event->type() == QEvent::Close && m_unloading && watched == windowHandle()) {
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainDisp::endWithoutQuestion()
{
    if (m_ended || m_endPending)
        return;
    m_endPending = true;
    if (m_line && m_line->jobRunning()) {
        // Seen in a yield of the line or in a message box's event loop. No further job
        // starts, no log run begins or samples, the waits are ended, and the save follows
        // when the job has returned and the line is closed.
        m_logging->programEnded();
        connect(m_line, &LineWork::lineClosed, this, &MainDisp::finishEndWithoutQuestion, Qt::SingleShotConnection);
        m_line->shutdown();
        leaveEventLoops(0);
        return;
    }
    finishEndWithoutQuestion();
}

void MainDisp::finishEndWithoutQuestion()
{
    // The exit status tells a service manager whether the settings were kept.
    endProgram(exitSaveUnattended() ? 0 : 1);
}

void MainDisp::commitData()
{
    if (m_ended || m_endPending)
        return;
    exitSaveUnattended();
}

bool MainDisp::exitSaveUnattended()
{
    if (exitSave())
        return true;
    // Nobody may be there to read a message: the reason goes to the error output.
    std::fprintf(stderr, "%s\n", qPrintable(unsavedText()));
    return false;
}

void MainDisp::endProgram(int code)
{
    // No more log lines or jobs, the port closed, the link object released. Logging and a
    // running chart stay marked as running, so both resume at the next start.
    m_ended = true;
    m_exitCode = code;
    m_logging->programEnded();
    if (m_line) {
        connect(m_line, &LineWork::lineClosed, this, &MainDisp::releaseLink, Qt::UniqueConnection);
        m_line->shutdown();
    } else if (QTR100Com) {
        try {
            QTR100Com->PortClose();
        } catch (const std::exception &) {
        }
    }
    releaseLink();
    leaveEventLoops(code);
}

void MainDisp::releaseLink()
{
    // A job cut short by the exit still holds the link; the line work releases it when
    // that job has ended (lineClosed).
    if (m_line && m_line->jobRunning())
        return;
    if (QTR100Com) {
        DestroySTDComm(QTR100Com);
        QTR100Com = nullptr;
    }
}

void MainDisp::mnuEnd_Click()
{
    int cancel = 0;
    Form_Unload(cancel);
}

void MainDisp::connectSettingsAndLogging()
{
    connect(m_menus->mnuEnd, &QAction::triggered, this, &MainDisp::mnuEnd_Click);
    connect(m_logging, &LoggingPage::statusText, this, [this](const QString &t) { setPanelText(2, t); });
    connect(m_logging, &LoggingPage::pollRequested, this, &MainDisp::loggingPoll);
}

void MainDisp::loggingPoll()
{
    if (m_ended || !m_line || m_line->End_flag())
        return;
    m_line->Data_poll();
    SelectDispItem();
}
