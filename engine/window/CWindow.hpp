#pragma once
// The window component on the platform's window layer. The window lives on
// the UI thread: calls that change it from the application thread run there
// through the UI-request mailbox and wait, and the window procedure's records reach the
// application thread through the request flags and the other components.

#include "engine/window/ISorvantWindow.hpp"
#include "engine/window/WindowProcTarget.hpp"
#include "platform/window/InstanceMarker.hpp"
#include "platform/window/NativeWindow.hpp"

#include <atomic>
#include <functional>
#include <memory>

namespace sorv {

class CWindow : public ISorvantWindow, private WindowProcTarget
{
public:
    // Resizes the buffers of what draws into the window to a new client
    // size; false when they cannot follow.
    using BufferResizer = std::function<bool(const Size& client)>;
    // Hands a media player's event on, on the UI thread.
    using PlayerEventHandler = std::function<void(const platform::window::PlayerNotice& notice)>;
    // Sets the 3D viewport (x, y, width, height) when the program resizes
    // the window.
    using ViewportSetter = std::function<void(int32 x, int32 y, int32 width, int32 height)>;

    // On the given window system (the desktop's, or the scripted one in
    // tests). Without a resizer (a window without an engine) nothing
    // follows the client size; without a handler player events are dropped.
    explicit CWindow(std::unique_ptr<platform::window::WindowBackend> backend, BufferResizer resizeBuffers = {},
                     PlayerEventHandler playerEvents = {}, ViewportSetter setViewport = {});
    ~CWindow() override;

    [[nodiscard]] bool init() override;
    void show() override;
    bool update() override;
    int32 updateTaskbar() override;
    WindowState getState() const override;
    void setTitle(const String& title) override;
    bool setIcon(const Image& image) override;
    void setPos(const Point& pos) override;
    platform::window::NativeWindow* getHWND() override;
    Point screenToClient(const Point& screen) const override;
    void minimize() override;
    void restore() override;
    void maximize() override;
    void setStyle(WindowType type) override;
    void resize(const Size& client, bool centering) override;
    void requestResize() override;
    void notifyDisplayChange() override;
    void destroy() override;
    bool setDisplayMode(const Optional<Size>& size) override;
    void setFullscreenFlag(bool fullscreen) override;
    void setBaseSize(const Size& size) override;
    Size getBaseSize() const override;
    void setTopmost() override;
    [[nodiscard]] bool processMessages(int32 maxMessages) override;
    void postPlayerEvent(const platform::window::PlayerNotice& notice) override;

private:
    // WindowProcTarget: what the window procedure records into.
    void reportEvent(int32 events) override;
    void onWheel(int32 step) override;
    void onWheelH(int32 step) override;
    void onChar(char16_t unit) override;
    void onTouch(const platform::window::TouchInput* inputs, uint32 count) override;
    void onDeviceChange() override;
    void onPlayerEvent(const platform::window::PlayerNotice& notice) override;
    void onSetCursor() override;
    void onStartComposition() override;
    void onDropFiles(const platform::window::WindowMessage& drop) override;
    void setMouseCapture(bool captured) override;
    void postQuit() override;

    void setDefaults();
    [[nodiscard]] bool createWindow();
    void takeFrame(const platform::window::Borders& borders);
    bool refreshState(bool resized);
    void centerInWorkArea();
    // Runs a change of the window on the UI thread and republishes its
    // snapshot; nothing without a window.
    void onUIThread(const std::function<void(platform::window::WindowBackend&)>& change);

    std::unique_ptr<platform::window::NativeWindow> m_native;
    BufferResizer m_resizeBuffers;
    PlayerEventHandler m_playerEvents;
    ViewportSetter m_setViewport;
    platform::window::InstanceMarker m_instanceMarker;
    bool m_created = false;
    bool m_windowSystemStarted = false;
    WindowState m_state;
    Size m_baseSize{640, 480};
    std::atomic<bool> m_resizeRequested{false};
    std::atomic<bool> m_displayChangeRequested{false};
    bool m_cursorConfined = false;
    // A display mode of ours is in force (setDisplayMode).
    bool m_displayModeChanged = false;
    // The quit message of a destroy without a window.
    bool m_quitPosted = false;
};

} // namespace sorv
