#pragma once
// Scaffolding. The interface holds only what the engine's start-up, frame,
// UI loop and shutdown call. The full interface comes with the window
// subsystem, which replaces this file.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Types.hpp"

namespace sorv {

class ISorvantWindow : public ISorvantComponent
{
public:
    virtual bool init() = 0;
    virtual void show() = 0;
    // Destroys the window; its destruction posts the quit message.
    virtual void destroy() = 0;
    // The frame's window step; false when the swap chain could not be resized.
    virtual bool update() = 0;
    // Keeps the window above others while the start-failure box shows.
    virtual void setTopmost() = 0;
    // UI thread: takes and dispatches up to maxMessages waiting window
    // messages, stopping early when none waits. False when the quit message
    // was taken (it is not dispatched).
    virtual bool processMessages(int32 maxMessages) = 0;
};

} // namespace sorv
