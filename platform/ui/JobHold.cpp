#include "platform/ui/JobHold.h"

#include "platform/ui/Messages.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Operator input that reaches the program while a hold exists.
bool isOperatorInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

struct Deferred {
    QPointer<QObject> owner;
    std::function<void()> fn;
};

class Holder : public QObject
{
public:
    int holds = 0;
    int dropping = 0; // holds that drop input
    std::vector<QPointer<QWidget>> closeAtOnce;
    std::vector<QPointer<QWidget>> keptCloses;
    std::vector<Deferred> deferred;
    std::optional<LaterHold> messagesWait;
    bool cursorSet = false;
    bool releasingAway = false;

    // A release where it cannot hit anything: the control pressed before the job lets go
    // without a click. Qt hands it on to that control as if from the window system.
    void releaseAway(QWindow *window, const QMouseEvent &release)
    {
        const QPointF away(-1e6, -1e6);
        QMouseEvent moved(QEvent::MouseButtonRelease, away, away, away, release.button(), release.buttons(),
                          release.modifiers(), release.pointingDevice());
        releasingAway = true;
        QCoreApplication::sendEvent(window, &moved);
        releasingAway = false;
    }

    bool closesAtOnce(QWidget *w) const
    {
        return std::any_of(closeAtOnce.begin(), closeAtOnce.end(), [w](const QPointer<QWidget> &p) { return p == w; });
    }

    void keepClose(QWidget *w)
    {
        if (std::none_of(keptCloses.begin(), keptCloses.end(), [w](const QPointer<QWidget> &p) { return p == w; }))
            keptCloses.emplace_back(w);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (dropping == 0 || releasingAway)
            return false;
        const QEvent::Type type = event->type();
        // Shortcuts come from keys; the override is answered so no shortcut is looked up.
        if (type == QEvent::Shortcut)
            return true;
        if (!event->spontaneous())
            return false;
        if (type == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (type == QEvent::MouseButtonRelease) {
            // Dropped where the window system delivers it, before it is routed to the
            // pressed control, which would otherwise stay drawn pressed after the job.
            if (auto *window = qobject_cast<QWindow *>(watched))
                releaseAway(window, *static_cast<QMouseEvent *>(event));
            return true;
        }
        if (isOperatorInput(type))
            return true;
        if (type == QEvent::Close) {
            // Only the window system's close reaches a widget as spontaneous (the program's
            // own close() reaches its window so too, but not the widget).
            auto *w = qobject_cast<QWidget *>(watched);
            if (!w || !w->isWindow() || closesAtOnce(w))
                return false;
            keepClose(w);
            event->ignore();
            return true;
        }
        return false;
    }

    void begin(JobHold::Input input)
    {
        if (input == JobHold::Input::Dropped && dropping++ == 0) {
            if (QCoreApplication *app = QCoreApplication::instance())
                app->installEventFilter(this);
            if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
                QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
                cursorSet = true;
            }
        }
        if (holds++ == 0)
            messagesWait.emplace();
    }

    void end(JobHold::Input input)
    {
        if (input == JobHold::Input::Dropped && --dropping == 0) {
            if (QCoreApplication *app = QCoreApplication::instance())
                app->removeEventFilter(this);
            if (cursorSet) {
                QGuiApplication::restoreOverrideCursor();
                cursorSet = false;
            }
        }
        if (--holds > 0)
            return;
        messagesWait.reset();
        if (keptCloses.empty() && deferred.empty())
            return;
        // At the next turn: the job that held the line has returned by then.
        QTimer::singleShot(0, this, [this] { release(); });
    }

    void release()
    {
        if (holds > 0) // another job holds the line already: they wait for its end
            return;
        std::vector<QPointer<QWidget>> closes;
        std::vector<Deferred> due;
        closes.swap(keptCloses);
        due.swap(deferred);
        for (Deferred &d : due)
            if (d.owner)
                d.fn();
        for (const QPointer<QWidget> &w : closes)
            if (w)
                w->close();
    }
};

Holder &holder()
{
    // Lives with the application: its timers and filter are the application's.
    static QPointer<Holder> h;
    if (!h) {
        h = new Holder;
        h->setParent(QCoreApplication::instance());
    }
    return *h;
}

} // namespace

JobHold::JobHold(Input input) : m_input(input)
{
    holder().begin(m_input);
}

JobHold::~JobHold()
{
    holder().end(m_input);
}

bool JobHold::active()
{
    return holder().holds > 0;
}

bool JobHold::dropsInput()
{
    return holder().dropping > 0;
}

void JobHold::afterJob(QObject *owner, std::function<void()> fn)
{
    std::vector<Deferred> &list = holder().deferred;
    const auto it = std::find_if(list.begin(), list.end(), [owner](const Deferred &d) { return d.owner == owner; });
    if (it != list.end())
        return;
    list.push_back({owner, std::move(fn)});
    if (!active())
        QTimer::singleShot(0, &holder(), [] { holder().release(); });
}

void JobHold::closeAtOnce(QWidget *window)
{
    holder().closeAtOnce.emplace_back(window);
}

} // namespace platform
