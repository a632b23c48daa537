/*
 * Posts mouse, key and close events into Qt's window system queue for the top-level window of a
 * widget. Nothing is handled before the calls return; the caller has to let the event loop run,
 * and the window must already have its native handle.
 */
#include "tests/support/WindowSystemInput.h"

#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace wsinput {

namespace {
using Queued = QWindowSystemInterface::AsynchronousDelivery;

QWindow *windowOf(QWidget *w)
{
    QWidget *top = w->window();
    return top->windowHandle();
}

void mouse(QWidget *w, QPoint pos, QEvent::Type type)
{
    // (-1, -1) is the default argument and stands for the centre, so that exact point cannot be
    // aimed at.
    if (pos == QPoint(-1, -1))
        pos = w->rect().center();
    const QPointF local = w->mapTo(w->window(), pos);
    const QPointF global = w->mapToGlobal(pos);
    const bool down = type == QEvent::MouseButtonPress;
    // The first button argument is the state after the event, so it is empty on release; the
    // second is the button that changed.
    QWindowSystemInterface::handleMouseEvent<Queued>(windowOf(w), local, global, down ? Qt::LeftButton : Qt::NoButton,
                                                     Qt::LeftButton, type);
}
} // namespace

void click(QWidget *w, QPoint pos)
{
    press(w, pos);
    release(w, pos);
}

void press(QWidget *w, QPoint pos)
{
    mouse(w, pos, QEvent::MouseButtonPress);
}

void release(QWidget *w, QPoint pos)
{
    mouse(w, pos, QEvent::MouseButtonRelease);
}

void key(QWidget *w, int key, Qt::KeyboardModifiers mods, const QString &text)
{
    QWindow *window = windowOf(w);
    QWindowSystemInterface::handleKeyEvent<Queued>(window, QEvent::KeyPress, key, mods, text);
    QWindowSystemInterface::handleKeyEvent<Queued>(window, QEvent::KeyRelease, key, mods, text);
}

void closeRequest(QWidget *w)
{
    QWindowSystemInterface::handleCloseEvent<Queued>(windowOf(w));
}

} // namespace wsinput
