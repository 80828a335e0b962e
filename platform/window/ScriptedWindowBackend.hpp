#pragma once
// A window system without a display, for tests: it replays the events a
// test queues, keeps the geometry the window layer asks for, reports the
// size changes a real window system would, and counts the calls it gets.

#include "platform/window/WindowBackend.hpp"

#include <deque>
#include <mutex>

namespace sorv::platform::window {

struct ScriptedCalls
{
    int show = 0;
    int setTitle = 0;
    int setIcon = 0;
    int setClientSize = 0;
    int setClientPosition = 0;
    int setStyle = 0;
    int setTopmost = 0;
    int captures = 0;
    int releases = 0;
    bool cursorConfined = false;
    bool bordered = true;
    bool resizable = false;
};

class ScriptedWindowBackend final : public WindowBackend
{
public:
    // Defaults to a 1280 x 1024 display with a window system that starts.
    ScriptedWindowBackend();

    // Test side, any thread.
    void queue(const InputEvent& event);
    void setStartSucceeds(bool succeeds);
    void setCreateSucceeds(bool succeeds);
    void setIconSucceeds(bool succeeds);
    // The pixels of the icon last set, and its width.
    std::vector<std::uint8_t> icon() const;
    std::int32_t iconWidth() const;
    void setDisplay(const DisplayInfo& display);
    void setBorders(const Borders& borders);
    void setCursor(ScreenPoint cursor);
    void setTouchScreen(bool present);
    ScriptedCalls calls() const;

    bool start() override;
    bool create(const WindowCreation& creation) override;
    void destroy() override;
    void show() override;
    void setTitle(const std::string& title) override;
    std::string title() const override;
    bool setIcon(const std::vector<std::uint8_t>& rgba, std::int32_t width, std::int32_t height) override;
    void setClientSize(std::int32_t width, std::int32_t height) override;
    void setClientPosition(std::int32_t x, std::int32_t y) override;
    void setStyle(bool bordered, bool resizable) override;
    void minimize() override;
    void maximize() override;
    void restore() override;
    void setTopmost() override;
    void setMouseCapture(bool captured) override;
    void setCursorConfined(bool confined) override;
    void pump() override {}
    bool pollEvent(InputEvent& event) override;
    ClientArea clientArea() const override;
    Borders borders() const override;
    WindowFlags flags() const override;
    DisplayInfo display() const override;
    ScreenPoint cursor() const override;
    bool hasTouchScreen() const override;
    void* nativeHandle() const override { return nullptr; }

private:
    void push(InputEvent event);

    mutable std::mutex m_mutex;
    std::deque<InputEvent> m_events;
    bool m_startSucceeds = true;
    bool m_createSucceeds = true;
    bool m_iconSucceeds = true;
    std::vector<std::uint8_t> m_icon;
    std::int32_t m_iconWidth = 0;
    bool m_exists = false;
    std::string m_title;
    ClientArea m_area;
    Borders m_borders;
    WindowFlags m_flags;
    DisplayInfo m_display;
    ScreenPoint m_cursor;
    bool m_touchScreen = false;
    ScriptedCalls m_calls;
};

} // namespace sorv::platform::window
