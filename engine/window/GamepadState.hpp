#pragma once
// One joystick slot as the last poll left it.

#include "engine/core/Types.hpp"
#include "engine/window/KeyStopwatch.hpp"
#include "platform/devices/JoystickRuntime.hpp"

#include <array>

namespace sorv {

struct GamepadState
{
    platform::devices::JoystickPosition info;
    std::array<int32, 16> buttonPressedMs{};
    std::array<KeyStopwatch, 16> buttonStopwatches{};
    platform::devices::JoystickCaps caps;
    // X, Y, Z, R, U, V, each in -1..1.
    std::array<double, 6> axes{};
    // The hat's directions up, right, down, left.
    std::array<bool, 4> povPrevious{};
    std::array<bool, 4> povNow{};
    std::array<int32, 4> povPressedMs{};
    std::array<KeyStopwatch, 4> povStopwatches{};
    uint32 previousButtons = 0;
    bool connected = false;
};

} // namespace sorv
