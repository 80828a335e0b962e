#pragma once
// The joystick gamepads: one slot per joystick the platform offers, polled
// once per frame while connected, and probed again when the window
// procedure reported a device change.

#include "engine/core/Array.hpp"
#include "engine/window/GamepadState.hpp"
#include "platform/devices/JoystickRuntime.hpp"

namespace sorv {

// The hat directions (up, right, down, left) of a point-of-view value in
// hundredths of a degree; diagonals set two, the centred value none.
std::array<bool, 4> PovDirections(uint32 pov);

// An axis position scaled to -1..1 over its range; 0 for an empty range.
double JoystickAxis(uint32 position, platform::devices::AxisRange range);

class Gamepads
{
public:
    // A null runtime means no joysticks.
    explicit Gamepads(platform::devices::JoystickRuntime* runtime) : m_runtime(runtime) {}

    void init(int32 nowMs);
    void update(bool deviceChanged, int32 nowMs);
    const Array<GamepadState>& states() const { return m_slots; }

private:
    void poll(uint32 slot, bool probe, int32 nowMs);

    platform::devices::JoystickRuntime* m_runtime;
    Array<GamepadState> m_slots;
};

} // namespace sorv
