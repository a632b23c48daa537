#include "platform/ui/OpeningPlace.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace openingplace {

QRect windowRect(const QRect &room, const QMargins &frame, const QSize &least, const QSize &wanted)
{
    const QSize size = wanted.boundedTo(room.size().shrunkBy(frame)).expandedTo(least);
    const QSize outer = size.grownBy(frame);
    const QPoint corner(room.left() + std::max(0, (room.width() - outer.width()) / 2),
                        room.top() + std::max(0, (room.height() - outer.height()) / 2));
    return QRect(corner + QPoint(frame.left(), frame.top()), size);
}

namespace {

QSize leastSize(const QWidget *window)
{
    return window->minimumSizeHint().expandedTo(window->minimumSize());
}

// Watches the shown window until its window system reports the frame (X11 window managers
// do after mapping, with a state change, a move or an expose of the window), then goes.
// It only looks at the window's events, never takes one.
class FrameWatch : public QObject
{
public:
    FrameWatch(QWidget *window, const QSize &wanted, const QMargins &frame, const QRect &placed)
        : QObject(window), m_window(window), m_handle(window->windowHandle()), m_wanted(wanted), m_frame(frame),
          m_placed(placed)
    {
        m_handle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Nothing is settled before the window is exposed: under X11 it reports a frame
        // that is not the window manager's, and a place it does not have.
        if (watched == m_handle && m_handle->isExposed()) {
            switch (event->type()) {
            case QEvent::Expose:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::WindowStateChange:
                look();
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    // The window where it was placed, in its normal state: no one else has moved it.
    bool untouched() const
    {
        return m_handle && m_handle->geometry() == m_placed && m_handle->windowState() == Qt::WindowNoState;
    }

    void look()
    {
        const QMargins frame = m_handle->frameMargins();
        const bool untouchedNow = untouched();
        if (untouchedNow && frame.isNull())
            return; // not framed yet
        m_handle->removeEventFilter(this);
        if (untouchedNow && frame != m_frame)
            // From the event loop: not inside the delivery of the window system's event.
            QTimer::singleShot(0, this, [this, frame] { placeAgain(frame); });
        else
            deleteLater();
    }

    void placeAgain(const QMargins &frame)
    {
        const QScreen *s = m_window->screen();
        if (s && untouched())
            m_window->setGeometry(windowRect(s->availableGeometry(), frame, leastSize(m_window), m_wanted));
        deleteLater();
    }

    QWidget *m_window; // the parent
    QPointer<QWindow> m_handle;
    QSize m_wanted;
    QMargins m_frame; // the one the first place took
    QRect m_placed;
};

} // namespace

void place(QWidget *window, const QScreen &screen, const QSize &wanted, const QMargins &frame)
{
    const QRect placed = windowRect(screen.availableGeometry(), frame, leastSize(window), wanted);
    window->setGeometry(placed);
    if (window->windowHandle() && !(window->windowFlags() & Qt::FramelessWindowHint))
        new FrameWatch(window, wanted, frame, placed);
}

} // namespace openingplace
