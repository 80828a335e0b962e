#pragma once
// Another program's view of the desktop, for the display tests of windows
// that this program makes on connections other than SDL's: the top-level
// windows of a class, the windows made since the watch began, and a
// window's picture blended over a colour as a compositor shows it.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sorv::platform::window::testing {

struct ScreenArea
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct TopLevelWindow
{
    std::uint64_t id = 0;
    ScreenArea area;
    bool overrideRedirect = false;
    // Known only of windows that still exist.
    bool viewable = false;
    std::int32_t depth = 0;
    // _NET_WM_WINDOW_OPACITY in steps of 1 in 255; none when unset.
    std::optional<std::int32_t> opacity;
};

using RGB = std::array<std::uint8_t, 3>;

class DesktopWatch
{
public:
    // Connects and begins noting the windows made on the screen.
    DesktopWatch();
    ~DesktopWatch();
    DesktopWatch(const DesktopWatch&) = delete;
    DesktopWatch& operator=(const DesktopWatch&) = delete;

    // False when no display could be opened.
    bool connected() const { return m_display != nullptr; }

    // The primary monitor, else the first one, else the whole screen.
    ScreenArea primaryMonitor();
    // The top-level windows whose WM_CLASS class is the name, as they are now.
    std::vector<TopLevelWindow> windowsOfClass(std::string_view className);
    // The top-level windows made since the watch began, as they were made,
    // whether or not they still exist. Every window made before the call
    // is among them.
    std::vector<TopLevelWindow> windowsMade();
    // Pixel (x, y) of the window's picture blended over the colour, as a
    // compositor blends a window by its alpha; none when the window cannot
    // be read.
    std::optional<RGB> shownOver(std::uint64_t window, RGB below, std::int32_t x, std::int32_t y);

private:
    void* m_display = nullptr;
    std::vector<TopLevelWindow> m_made;
};

} // namespace sorv::platform::window::testing
