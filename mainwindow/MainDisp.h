#pragma once
// The main window: a shell over its tab pages (mainwindow/pages/), with the menus, the
// status bar, the dialogs, the settings restore and save, and the wiring to the line
// work. Controls keep the names of the original windows, so that a report naming a
// control finds it here; a control array is a fixed-size array indexed as the original
// numbers it, with nullptr where an index has no control. The code is split into files by
// concern: MainDisp.cpp (construction and captions), further MainDisp_*.cpp files for the
// rest.

#include <QMainWindow>

#include <array>
#include <memory>

#include "mainwindow/MainDispServices.h"

class QLabel;
class QStatusBar;
class QTabWidget;
class QTimer;
class QWidget;

class AllChannelsPage;
class ChartPage;
class ListPage;
class LoggingPage;
class MainMenus;
class OneChannelPage;
class SettingPage;
class STDComm;
class LineWork;
struct Model;
class Setting2_Disp;
class Select2_Disp;
class SubDisp_SaveLoad;
class SubDisp_AllSaveLoad;
class Setting_Disp;
class Select_Disp;
class Setting3_Disp;
class SubDisp_comm;
class SubDisp_Chname;
struct RangeResult;

namespace platform {
class Settings;
class Clock;
class JobHold;
} // namespace platform

class MainDisp : public QMainWindow
{
    Q_OBJECT
public:
    // Services left empty are the platform's own.
    MainDisp(Model &model, platform::Settings &settings, platform::Clock &clock, MainDispServices services = {},
             QWidget *parent = nullptr);
    ~MainDisp() override;

    // The first show opens the window within its screen's available area, unless it was
    // given a size before.
    void setVisible(bool visible) override;

    Model &model() { return m_model; }
    platform::Settings &settings() { return m_settings; }
    platform::Clock &clock() { return m_clock; }
    // The window's outside services; a test may replace one while the window runs.
    MainDispServices &services() { return m_services; }

    // The menu bar and the menus' own work.
    MainMenus *menus() const { return m_menus; }

    // The tab pages.
    ListPage *listPage() const { return m_list; }
    LoggingPage *loggingPage() const { return m_logging; }
    OneChannelPage *oneChannelPage() const { return m_oneChannel; }
    SettingPage *settingPage() const { return m_setting; }
    AllChannelsPage *allChannelsPage() const { return m_allChannels; }
    ChartPage *chartPage() const { return m_chart; }

    // The program's one link object (null when the library could not create it).
    STDComm *QTR100Com = nullptr;

    // Start-up steps after the window's load: settings restore, chart files, run loop.
    void regRead();
    void system_init();
    // Sets up the port, starts the scheduler and runs the event loop until the program
    // ends; returns the exit code.
    int communicate();

    // The line work (scheduler, jobs, alarm history), created by communicate().
    LineWork *lineWork() const { return m_line; }

    // Status bar panels 1..4.
    void setPanelText(int panel, const QString &text);
    QString panelText(int panel) const;

    // Channel names from the settings store into every list, caption and tooltip.
    void CHname_read();
    // Name of a channel as stored ("Chname" + two digits), default "Ch" + two digits.
    QString channelName(int ch) const;

    // ---- Layout ----
    QTabWidget *SSTab2 = nullptr;

    // ---- Window-wide ----
    QStatusBar *StatusBar1 = nullptr;
    std::array<QLabel *, 5> StatusPanel{}; // 1..4
    QLabel *Text_readmsg2 = nullptr, *Text_readmsg3 = nullptr;
    QTimer *Timer3 = nullptr;

    // ---- Display refresh (MainDisp_refresh.cpp) ----
    // After every poll step: the shown page from the model, then the PV and SV texts of
    // all 95 channels to the trend chart.
    void SelectDispItem();

    // ---- Settings restore and save, shut-down (MainDisp_settings.cpp) ----
    // The window's unload (close box and mnuEnd): saves the window's settings, then asks
    // string 17; Yes closes the port, releases the link object and ends the program, No
    // sets Cancel and the window stays.
    void Form_Unload(int &Cancel);
    void mnuEnd_Click();
    // The end that nobody is asked about (SIGTERM, SIGINT, SIGHUP, the desktop session's
    // end): the save of Form_Unload, then the end of its Yes; the exit status is 1 when
    // the store could not be written. While a job runs, both wait until it has returned.
    // Runs once; later calls and closes do nothing.
    void endWithoutQuestion();
    // The desktop session asks for the data: the same save without asking; the program
    // goes on (the session's end, if it comes, follows as endWithoutQuestion).
    void commitData();
    // The communication dialog's port and speed texts, set by the restore; the first
    // touch creates the dialog hidden.
    void setCommPortTexts(const QString &port, const QString &speed);

    // ---- Operator commands and data clear (MainDisp_commands.cpp) ----
    // The data clear: asks, then clears every present channel and scans again.
    void mnuClear_Click();

    // ---- Entry and option dialogs (MainDisp_dialogs.cpp) ----
    // Each exists once: created on first use, destroyed by its OK or Cancel. An opener
    // prepares the dialog for its target, which the dialog keeps until its OK.
    void mnuCHname_Click();
    // The dialogs while they exist (nullptr otherwise); the bar graphs' scaling-limit
    // entry is a Setting4_Disp.
    Setting_Disp *settingDisp() const;
    Setting_Disp *setting4Disp() const;
    Select_Disp *selectDisp() const;
    Setting3_Disp *setting3Disp() const;
    SubDisp_comm *subDispComm() const;
    SubDisp_Chname *subDispChname() const;
    // Creates the line work and wires it to the window (once); communicate() starts it.
    // Null without a link object.
    LineWork *createLineWork();
    // The link's own message (CTS off at an open, which the start, the port retry and
    // the reopen of a lost port make inside a job): shown once the job has returned, and
    // not again while it stands.
    void linkMessage(const QString &text);

    // ---- Setting data dialogs (MainDisp_setdata.cpp) ----
    // The menu's setting data dialogs (one channel, all channels).
    void mnuSave_CH_Click();
    void mnuSave_ALL_Click();
    // The dialogs while they exist (nullptr otherwise); the all-channels page asks for
    // the entry dialogs.
    Setting2_Disp *setting2Disp() const;
    Select2_Disp *select2Disp() const;
    SubDisp_SaveLoad *subDispSaveLoad() const;
    SubDisp_AllSaveLoad *subDispAllSaveLoad() const;

    // ---- Menus and page switching (MainDisp_menus.cpp) ----
    void mnuTime1_Click(int Index); // 1..14: check mark, Time_Count, the link's time-out
    void SSTab2_Click(int PreviousTab);

signals:
    // Opening window: progress of the start-up scan (0..95), and its end.
    void openingProgress(int value);
    void openingDone();
    // The port test failed: the communication conditions dialog is to be shown.
    void portDialogRequested();
    // The 95 names just read, in channel order, for the dialogs that list channels.
    void channelNamesRead(const QStringList &names);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildStatusBar();
    void Form_Load();
    void openWithinScreen();

    void connectLineWork();
    void connectAllChannelsPage();
    QString chooseSetdataFile(QWidget *parent, bool save, const QString &startFolder);
    // A whole-channel write was posted: status panel 4 says so and the scheduler wakes.
    void wholeChannelJobPosted();
    struct AllChannelsSet;
    struct AllChannelsSetDeleter {
        void operator()(AllChannelsSet *d) const;
    };
    std::unique_ptr<AllChannelsSet, AllChannelsSetDeleter> m_allch;
    void connectMenus();
    int m_previousTab = 0; // of SSTab2
    void connectCommands();
    // Stores value as item of channel ch and posts its single write; a refused post puts
    // the old value back and says so.
    bool postSingleWrite(int ch, int item, qint16 value);
    void openSetting_Disp(const QString &nowText);
    void openSelect_Disp();
    void openSetting4_Disp(const RangeResult &range);
    void openSetting3_Disp(const QString &nowText);
    void openSubDisp_comm();

    struct DialogSet;
    struct DialogSetDeleter {
        void operator()(DialogSet *d) const;
    };
    std::unique_ptr<DialogSet, DialogSetDeleter> m_dialogs;
    DialogSet &dialogs();
    template<class D>
    D *wakeOnAccept(D *d);
    void connectSettingsAndLogging();
    // The logging restore's poll: one poll step and a refresh.
    void loggingPoll();
    // Saves the operator's choices at the exit; false when the store could not be written.
    bool exitSave();
    // The same where nobody is asked: a failure goes to the error output.
    bool exitSaveUnattended();
    QString unsavedText() const;
    void finishEndWithoutQuestion();
    // The end after the exit save: the line closed, the link released, the given exit status.
    void endProgram(int code);
    void releaseLink();

    Model &m_model;
    platform::Settings &m_settings;
    platform::Clock &m_clock;
    MainDispServices m_services;
    LineWork *m_line = nullptr;
    std::unique_ptr<platform::JobHold> m_jobHold; // while a job holds the line
    MainMenus *m_menus = nullptr;
    ListPage *m_list = nullptr;
    LoggingPage *m_logging = nullptr;
    OneChannelPage *m_oneChannel = nullptr;
    SettingPage *m_setting = nullptr;
    AllChannelsPage *m_allChannels = nullptr;
    ChartPage *m_chart = nullptr;

    bool m_unloading = false;  // the exit question is open
    bool m_ended = false;      // the program has ended: nothing more runs
    bool m_endPending = false; // ending without the question, after the running job
    int m_exitCode = 0;
    bool m_linkMessageOpen = false; // the link's message is open
    bool m_opened = false;          // shown once: the opening size and place are set
    bool m_namesFitted = false;     // the name labels have the room of every character
};
