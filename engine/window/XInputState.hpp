#pragma once
// The four XInput controllers (SDL2's game controllers in the program) as
// the last poll left them.

#include "engine/core/Types.hpp"
#include "engine/window/DeadZone.hpp"
#include "engine/window/KeyStopwatch.hpp"
#include "platform/devices/XInputRuntime.hpp"

#include <array>

namespace sorv {

struct XInputController
{
    platform::devices::XInputPad state;
    std::array<int32, 16> buttonPressedMs{};
    std::array<KeyStopwatch, 16> buttonStopwatches{};
    // 0..1, after the dead zones.
    double leftTrigger = 0.0;
    double rightTrigger = 0.0;
    // -1..1, after the dead zones.
    double leftThumbX = 0.0;
    double leftThumbY = 0.0;
    double rightThumbX = 0.0;
    double rightThumbY = 0.0;
    DeadZone leftTriggerDeadZone;
    DeadZone rightTriggerDeadZone;
    DeadZone leftThumbDeadZone;
    DeadZone rightThumbDeadZone;
    uint32 previousButtons = 0;
    bool connected = false;
};

struct XInputState
{
    std::array<XInputController, 4> controllers{};
    // Controllers can be used at all.
    bool available = false;
};

} // namespace sorv
