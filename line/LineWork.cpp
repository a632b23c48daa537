#include "line/LineWork.h"

#include "core/Model.h"
#include "link/STDComm.h"
#include "platform/Settings.h"

#include <QScopeGuard>
#include <QThread>

namespace {
// Marks a job as running for its whole length, whatever way it ends.
class JobScope
{
public:
    JobScope(bool &flag, LineExchange &line) : m_flag(flag)
    {
        m_flag = true;
        line.beginJob();
    }
    ~JobScope() { m_flag = false; }
    JobScope(const JobScope &) = delete;
    JobScope &operator=(const JobScope &) = delete;

private:
    bool &m_flag;
};
} // namespace

LineWork::LineWork(Model &model, STDComm &comm, platform::Settings &settings, platform::Clock &clock, QObject *parent)
    : QObject(parent), m_model(model), m_settings(settings), m_history(model, settings, clock),
      m_line(model, comm, m_history), m_poll(model, m_line, m_history), m_scan(model, m_line, m_poll, settings),
      m_transfers(model, m_line, m_poll, m_scan), m_portSetup(model, comm, settings)
{
    m_timer4.setInterval(BusyIntervalMs);
    connect(&m_timer4, &QTimer::timeout, this, &LineWork::scheduledTick);
    m_timer3.setSingleShot(true);
    m_timer3.setTimerType(Qt::PreciseTimer);
    m_timer3.setInterval(KeyOperationTextMs);
    connect(&m_timer3, &QTimer::timeout, this, [this] { emit keyOperationTextVisible(false); });

    connect(&m_line, &LineExchange::panel1Changed, this, &LineWork::panel1Changed);
    connect(&m_line, &LineExchange::panel4Changed, this, &LineWork::panel4Changed);
    connect(&m_line, &LineExchange::communicationErrorVisible, this, &LineWork::communicationErrorVisible);
    connect(&m_line, &LineExchange::keyOperation, this, [this] {
        emit beepRequested();
        emit keyOperationTextVisible(true);
        m_timer3.start();
    });
    connect(&m_history, &AlarmHistory::historyLineAdded, this, &LineWork::historyLineAdded);
    connect(&m_history, &AlarmHistory::historyFileFailed, this, &LineWork::historyFileFailed);
    connect(&m_poll, &PollStep::chartMaxCh, this, &LineWork::chartMaxCh);
    connect(&m_scan, &StartupScan::openingProgress, this, &LineWork::openingProgress);
    connect(&m_portSetup, &PortSetup::portDialogRequested, this, &LineWork::portDialogRequested);
    connect(&m_portSetup, &PortSetup::timeoutChoiceApplied, this, &LineWork::timeoutChoiceApplied);
    m_portSetup.setWaitHook([this] { return m_line.yieldInWait(); });
}

LineWork::~LineWork() = default;

void LineWork::communicate()
{
    m_endFlag = false;
    m_closed = false;
    m_line.setEnding(false);
    try {
        m_line.comm().setEventsCheck(true);
    } catch (const std::exception &) {
    }
    {
        JobScope job(m_inJob, m_line);
        m_model.Com_state = m_portSetup.Comm_open().isEmpty() ? Com_retry : Com_start;
    }
    scheduleNext();
    m_timer4.start();
}

void LineWork::Timer4_Timer()
{
    if (m_inJob || m_endFlag || m_inputTurnDue)
        return;
    if (sendLoopMayPost()) {
        // Its next channel's chain follows at once, with no poll before it.
        m_model.Write_loopWait.wake();
        return;
    }
    {
        JobScope job(m_inJob, m_line);
        runJob();
    }
    jobReturned();
    // While a send loop runs, input left waiting by any exchange (a poll's too) is
    // carried out before the loop posts again: a close then asks before the next channel.
    if (m_model.Write_loops > 0 && !m_endFlag) {
        m_inputTurnDue = true;
        m_model.Write_loopTurn = true;
    }
    if (m_inputTurnDue)
        queueInputTurn();
}

void LineWork::scheduledTick()
{
    m_yielded = false;
    Timer4_Timer();
    // The line's yield left the input made meanwhile queued, and with ticks back to back
    // the event loop would take the next tick first every time: its turn comes first.
    if (m_yielded && !m_inputTurnDue && !m_endFlag) {
        m_inputTurnDue = true;
        queueInputTurn();
    }
}

void LineWork::setYield(std::function<void()> yield)
{
    if (!yield) {
        m_line.setYield({});
        return;
    }
    m_line.setYield([this, yield = std::move(yield)] {
        m_yielded = true;
        yield();
    });
}

void LineWork::queueInputTurn()
{
    // Not from the tick: a dialog that the input opens would stop the ticks while it
    // stands. The ticks poll again from the turn's start. A send loop waits below this
    // turn, so it posts nothing before the turn has returned, when a question the input
    // raised has been answered.
    QTimer::singleShot(0, this, [this] {
        m_inputTurnDue = false;
        m_model.Write_loopTurn = false;
        emit inputTurn();
    });
}

bool LineWork::sendLoopMayPost() const
{
    // Only a tick of the wait's own event loop: one from a loop above it (a question or a
    // dialog that stands over the send loop) polls as usual.
    const Model::LoopWait &wait = m_model.Write_loopWait;
    return wait.level > 0 && wait.level == QThread::currentThread()->loopLevel() && !m_model.Write_loopTurn
           && m_model.Com_state == Com_poll && m_model.Pending.empty() && !m_dataClearPending && !m_rescanPending;
}

void LineWork::runJob()
{
    // A lost port is tried again first; while it stays lost the job still runs and its
    // exchanges count as missing replies, so posted requests are served and their
    // posters resume.
    if (m_line.portLost())
        m_line.reopenPort();
    if (m_dataClearPending) {
        m_dataClearPending = false;
        holding([this] { m_rescanPending = !m_transfers.dataClear(); });
        return;
    }
    if (m_rescanPending && !m_line.portLost() && m_model.Com_state != Com_start) {
        holding([this] { m_rescanPending = !m_scan.Setdata_read(); });
        return;
    }
    switch (m_model.Com_state) {
    case Com_start:
        holding([this] { comStart(); });
        break;
    case Com_poll:
        m_poll.Data_poll();
        emit refreshRequested();
        break;
    case Com_sendOne:
        holding([this] { m_transfers.Setdata_sendOne(); });
        if (m_model.Write_reread || m_model.ReRead_all) {
            m_model.ReRead_ch = m_model.Write_ch;
            m_model.endJob(Com_reread);
        } else {
            m_model.endJob(Com_poll);
        }
        break;
    case Com_sendAll:
        holding([this] { m_transfers.Setdata_sendAll(); }, m_model.Write_loop);
        m_model.endJob(Com_poll);
        break;
    case Com_sendSel:
        holding([this] { m_transfers.Setdata_sendSel(); }, m_model.Write_loop);
        m_model.endJob(Com_poll);
        break;
    case Com_reread:
        holding([this] { m_scan.ReadPara_setflg(); });
        m_model.endJob(Com_poll);
        break;
    case Com_retry:
        if (!m_portSetup.Comm_open().isEmpty())
            m_model.Com_state = Com_start;
        break;
    default:
        m_model.endJob(Com_poll);
        break;
    }
}

void LineWork::comStart()
{
    // A scan cut short by a lost port stays in Com_start and runs whole again once the
    // port is back, so presence is never decided by a port that was not there.
    if (!m_scan.Setdata_read())
        return;
    m_rescanPending = false;
    emit startupScanDone();
    if (m_model.Chart_Run != 0)
        emit chartAutoRun();
    bool ok = false;
    const double logStart = m_settings.get(QStringLiteral("log_start"), QStringLiteral("0")).trimmed().toDouble(&ok);
    m_inRestore = true;
    emit loggingRestoreRequested(ok && logStart == 1);
    m_inRestore = false;
    m_model.endJob(Com_poll);
}

void LineWork::Data_poll()
{
    if (m_inJob && !m_inRestore)
        return;
    if (m_inJob) {
        m_poll.Data_poll();
        return;
    }
    {
        JobScope job(m_inJob, m_line);
        m_poll.Data_poll();
    }
    jobReturned();
}

bool LineWork::dataClear()
{
    if (m_endFlag)
        return false;
    if (m_inJob) {
        m_dataClearPending = true;
        wake();
        return false;
    }
    {
        JobScope job(m_inJob, m_line);
        holding([this] { m_rescanPending = !m_transfers.dataClear(); });
    }
    jobReturned();
    return true;
}

void LineWork::holding(const std::function<void()> &job, bool inputWaits)
{
    if (m_holding) {
        job();
        return;
    }
    m_holding = true;
    emit jobHold(true, inputWaits);
    const auto done = qScopeGuard([this, inputWaits] {
        m_holding = false;
        if (inputWaits) {
            m_inputTurnDue = true;
            m_model.Write_loopTurn = true;
        }
        emit jobHold(false, inputWaits);
    });
    job();
}

void LineWork::jobReturned()
{
    if (!m_model.Com_err)
        m_line.setCommErrorVisible(false);
    if (m_endFlag) {
        closeLine();
        return;
    }
    scheduleNext();
}

void LineWork::scheduleNext()
{
    int ms = BusyIntervalMs;
    if (m_dataClearPending)
        ms = BusyIntervalMs;
    else if (m_line.portLost())
        ms = PortLostIntervalMs;
    else if (m_model.Com_state == Com_retry && m_model.Port_wait)
        ms = PortWaitIntervalMs;
    else if (m_model.Com_state == Com_poll && !m_rescanPending && !m_poll.anyPresent())
        ms = IdleIntervalMs;
    if (m_timer4.interval() != ms)
        m_timer4.setInterval(ms);
}

void LineWork::portDialogAccepted()
{
    m_model.Port_wait = false;
    wake();
}

void LineWork::wake()
{
    if (m_endFlag || m_inJob || !m_timer4.isActive())
        return;
    scheduleNext();
    if (m_timer4.interval() != BusyIntervalMs)
        return;
    m_timer4.start(); // restart: the next tick comes now, not after the slow interval
}

void LineWork::shutdown()
{
    m_endFlag = true;
    m_line.setEnding(true);
    m_timer4.stop();
    if (!m_inJob)
        closeLine();
}

void LineWork::closeLine()
{
    if (m_closed)
        return;
    m_closed = true;
    m_timer4.stop();
    m_timer3.stop();
    try {
        m_line.comm().PortClose();
    } catch (const std::exception &) {
    }
    emit lineClosed();
}
