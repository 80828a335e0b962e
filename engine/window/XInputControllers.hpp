#pragma once
// The four XInput controllers, on SDL2's game controllers in the program
// (platform/devices/SDLDevices.hpp): polled once per frame while connected,
// and probed again when the window procedure reported a device change.

#include "engine/window/XInputState.hpp"
#include "platform/devices/XInputRuntime.hpp"

namespace sorv {

// A thumb value of -32768..32767 as -1..1.
double ThumbAxis(int16 value);

class XInputControllers
{
public:
    // A null runtime means no controllers.
    explicit XInputControllers(platform::devices::XInputRuntime* runtime) : m_runtime(runtime) {}

    void init(int32 nowMs);
    void update(bool deviceChanged, int32 nowMs);
    const XInputState& state() const { return m_state; }

    // Both only act on the user indices 0 to 3.
    void setVibration(uint32 userIndex, uint16 leftMotor, uint16 rightMotor);
    // which: 0 left trigger, 1 right trigger, 2 left thumb, 3 right thumb.
    // A zone that is not usable (IsUsableDeadZone) is refused with a log
    // line and the zone in force stays.
    void setDeadZone(uint32 userIndex, uint32 which, const DeadZone& zone);

private:
    void poll(uint32 userIndex, int32 nowMs);

    platform::devices::XInputRuntime* m_runtime;
    XInputState m_state;
};

} // namespace sorv
