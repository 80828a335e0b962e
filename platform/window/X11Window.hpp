#pragma once
// What the window backend asks the X server itself about an SDL window.
// Apart from the backend because the X headers define names that clash
// with ours (CursorShape).

#include <cstdint>

namespace sorv::platform::window {

// The window's id on the X server; 0 for no window, or one not on X11.
std::uint64_t X11WindowIdOf(void* sdlWindow);
// The pointer on the screen, asked of the X server now: SDL's own answer
// can lag while another program drags over the window. False when the
// window is not on X11.
[[nodiscard]] bool X11PointerOf(void* sdlWindow, std::int32_t& x, std::int32_t& y);

} // namespace sorv::platform::window
