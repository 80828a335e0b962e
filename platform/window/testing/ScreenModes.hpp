#pragma once
// Another client's view of an X screen's modes, for the display-mode tests
// on the test's own server: it gives the screen's output a mode of a size
// it lacks, as a monitor that offers it would, switches the screen or
// places its monitor as another program would, publishes the panels' work
// area as a window manager would, and reads the root window's size as
// every client sees it.

#include <cstdint>
#include <string>

namespace sorv::platform::window::testing {

class ScreenModes
{
public:
    explicit ScreenModes(const std::string& display);
    ~ScreenModes();
    ScreenModes(const ScreenModes&) = delete;
    ScreenModes& operator=(const ScreenModes&) = delete;

    bool connected() const { return m_display != nullptr; }
    // Adds a 60 Hz mode of this size to the first output; false when the
    // server has no output or refuses.
    [[nodiscard]] bool addMode(int width, int height);
    // Switches the screen to one of its sizes, as a program that changes
    // the resolution does; false when it has no such size or the server
    // refuses. Done once it returns.
    [[nodiscard]] bool switchTo(int width, int height);
    // Shows the first output at (x, y) in its mode of this size, the screen
    // keeping its size, as a program that arranges the monitors does;
    // false when it has no such mode or the server refuses. Done once it
    // returns.
    [[nodiscard]] bool placeMonitor(int x, int y, int width, int height);
    // Publishes the desktop's work area as a window manager does for its
    // panels (_NET_WORKAREA of one desktop). Done once it returns.
    void publishWorkArea(int x, int y, int width, int height);
    // The root window's size, asked of the server now.
    void rootSize(int& width, int& height) const;

private:
    void* m_display = nullptr;
};

} // namespace sorv::platform::window::testing
