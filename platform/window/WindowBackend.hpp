#pragma once
// The window system under the engine's one window: what the window layer
// asks of SDL, or of the scripted system that replays events in tests.
// Every operation runs on the UI thread.

#include "platform/window/InputEvent.hpp"
#include "platform/window/ScreenGeometry.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace sorv::platform::window {

struct WindowCreation
{
    std::string title; // UTF-8
    // The client area's top-left on the screen and its size.
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 640;
    std::int32_t height = 480;
    bool bordered = true;
    bool resizable = false;
};

// The frame the window manager draws around the client area; all 0 where
// there is none (a virtual display without a window manager).
struct Borders
{
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t bottom = 0;
    std::int32_t right = 0;
};

struct WindowFlags
{
    bool visible = false;
    bool focused = false;
    bool minimized = false;
    bool maximized = false;
};

// The cursor's look over the client area.
enum class CursorShape
{
    Arrow,
    Hand,
    Hidden,
};

// The primary monitor (the screen the window starts on), on the desktop's
// coordinates, which put the screen of several monitors together.
struct DisplayInfo
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The part of the monitor that panels and docks leave free.
    ClientArea usable;
    // The display's pixels per inch over 96; 1.0 when the display does not say.
    double dpiScale = 1.0;
};

class WindowBackend
{
public:
    virtual ~WindowBackend() = default;

    // Starts the window system for this window; false when there is none
    // (no display).
    [[nodiscard]] virtual bool start() = 0;
    // After a start: the video driver in use, and why the start failed.
    virtual std::string videoDriver() const = 0;
    virtual std::string startError() const = 0;
    // Creates the window hidden.
    [[nodiscard]] virtual bool create(const WindowCreation& creation) = 0;
    virtual void destroy() = 0;

    // Shows the window, raises it and gives it the input focus: on a display
    // without a window manager nothing else would, and every key would read
    // as up.
    virtual void show() = 0;
    virtual void setTitle(const std::string& title) = 0;
    virtual std::string title() const = 0;
    // The window's icon from RGBA pixels with straight alpha, rows top
    // first; false when the window system cannot make it.
    virtual bool setIcon(const std::vector<std::uint8_t>& rgba, std::int32_t width, std::int32_t height) = 0;
    virtual void setClientSize(std::int32_t width, std::int32_t height) = 0;
    // Moves the client area's top-left corner to the screen point.
    virtual void setClientPosition(std::int32_t x, std::int32_t y) = 0;
    virtual void setStyle(bool bordered, bool resizable) = 0;
    virtual void minimize() = 0;
    virtual void maximize() = 0;
    virtual void restore() = 0;
    virtual void setTopmost() = 0;
    // Keeps mouse events coming while a button is held outside the window.
    virtual void setMouseCapture(bool captured) = 0;
    // Confines the cursor to the window.
    virtual void setCursorConfined(bool confined) = 0;
    // Makes the arrow and hand cursors ready; false when the hand cannot be
    // had.
    [[nodiscard]] virtual bool loadSystemCursors() = 0;
    virtual void setCursorShape(CursorShape shape) = 0;
    // Moves the cursor to the client point.
    virtual void warpCursor(std::int32_t x, std::int32_t y) = 0;
    // Where the input method shows its composition, in client pixels.
    virtual void setTextInputArea(const ClientArea& area) = 0;
    // Whether files may be dropped on the window.
    virtual void setAcceptsDrops(bool accepts) = 0;
    // Switches the window's display to one of its own modes of exactly this
    // size, the refresh nearest the current one; false when it has none (no
    // mode is made up: it could drive a monitor out of range). The first
    // switch keeps the mode in force, which restoreDisplayMode puts back
    // (true when nothing is kept). Each change queues DisplayChanged.
    [[nodiscard]] virtual bool setDisplayMode(std::int32_t width, std::int32_t height) = 0;
    [[nodiscard]] virtual bool restoreDisplayMode() = 0;

    // Gathers what the window system has waiting (joystick states included),
    // then hands the events out one at a time; false when none is left.
    virtual void pump() = 0;
    [[nodiscard]] virtual bool pollEvent(InputEvent& event) = 0;

    virtual ClientArea clientArea() const = 0;
    virtual Borders borders() const = 0;
    virtual WindowFlags flags() const = 0;
    // The screen as it is now, whoever changed its mode; a change of its
    // size queues DisplayChanged.
    virtual DisplayInfo display() const = 0;
    // The cursor on the screen, wherever it is.
    virtual ScreenPoint cursor() const = 0;
    // True when a touch screen can send touch input.
    virtual bool hasTouchScreen() const = 0;
    // Queues a media player's event for pollEvent; any thread, at any time
    // after start (an event queued after the window went is dropped).
    virtual void postPlayerEvent(const PlayerNotice& notice) = 0;
    // The SDL window, for the graphics context; null without one.
    virtual void* nativeHandle() const = 0;
    // The window's id on the X server, for dialogs that stay above it; 0
    // without one.
    virtual std::uint64_t systemWindowId() const = 0;
};

} // namespace sorv::platform::window
