#pragma once
#include <functional>

namespace platform {

// The platform beep. Tests replace the sound with a counter through setBeepHook.
void beep();
void setBeepHook(std::function<void()> hook);

} // namespace platform
