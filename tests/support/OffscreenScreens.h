#pragma once
// Screens of a suite's choosing under the offscreen platform, whose own one screen is
// 800x800: a suite that depends on the room a desktop gives a window names its screens
// in its initMain(), which Qt Test runs before the application starts. Under another
// platform (a person's desktop) the real screens stay.
#include <QList>
#include <QString>

namespace testscreens {

struct Screen {
    QString name;
    int width, height; // the area a window may take: offscreen screens have no panels
};

// The screens side by side from the left, the first the primary one.
void useOffscreenScreens(const QList<Screen> &screens);

} // namespace testscreens
