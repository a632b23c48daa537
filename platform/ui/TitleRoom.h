#pragma once
// Windows as wide as their titles (the dialogs, the message boxes): a title bar shows the
// title beside its buttons and the window icon, and a window manager shortens a title that
// has no room there.
#include <QMessageBox>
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
// be called after it did: fixes it at titleWidth() of its title (within its screen) when it
// is narrower, never narrower than its layout's minimum, and as high as its layout needs
// at that width, whatever height it had: called before the window sized itself, it leaves
// no height from before.
void widenFixedToTitle(QWidget *window);

// A message box as wide as its title needs. The box sizes itself at its show, at a layout
// request and directly from a new text (setText, setIcon, ...); it is widened after each,
// and after any other resize, so no order of these leaves it narrower than its title or
// smaller than its layout.
class MessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent *e) override;
};

} // namespace titleroom
