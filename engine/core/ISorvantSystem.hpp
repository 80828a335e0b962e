#pragma once
// The system component: the ordered engine start, the frame behind
// System::Update and the exit events.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Types.hpp"

namespace sorv {

class ISorvantSystem : public ISorvantComponent
{
public:
    // UI thread, once, after the logger has started; false ends the process.
    [[nodiscard]] virtual bool init() = 0;
    // Behind System::Exit.
    virtual void exit() = 0;
    // One engine frame (application thread); false ends the application's loop.
    virtual bool update() = 0;
    // Called by the window procedure on the UI thread.
    virtual void reportEvent(int32 events) = 0;
    virtual void setExitEventMask(int32 mask) = 0;
    // The exit-event word as the last frame's check read it.
    virtual int32 previousEvents() const = 0;
    // UI thread, after the application thread ended: stops the splash and
    // destroys the window.
    virtual void beginShutdown() = 0;
    virtual int32 getFrameCount() const = 0;
    virtual void resetFrameCount() = 0;
};

} // namespace sorv
