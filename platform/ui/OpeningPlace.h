#pragma once
// Where a window opens: its frame whole in its screen's available area (a panel's room
// left out) and centred. A window manager tells the frame it draws only once it has framed
// the window, after the window shows: the first place takes a frame as given, and when the
// real one comes and differs the window is placed once more. After that nothing moves it,
// and nothing does once something else has moved or resized it (the operator, or a window
// manager placing windows its own way).
#include <QMargins>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace openingplace {

// The window's own rectangle (inside its frame) in the area room: wanted or smaller each
// way so that the frame fits, never smaller than least, the frame centred; a way in which
// least does not fit starts the frame at the area's edge.
QRect windowRect(const QRect &room, const QMargins &frame, const QSize &least, const QSize &wanted);

// Places window, created and not shown yet, on screen as windowRect() with frame and the
// least size its layout allows. Unless the window is frameless, the frame its window
// system reports first after it shows, when that differs from frame, places it once more.
void place(QWidget *window, const QScreen &screen, const QSize &wanted, const QMargins &frame);

} // namespace openingplace
