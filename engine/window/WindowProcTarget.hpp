#pragma once
// What the window procedure records into: the exit-event word, the
// window's request flags, the input hub's counters and lists, the cursor,
// IME and drop components, and the two window-system calls it makes itself
// (mouse capture, the quit message).

#include "engine/core/Types.hpp"
#include "platform/window/WindowMessage.hpp"

namespace sorv {

class WindowProcTarget
{
public:
    virtual ~WindowProcTarget() = default;

    // ExitEvent bits.
    virtual void reportEvent(int32 events) = 0;
    virtual void requestResize() = 0;
    virtual void notifyDisplayChange() = 0;
    virtual void onWheel(int32 step) = 0;
    virtual void onWheelH(int32 step) = 0;
    virtual void onChar(char16_t unit) = 0;
    virtual void onTouch(const platform::window::TouchInput* inputs, uint32 count) = 0;
    virtual void onDeviceChange() = 0;
    // The media player's event, to be handled on this (the UI) thread.
    virtual void onPlayerEvent(const platform::window::PlayerNotice& notice) = 0;
    virtual void onSetCursor() = 0;
    virtual void onStartComposition() = 0;
    virtual void onDropFiles(const platform::window::WindowMessage& drop) = 0;
    virtual void setMouseCapture(bool captured) = 0;
    virtual void postQuit() = 0;
};

} // namespace sorv
