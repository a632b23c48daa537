#include "platform/ui/TitleRoom.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace titleroom {

namespace {

// A minimum width set on a window replaces the one its layout gives, so the watch sets
// the larger of the two whenever either may have changed.
class TitleWatch : public QObject
{
public:
    explicit TitleWatch(QWidget *window) : QObject(window), m_window(window) { window->installEventFilter(this); }

    void apply()
    {
        int width = titleWidth(m_window->windowTitle());
        if (const QLayout *l = m_window->layout())
            width = std::max(width, l->totalMinimumSize().width());
        if (m_window->minimumWidth() != width)
            m_window->setMinimumWidth(width);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // Polish comes before the first show lays the window out; a layout request before
        // the layout takes the window's minimum.
        if (watched == m_window
            && (e->type() == QEvent::Polish || e->type() == QEvent::WindowTitleChange
                || e->type() == QEvent::LayoutRequest))
            apply();
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

int titleWidth(const QString &title)
{
    return QFontMetrics(QApplication::font()).horizontalAdvance(title) + TitleBarExtra;
}

void keepTitleWhole(QWidget *window)
{
    (new TitleWatch(window))->apply();
}

void widenFixedToTitle(QWidget *window)
{
    const QLayout *l = window->layout();
    if (!l)
        return;
    int room = titleWidth(window->windowTitle());
    if (const QScreen *s = window->screen())
        room = std::min(room, s->availableGeometry().width());
    // Only ever wider: a box wider than the room (a wrapped text) keeps its width. The
    // height is the one the box itself would take at that width, so a box already as wide
    // is left as it is, and the two never undo each other.
    const QSize minimum = l->totalMinimumSize();
    const int width = std::max({window->width(), room, minimum.width()});
    const int height = l->hasHeightForWidth() ? l->totalHeightForWidth(width) : minimum.height();
    if (window->size() != QSize(width, height))
        window->setFixedSize(width, height);
}

bool MessageBox::event(QEvent *e)
{
    const bool done = QMessageBox::event(e);
    // A new text resizes a shown box directly, without a layout request.
    if (e->type() == QEvent::Show || e->type() == QEvent::LayoutRequest || e->type() == QEvent::Resize)
        widenFixedToTitle(this);
    return done;
}

} // namespace titleroom
