#include "dialogs/WriteBusyWait.h"

#include "core/Model.h"

#include <QEventLoop>
#include <QTimer>

namespace busywait {

namespace {
constexpr int WokenByTimer = 1;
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

bool yieldOnce(int ms)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&loop] { loop.exit(WokenByTimer); });
    timer.start(ms);
    // Any other way out of the loop is the application quitting, which ends every
    // event loop of the thread (and makes later ones return at once).
    return loop.exec() == WokenByTimer;
}

bool waitWhileBusy(Model &m)
{
    while (writeBusy(m))
        if (!yieldOnce())
            return false;
    return true;
}

} // namespace busywait
