#pragma once
// A window system without a display, for tests: it replays the events a
// test queues, keeps the geometry the window layer asks for, reports the
// size changes a real window system would, and counts the calls it gets.

#include "platform/window/WindowBackend.hpp"

#include <deque>
#include <memory>
#include <mutex>
#include <optional>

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
    CursorShape cursorShape = CursorShape::Arrow;
    int setCursorShape = 0;
    // The client points the cursor was moved to, in order.
    std::vector<ScreenPoint> warps;
    ClientArea textInputArea;
    int setTextInputArea = 0;
    bool acceptsDrops = true;
    int setAcceptsDrops = 0;
    bool bordered = true;
    bool resizable = false;
    int setDisplayMode = 0;
    int restoreDisplayMode = 0;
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
    void setSystemCursorsLoad(bool load);
    // The sizes the display can switch to, and whether a restore succeeds.
    void setDisplayModes(std::vector<ScreenPoint> sizes);
    void setRestoreSucceeds(bool succeeds);
    // Counts every restore asked for, also the last one, at destruction.
    void countRestoresIn(std::shared_ptr<int> restores);
    ScriptedCalls calls() const;

    [[nodiscard]] bool start() override;
    std::string videoDriver() const override { return "scripted"; }
    std::string startError() const override;
    [[nodiscard]] bool create(const WindowCreation& creation) override;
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
    [[nodiscard]] bool loadSystemCursors() override;
    void setCursorShape(CursorShape shape) override;
    void warpCursor(std::int32_t x, std::int32_t y) override;
    void setTextInputArea(const ClientArea& area) override;
    void setAcceptsDrops(bool accepts) override;
    [[nodiscard]] bool setDisplayMode(std::int32_t width, std::int32_t height) override;
    [[nodiscard]] bool restoreDisplayMode() override;
    void pump() override {}
    [[nodiscard]] bool pollEvent(InputEvent& event) override;
    ClientArea clientArea() const override;
    Borders borders() const override;
    WindowFlags flags() const override;
    DisplayInfo display() const override;
    ScreenPoint cursor() const override;
    bool hasTouchScreen() const override;
    void postPlayerEvent(const PlayerNotice& notice) override;
    void* nativeHandle() const override { return nullptr; }
    std::uint64_t systemWindowId() const override { return 0; }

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
    std::vector<ScreenPoint> m_displayModes;
    // The display as it was before the first switch.
    std::optional<DisplayInfo> m_originalDisplay;
    bool m_restoreSucceeds = true;
    std::shared_ptr<int> m_restores;
    ScreenPoint m_cursor;
    bool m_touchScreen = false;
    bool m_cursorsLoad = true;
    ScriptedCalls m_calls;
};

} // namespace sorv::platform::window
