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
    int width = titleWidth(window->windowTitle());
    if (const QScreen *s = window->screen())
        width = std::min(width, s->availableGeometry().width());
    if (window->width() >= width)
        return;
    int height = window->height();
    if (const QLayout *l = window->layout(); l && l->hasHeightForWidth())
        height = l->totalHeightForWidth(width);
    window->setFixedSize(width, height);
}

} // namespace titleroom
