#include "dialogs/WriteBusyWait.h"

#include "core/Model.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <utility>

namespace busywait {

namespace {
constexpr int Woken = 1;
}

SendLoop::SendLoop(Model &m) : m_model(m)
{
    ++m_model.Write_loops;
}

SendLoop::~SendLoop()
{
    --m_model.Write_loops;
}

bool writeBusy(Model &m)
{
    if (m.Write_loopTurn)
        return true;
    if (!m.Write_busy)
        return false;
    if (m.Com_state == Com_poll && m.Pending.empty()) {
        m.Write_busy = false;
        return false;
    }
    return true;
}

bool yieldOnce(Model &m, int ms)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&loop] { loop.exit(Woken); });
    timer.start(ms);
    // exec() enters the level above this one; an outer wait is woken only once the inner
    // ones have returned.
    const Model::LoopWait outer = std::exchange(
        m.Write_loopWait, {QThread::currentThread()->loopLevel() + 1, [&loop] { loop.exit(Woken); }});
    // Any other way out of the loop is the application quitting, which ends every
    // event loop of the thread (and makes later ones return at once).
    const bool woken = loop.exec() == Woken;
    m.Write_loopWait = outer;
    return woken;
}

bool waitWhileBusy(Model &m)
{
    while (writeBusy(m))
        if (!yieldOnce(m))
            return false;
    return true;
}

} // namespace busywait
