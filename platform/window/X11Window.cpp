/*
 * Answers two questions about an SDL window, its X11 id and the pointer's place, on SDL's own
 * connection.
 */
#include "platform/window/X11Window.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace sorv::platform::window {

namespace {

bool X11InfoOf(void* sdlWindow, SDL_SysWMinfo& info)
{
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    SDL_VERSION(&info.version);
    // The order matters: callers may read the union's x11 member only once this is true.
    return window && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

} // namespace

std::uint64_t X11WindowIdOf(void* sdlWindow)
{
    SDL_SysWMinfo info;
    return X11InfoOf(sdlWindow, info) ? static_cast<std::uint64_t>(info.info.x11.window) : 0;
}

bool X11PointerOf(void* sdlWindow, std::int32_t& x, std::int32_t& y)
{
    SDL_SysWMinfo info;
    if (!X11InfoOf(sdlWindow, info))
    {
        return false;
    }
    Window root = 0;
    Window child = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    // Also false when the pointer is on another X screen than the window. x and y are relative to
    // the root, not the window.
    if (!XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &x, &y, &windowX, &windowY,
                       &buttons))
    {
        return false;
    }
    return true;
}

} // namespace sorv::platform::window
