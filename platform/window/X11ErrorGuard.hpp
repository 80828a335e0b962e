#pragma once
// Xlib ends the process on a protocol error unless a handler is set. While
// a guard lives, errors are kept instead: a GL driver that fails to load
// while the window's GL is set up (its GLX context refused) then makes a
// failed device, which falls through to the CPU renderer, and not the end
// of the program. One guard at a time; the handler before it is restored
// when it goes.

#include <string>

namespace sorv::platform::window {

class X11ErrorGuard
{
public:
    X11ErrorGuard();
    ~X11ErrorGuard();
    X11ErrorGuard(const X11ErrorGuard&) = delete;
    X11ErrorGuard& operator=(const X11ErrorGuard&) = delete;

    // The first error while it lived, as "BadValue (request 150.3)", once
    // the requests made for the SDL window (none: no window) are answered;
    // empty when there was none.
    std::string firstError(void* sdlWindow) const;
};

} // namespace sorv::platform::window
