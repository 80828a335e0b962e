/*
 * Looks up an SDL window's X11 id through SDL, testing the subsystem before the x11 member of the
 * info's union is read.
 */
#include "platform/window/X11WindowId.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace sorv::platform::window {

std::uint64_t X11WindowIdOf(void* sdlWindow)
{
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    {
        return 0;
    }
    return static_cast<std::uint64_t>(info.info.x11.window);
}

} // namespace sorv::platform::window
