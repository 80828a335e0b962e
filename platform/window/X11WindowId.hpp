#pragma once
// The X server's id of an SDL window. Apart from the window backend because
// the X headers define names that clash with ours (CursorShape).

#include <cstdint>

namespace sorv::platform::window {

// 0 for no window, or one that is not on X11.
std::uint64_t X11WindowIdOf(void* sdlWindow);

} // namespace sorv::platform::window
