#pragma once
// The X screen's size as every client sees it: the root window's, kept
// current from RandR's screen-change events, whoever changed the mode. SDL
// keeps the desktop mode it found at start-up. The events come on a
// connection of the watch's own, which only they use, so that reading them
// never waits on the server. Apart from the backend because the X headers
// define names that clash with ours. UI thread only.

#include "platform/window/DisplayModeChoice.hpp"

#include <optional>

namespace sorv::platform::window {

class X11ScreenWatch
{
public:
    X11ScreenWatch() = default;
    ~X11ScreenWatch();
    X11ScreenWatch(const X11ScreenWatch&) = delete;
    X11ScreenWatch& operator=(const X11ScreenWatch&) = delete;

    // Connects to the window's X server, selects its screen's changes and
    // asks its size once; false when the window is not on X11 or the
    // server has no RandR. Once connected, true at once.
    bool start(void* sdlWindow);
    // Takes the changes that have arrived, without a round trip: true when
    // the screen now has another size.
    [[nodiscard]] bool takeChanges();
    // Waits until the server has sent every change made so far (by any
    // client), then takes them: for a change of our own, seen at once.
    [[nodiscard]] bool catchUp();
    // The root window's size, once started.
    std::optional<ScreenSize> size() const { return m_size; }

private:
    // The watch's own connection, once started.
    void* m_display = nullptr;
    int m_eventBase = 0;
    std::optional<ScreenSize> m_size;
};

} // namespace sorv::platform::window
