#pragma once
// The screen as the window knows it: the monitor that the display modes
// switch (the primary output's, else the first connected one's), kept
// current from RandR's events, whoever changed the mode, and the part of it
// the desktop's panels leave free. SDL keeps the monitors it found at
// start-up. The events come on a connection of the watch's own, which only
// they use, so that reading them never waits on the server. Apart from the
// backend because the X headers define names that clash with ours. UI
// thread only.

#include "platform/window/ScreenGeometry.hpp"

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
    // reads the monitor once; false when the window is not on X11 or the
    // server has no RandR. Once connected, true at once.
    bool start(void* sdlWindow);
    // Takes the changes that have arrived, reading the monitor again only
    // when some came: true when it is now another area of the screen.
    [[nodiscard]] bool takeChanges();
    // Waits until the server has sent every change made so far (by any
    // client), then takes them: for a change of our own, seen at once.
    [[nodiscard]] bool catchUp();
    // The monitor's area on the screen, once started.
    std::optional<ClientArea> monitor() const { return m_monitor; }
    // The monitor's work area, asked of the server now; the whole monitor
    // when the desktop publishes none, nothing before the start.
    std::optional<ClientArea> workArea() const;

private:
    // The watch's own connection, once started.
    void* m_display = nullptr;
    int m_eventBase = 0;
    // The work area's atoms, in the server's ids.
    unsigned long m_workAreaAtom = 0;
    unsigned long m_currentDesktopAtom = 0;
    std::optional<ClientArea> m_monitor;
};

} // namespace sorv::platform::window
