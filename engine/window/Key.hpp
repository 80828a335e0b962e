#pragma once
// A key of the keyboard, a mouse button, a gamepad button or hat direction,
// or an XInput button, asked whether it went down, is held or went up in
// the current frame.

#include "engine/core/Array.hpp"
#include "engine/core/Types.hpp"
#include "engine/window/GamepadState.hpp"
#include "engine/window/KeyboardState.hpp"
#include "engine/window/XInputState.hpp"

namespace sorv {

struct Key
{
    enum Device : uint8
    {
        KeyboardAndMouse = 0,
        Gamepad = 1,
        XInput = 2,
    };
    // A user index that stands for no device: every query is false.
    static constexpr uint8 NoDevice = 255;
    // Gamepad codes from this value on are hat directions (0 up, 1 right,
    // 2 down, 3 left); below it, button numbers.
    static constexpr uint8 PovCode = 0x80;

    uint8 device = KeyboardAndMouse;
    // The gamepad slot or XInput user index; ignored for the keyboard.
    uint8 userIndex = 0;
    // A virtual-key code, a gamepad button or hat code, or an XInput bit.
    uint8 code = 0;

    // The current frame's snapshot, from the input component.
    bool wentDown() const;
    bool isHeld() const;
    bool wentUp() const;

    friend constexpr bool operator==(const Key&, const Key&) = default;
};

// Whether a key is down in the previous and in this frame.
struct KeyTransition
{
    bool previous = false;
    bool now = false;
};

// A key's transition in a snapshot; both false for a device or index that
// does not exist.
KeyTransition KeyTransitionOf(const Key& key, const KeyboardState& keyboard, const Array<GamepadState>& gamepads,
                              const XInputState& xinput);

} // namespace sorv
