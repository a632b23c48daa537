#include "platform/ui/LineYield.h"

#include "platform/ui/JobHold.h"
#include "platform/ui/Messages.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>

namespace platform {

void lineYield()
{
    const LaterHold messagesWait;
    if (JobHold::dropsInput()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The turn that left the input waiting took the window system's wake-up with it:
    // without a new one the input would wait for some later event.
    if (QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance())
        d->wakeUp();
}

void waitingInputTurn()
{
    // The wake-up makes the window system's queue due in this turn.
    if (QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance())
        d->wakeUp();
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
}

} // namespace platform
