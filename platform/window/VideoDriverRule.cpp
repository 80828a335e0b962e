/*
 * Decides from two driver names alone whether a window would be seen, and words the refusal.
 */
#include "platform/window/VideoDriverRule.hpp"

namespace sorv::platform::window {

std::string VideoDriverRefusal(std::string_view driver, std::string_view requested)
{
    // Any explicit request is accepted, whatever driver actually started.
    if (!requested.empty() || driver == "x11" || driver == "wayland")
    {
        return {};
    }
    return "no display: SDL could start only its \"" + std::string(driver) +
           "\" video driver, which shows no window (set DISPLAY, or SDL_VIDEODRIVER=offscreen to run without a "
           "screen)";
}

} // namespace sorv::platform::window
