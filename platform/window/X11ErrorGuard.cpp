/*
 * Records the first X error's text while a guard lives, in place of Xlib's default handler, which
 * ends the process. The constructor clears the text and installs KeepError; the destructor puts
 * the earlier handler back. Xlib's handler is process-wide, so the state is global under one
 * mutex, with room for one earlier handler: guards must not overlap.
 */
#include "platform/window/X11ErrorGuard.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <mutex>

namespace sorv::platform::window {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);

std::mutex s_mutex;
ErrorHandler s_previous = nullptr;
std::string s_first;

// Runs on the thread whose request failed, inside Xlib: no requests here.
int KeepError(Display* display, XErrorEvent* error)
{
    char text[128] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::lock_guard lock(s_mutex);
    if (s_first.empty())
    {
        s_first = std::string(text) + " (request " + std::to_string(error->request_code) + "." +
                  std::to_string(error->minor_code) + ")";
    }
    return 0;
}

} // namespace

X11ErrorGuard::X11ErrorGuard()
{
    std::lock_guard lock(s_mutex);
    s_first.clear();
    s_previous = XSetErrorHandler(KeepError);
}

X11ErrorGuard::~X11ErrorGuard()
{
    std::lock_guard lock(s_mutex);
    XSetErrorHandler(s_previous);
    s_previous = nullptr;
}

std::string X11ErrorGuard::firstError(void* sdlWindow) const
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (sdlWindow != nullptr && SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) &&
        info.subsystem == SDL_SYSWM_X11)
    {
        // Errors arrive late, so this waits for those of earlier requests. The lock comes after
        // it, because KeepError takes the same mutex during the wait.
        XSync(info.info.x11.display, False);
    }
    std::lock_guard lock(s_mutex);
    return s_first;
}

} // namespace sorv::platform::window
