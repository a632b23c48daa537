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
} // namespace

void click(QWidget *w, QPoint pos)
{
    if (pos == QPoint(-1, -1))
        pos = w->rect().center();
    QWindow *window = windowOf(w);
    const QPointF local = w->mapTo(w->window(), pos);
    const QPointF global = w->mapToGlobal(pos);
    QWindowSystemInterface::handleMouseEvent<Queued>(window, local, global, Qt::LeftButton, Qt::LeftButton,
                                                     QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Queued>(window, local, global, Qt::NoButton, Qt::LeftButton,
                                                     QEvent::MouseButtonRelease);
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
