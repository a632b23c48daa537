#pragma once
// Input as the window system delivers it: queued behind the platform's other events and
// taken by the event loop's next turn, not sent straight to a widget. A handler that
// processes events without user input leaves these waiting, as it would real clicks.
#include <QPoint>
#include <QString>
#include <Qt>

class QWidget;

namespace wsinput {

// A left click (press and release) at pos in w's coordinates (its centre by default).
void click(QWidget *w, QPoint pos = QPoint(-1, -1));
// The two halves of a click, for a button held down across something.
void press(QWidget *w, QPoint pos = QPoint(-1, -1));
void release(QWidget *w, QPoint pos = QPoint(-1, -1));
// A key pressed and released in w's window (the focus widget takes it), typing text.
void key(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = QString());
// The window manager's close request (the close box) for w's window.
void closeRequest(QWidget *w);

} // namespace wsinput
