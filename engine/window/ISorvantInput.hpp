#pragma once
// The input component: one snapshot per frame of the keyboard, the mouse,
// touch, typed characters and the other input devices, taken as the last
// step of the frame; every query of a frame sees the same snapshot. The
// window procedure feeds it from the UI thread.

#include "engine/core/Array.hpp"
#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Mat3x2.hpp"
#include "engine/core/String.hpp"
#include "engine/window/DeadZone.hpp"
#include "engine/window/GamepadState.hpp"
#include "engine/window/KeyboardState.hpp"
#include "engine/window/MouseState.hpp"
#include "engine/window/PenTabletState.hpp"
#include "engine/window/XInputState.hpp"
#include "platform/window/WindowMessage.hpp"

namespace sorv {

class ISorvantInput : public ISorvantComponent
{
public:
    // UI thread, during the engine's start.
    [[nodiscard]] virtual bool init() = 0;
    // Application thread: the frame's snapshot.
    virtual void update() = 0;

    // Application thread: the snapshot, valid until the next update.
    virtual const MouseState& getMouse() const = 0;
    virtual const KeyboardState& getKeyboard() const = 0;
    virtual const PenTabletState& getPenTablet() const = 0;
    virtual const Array<GamepadState>& getGamepads() const = 0;
    virtual const XInputState& getXInput() const = 0;

    // Application thread: the cursor transform stack.
    virtual void pushTransform(const Mat3x2& m) = 0;
    virtual void popTransform() = 0;
    virtual void setTransform(const Mat3x2& m) = 0;
    // Application thread: the ray under the raw cursor position now, kept in
    // the mouse state (the frame's update makes it too).
    virtual Ray updateMouseRay() = 0;

    // UI thread (the window procedure's records). A wheel step is +1 or -1;
    // any other value is ignored.
    virtual void onWheel(int32 step) = 0;
    virtual void onWheelH(int32 step) = 0;
    virtual void onTouch(const platform::window::TouchInput* inputs, uint32 count) = 0;
    virtual void onDeviceChange() = 0;
    virtual void onChar(char16_t unit) = 0;

    // Application thread.
    // The characters typed during the previous frame, in order.
    virtual String getChars() const = 0;
    virtual void setVibration(uint32 userIndex, uint16 leftMotor, uint16 rightMotor) = 0;
    virtual void setDeadZone(uint32 userIndex, uint32 which, const DeadZone& zone) = 0;
};

} // namespace sorv
