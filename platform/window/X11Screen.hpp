#pragma once
// What the X server says of an SDL window's screen, for the sources that
// speak to it themselves. It brings in the X11 headers, whose macros (None,
// Status, Bool) clash with names elsewhere: only sources compiled on their
// own include it.

#include "platform/window/DisplayModeChoice.hpp"

#include <X11/Xlib.h>

#include <optional>

namespace sorv::platform::window {

// SDL's connection of the window; null for no window, or one not on X11.
Display* X11DisplayOf(void* sdlWindow);

// The root window's size, asked of the server now: Xlib's own copy is that
// of when the connection was made. None when the server does not answer.
std::optional<ScreenSize> RootWindowSize(Display* display, Window root);

} // namespace sorv::platform::window
