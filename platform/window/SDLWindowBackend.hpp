#pragma once
// The window system of the desktop: one SDL window on X11.

#include "platform/window/WindowBackend.hpp"

#include <memory>

namespace sorv::platform::window {

[[nodiscard]] std::unique_ptr<WindowBackend> CreateSDLWindowBackend();

// A close request as the window manager sends it, queued for the window
// through SDL's event queue; false when there is no window. For tests and
// tools that drive the window from outside. Any thread.
bool QueueCloseRequest(void* nativeHandle);

} // namespace sorv::platform::window
