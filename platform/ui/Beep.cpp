/*
 * Sounds the application's beep, or calls the function set as hook instead; setting an empty one
 * restores the sound.
 */
#include "platform/ui/Beep.h"

#include <QApplication>

namespace platform {

namespace {
std::function<void()> &hook()
{
    static std::function<void()> h;
    return h;
}
} // namespace

void beep()
{
    if (hook())
        hook()();
    else
        QApplication::beep();
}

void setBeepHook(std::function<void()> h)
{
    hook() = std::move(h);
}

} // namespace platform
