#include "platform/window/X11Screen.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace sorv::platform::window {

Display* X11DisplayOf(void* sdlWindow)
{
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    {
        return nullptr;
    }
    return info.info.x11.display;
}

std::optional<ScreenSize> RootWindowSize(Display* display, Window root)
{
    Window geometryRoot = 0;
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    if (!XGetGeometry(display, root, &geometryRoot, &x, &y, &width, &height, &border, &depth))
    {
        return std::nullopt;
    }
    return ScreenSize{std::int32_t(width), std::int32_t(height)};
}

} // namespace sorv::platform::window
