#pragma once
// The window procedure: runs on the UI thread for every window message and
// only records what happened for the application thread, which takes the
// records over once per frame. It never waits.

#include "engine/window/WindowProcTarget.hpp"
#include "platform/window/WindowMessage.hpp"

namespace sorv {

// True when the message goes on to the default handling.
bool WindowProc(const platform::window::WindowMessage& message, WindowProcTarget& target);

} // namespace sorv
