#pragma once
// Joysticks and game controllers on SDL. SDL reads the devices while the UI
// thread pumps its events, so the states are copied into a snapshot there,
// once per pump turn, and the runtimes hand that snapshot to the input
// step of the application thread. Vibration requests go the other way and
// are applied as rumble on the next turn.

#include "platform/devices/JoystickRuntime.hpp"
#include "platform/devices/XInputRuntime.hpp"

#include <functional>
#include <memory>

namespace sorv::platform::devices {

struct SDLDevices
{
    std::unique_ptr<JoystickRuntime> joysticks;
    std::unique_ptr<XInputRuntime> controllers;
    // UI thread, on every pump turn: opens devices that came, closes those
    // that went, and takes the snapshot.
    std::function<void()> refreshOnUIThread;
};

// UI thread: starts SDL's joystick and game controller support.
[[nodiscard]] SDLDevices CreateSDLDevices();

} // namespace sorv::platform::devices
