#pragma once
// The window component: the engine's one top-level window, its state as
// the application thread sees it, and the changes made to it on request.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Optional.hpp"
#include "engine/core/Point.hpp"
#include "engine/core/Size.hpp"
#include "engine/core/String.hpp"
#include "engine/window/WindowState.hpp"
#include "engine/window/WindowType.hpp"
#include "platform/window/PlayerNotice.hpp"

namespace sorv {

class Image;

namespace platform::window {
class NativeWindow;
}

class ISorvantWindow : public ISorvantComponent
{
public:
    // UI thread, during the engine's start: creates the hidden window.
    [[nodiscard]] virtual bool init() = 0;
    virtual void show() = 0;
    // The frame's window step; false when the swap chain could not be resized.
    virtual bool update() = 0;
    // Reads the desktop's panel; returns its edge.
    virtual int32 updateTaskbar() = 0;
    virtual WindowState getState() const = 0;
    virtual void setTitle(const String& title) = 0;
    // The window's icon, the image scaled to 32 x 32; false for an empty
    // image or when the window system cannot make the icon.
    virtual bool setIcon(const Image& image) = 0;
    // Moves the outer window's top-left corner.
    virtual void setPos(const Point& pos) = 0;
    // The window on the window system; null before init.
    virtual platform::window::NativeWindow* getHWND() = 0;
    virtual Point screenToClient(const Point& screen) const = 0;
    virtual void minimize() = 0;
    virtual void restore() = 0;
    virtual void maximize() = 0;
    virtual void setStyle(WindowType type) = 0;
    // A new client size, optionally centred in the work area.
    virtual void resize(const Size& client, bool centering) = 0;
    // The window procedure's requests (UI thread).
    virtual void requestResize() = 0;
    virtual void notifyDisplayChange() = 0;
    // Destroys the window; its destruction posts the quit message.
    virtual void destroy() = 0;
    virtual bool setDisplayMode(const Optional<Size>& size) = 0;
    virtual void setFullscreenFlag(bool fullscreen) = 0;
    virtual void setBaseSize(const Size& size) = 0;
    virtual Size getBaseSize() const = 0;

    // Keeps the window above others while the start-failure box shows.
    virtual void setTopmost() = 0;
    // UI thread: serves the waiting window call, then takes and dispatches
    // up to maxMessages waiting window events, stopping early when none
    // waits. False when the quit message was taken (it is not dispatched).
    [[nodiscard]] virtual bool processMessages(int32 maxMessages) = 0;
    // Queues a media player's event for the UI thread's next messages; any
    // thread.
    virtual void postPlayerEvent(const platform::window::PlayerNotice& notice) = 0;
};

} // namespace sorv
