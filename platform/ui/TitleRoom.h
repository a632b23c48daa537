#pragma once
// Windows as wide as their titles (the dialogs, the message boxes): a title bar shows the
// title beside its buttons and the window icon, and a window manager shortens a title that
// has no room there.
#include <QString>

class QWidget;

namespace titleroom {

// What a title bar takes besides the title: three buttons of about 32 px, the window icon
// (16 px) and 8 px at either end and either side of the title. Title bars differ by
// window manager; these are a common desktop's.
constexpr int TitleBarExtra = 3 * 32 + 16 + 4 * 8;

// The width a window needs to show title whole in its title bar. The title bar's font is
// the window manager's; the application font stands in for it.
int titleWidth(const QString &title);

// Keeps window at least titleWidth() of its title wide, through later titles, and never
// narrower than its layout needs.
void keepTitleWhole(QWidget *window);

// For a window that fixes its own size each time it lays itself out (a message box), to
// be called after it did: widens it to titleWidth() of its title, within its screen, its
// height following its layout.
void widenFixedToTitle(QWidget *window);

} // namespace titleroom
