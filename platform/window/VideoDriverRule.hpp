#pragma once
// Which of SDL's video drivers may carry the window. SDL falls back to
// drivers that have no screen (offscreen, dummy) when there is no display;
// a window there is never seen, so those count only when the user asked for
// one by name.

#include <string>
#include <string_view>

namespace sorv::platform::window {

// Why no window can be shown with the driver SDL started, or empty when one
// can. `requested` is SDL_VIDEODRIVER as set (empty when unset).
std::string VideoDriverRefusal(std::string_view driver, std::string_view requested);

} // namespace sorv::platform::window
