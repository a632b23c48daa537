#pragma once
// The line work of the main window without any widget: port set-up, the scheduler that
// runs one job per tick (scan, poll, writes, re-reads, port retry), the alarm history
// and the data clear. Everything the window shows leaves through the signals below, so
// the whole line side runs against the simulator without a screen.
//
// One job per tick, and jobs never nest: a tick that arrives while a job runs (through a
// message box's event loop, or a yield of the line) does nothing. With nothing to do (no
// channel present, the communication dialog open, the port gone) the timer slows down
// instead of spinning.
//
// A job of more than one exchange (the scan, a write, a re-read, the data clear) holds
// the line for its whole length and says so (jobHold): the window then drops operator
// input and takes no sample. A poll step is one exchange; input that comes during it
// waits for its end, and so does input during a whole-channel job posted by a send loop
// (the all-channels Transmit and file load), whose window the operator keeps using: it is
// carried out before the loop posts its next channel, and then the loop posts at once,
// with no poll between two channels unless a question that input raised stands.
#include "line/AlarmHistory.h"
#include "line/LineExchange.h"
#include "line/PollStep.h"
#include "line/PortSetup.h"
#include "line/StartupScan.h"
#include "line/TransferJobs.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

struct Model;
class STDComm;

namespace platform {
class Settings;
class Clock;
} // namespace platform

class LineWork : public QObject
{
    Q_OBJECT
public:
    // Timer intervals: back to back while there is line work; slower while waiting.
    static constexpr int BusyIntervalMs = 0;
    static constexpr int IdleIntervalMs = 100;      // no channel present: refresh only
    static constexpr int PortWaitIntervalMs = 250;  // communication dialog open
    static constexpr int PortLostIntervalMs = 1000; // serial device gone: try to reopen
    static constexpr int KeyOperationTextMs = 2000;

    LineWork(Model &model, STDComm &comm, platform::Settings &settings, platform::Clock &clock,
             QObject *parent = nullptr);
    ~LineWork() override;

    // Sets up and tests the port, then starts the scheduler (Com_start, or Com_retry with
    // portDialogRequested emitted). Returns at once; the application's event loop runs it.
    void communicate();
    // One scheduler tick.
    void Timer4_Timer();
    // The scheduler timer's tick (tests that run the ticks from their own timer call it
    // too): one tick, then, when its exchanges yielded, the turn of the input left
    // waiting meanwhile (inputTurn) before the next tick.
    void scheduledTick();

    // The one poll step the window runs per ticked logging box from its logging restore
    // (loggingRestoreRequested). Ignored while another job runs.
    void Data_poll();
    // The line part of the data clear, after the operator's Yes. Runs at once, or on the
    // next tick when called while a job runs (then returns false).
    bool dataClear();
    // Runs between two exchanges of a job and inside every reply wait (the port test's
    // too): the window repaints and an end request is seen there (shutdown() cuts the job
    // short and abandons the wait). A tick or a request that comes meanwhile waits for
    // the job.
    void setYield(std::function<void()> yield);
    // Value of the copy box of an item of the all-channels set on its page, read by the
    // ticked-items job.
    void setCopyBox(TransferJobs::CopyBox box) { m_transfers.setCopyBox(std::move(box)); }

    bool jobRunning() const { return m_inJob; }
    // A job of more than one exchange is running (between jobHold(true) and jobHold(false)).
    bool jobHoldsLine() const { return m_holding; }
    bool End_flag() const { return m_endFlag; }
    bool schedulerActive() const { return m_timer4.isActive(); }
    int schedulerInterval() const { return m_timer4.interval(); }

    AlarmHistory &history() { return m_history; }
    LineExchange &line() { return m_line; }
    PollStep &poll() { return m_poll; }
    StartupScan &scan() { return m_scan; }
    TransferJobs &transfers() { return m_transfers; }
    PortSetup &portSetup() { return m_portSetup; }

public slots:
    // OK of the communication dialog (after it stored Port, Speed and Time_Count):
    // Port_wait is cleared and the next tick tests the port again.
    void portDialogAccepted();
    // A request was posted: serve it now rather than at the next slow tick.
    void wake();
    // End of the program: the scheduler stops and the port is closed (after the running
    // job, when called from inside one; that job makes no further exchange). Emits
    // lineClosed().
    void shutdown();

signals:
    void panel1Changed(const QString &text);      // status panel 1: "OK", "NG", ""
    void panel4Changed(const QString &text);      // status panel 4: string 454 or ""
    void communicationErrorVisible(bool visible); // the "Communication error" text
    void keyOperationTextVisible(bool visible);   // the key-operation text, 2 s
    void beepRequested();                         // a key operation refused a write
    void openingProgress(int value);              // opening window's bar, 0..95
    void startupScanDone();                       // unload the opening window, show the main one
    void chartAutoRun();                          // the chart was running at the last exit
    void loggingRestoreRequested(bool logStart);  // "log_start" is 1: restore logging
    void historyLineAdded(int row, const QString &date, const QString &time, const QString &channel,
                          const QString &message);
    void historyFileFailed(const QString &text); // show after the job, titled string 1
    void refreshRequested();                     // after each poll step: SelectDispItem
    void chartMaxCh(int count);                  // after each poll step (95)
    void portDialogRequested();                  // show SubDisp_comm (modeless)
    void timeoutChoiceApplied(int timeCount);    // check mnuTime1(timeCount) only
    void lineClosed();                           // after shutdown(): the port is closed
    // A job of several exchanges starts / has returned; inputWaits: input made meanwhile
    // waits for its end (a send loop's job) rather than being dropped.
    void jobHold(bool held, bool inputWaits);
    // A job during which input waited has returned, a scheduled tick whose exchanges
    // yielded, or any exchange while a send loop runs: the window carries that input out
    // now. Comes from a turn of its own, outside
    // the tick; no job starts before it, and the send loops post their next channel only
    // after it (Model::Write_loopTurn), so that a question it raises is answered first.
    void inputTurn();

private:
    void runJob();
    // A send loop waits in this tick's event loop to post its next channel, and nothing
    // else is due.
    bool sendLoopMayPost() const;
    void queueInputTurn();
    // Runs a job of several exchanges as one hold of the line.
    void holding(const std::function<void()> &job, bool inputWaits = false);
    void comStart();
    // The scheduler's step after any job: the error text, the line closed at an end, the next tick.
    void jobReturned();
    void scheduleNext();
    void closeLine();

    Model &m_model;
    platform::Settings &m_settings;
    AlarmHistory m_history;
    LineExchange m_line;
    PollStep m_poll;
    StartupScan m_scan;
    TransferJobs m_transfers;
    PortSetup m_portSetup;
    QTimer m_timer4;
    QTimer m_timer3;

    bool m_inJob = false;
    bool m_holding = false;
    bool m_inRestore = false;
    bool m_endFlag = false;
    bool m_closed = false;
    bool m_dataClearPending = false;
    bool m_rescanPending = false; // a scan was cut short by a lost port
    bool m_inputTurnDue = false;  // input waited during the last job: its turn comes first
    bool m_yielded = false;       // the line yielded during the current scheduled tick
};
