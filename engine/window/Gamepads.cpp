/*
 * Keeps one GamepadState per slot and refreshes it in poll. init sizes the slots and probes them
 * all; update then polls each slot every frame, and a slot that is not connected is asked only
 * when a device change was reported. Each poll compares the new buttons and hat with those of the
 * poll before to drive the stopwatches.
 */
#include "engine/window/Gamepads.hpp"

#include "engine/core/Logger.hpp"

namespace sorv {

namespace {

namespace Caps = platform::devices::JoystickCapability;

enum : uint32
{
    MessageUnavailable = 111,
    MessageAvailable = 112,
    MessageConnected = 113,
    MessageDisconnected = 114,
};

} // namespace

// The ranges overlap between the main directions: 4500 sets up and right, 9000 right alone. Up
// needs two ranges because it lies across zero. A value above 36000 sets none.
std::array<bool, 4> PovDirections(uint32 p)
{
    return {
        p < 9000 || (27000 < p && p <= 36000),
        1 <= p && p <= 17999,
        9001 <= p && p <= 26999,
        18001 <= p && p <= 18001 + 17998,
    };
}

// Measures from the middle of the range: with 0 to 1000, position 750 gives (750 - 500) * 2 / 1000
// = 0.5. Doubles keep positions below the middle from wrapping as unsigned values. The result is
// not clamped.
double JoystickAxis(uint32 position, platform::devices::AxisRange range)
{
    if (range.maximum == range.minimum)
    {
        return 0.0;
    }
    const double minimum = range.minimum;
    const double maximum = range.maximum;
    return (position - (maximum + minimum) * 0.5) * 2.0 / (maximum - minimum);
}

void Gamepads::init(int32 nowMs)
{
    const uint32 count = m_runtime ? m_runtime->slotCount() : 0;
    if (count == 0)
    {
        // The slots stay empty here, so update has nothing to loop over and poll does not touch a
        // null runtime.
        Logger::WriteMessage(LogLevel::Info, MessageUnavailable);
        return;
    }
    Logger::WriteMessage(LogLevel::Info, MessageAvailable, count);
    m_slots.assign(count, GamepadState{});
    for (uint32 slot = 0; slot < count; ++slot)
    {
        poll(slot, true, nowMs);
    }
}

void Gamepads::update(bool deviceChanged, int32 nowMs)
{
    for (uint32 slot = 0; slot < m_slots.size(); ++slot)
    {
        poll(slot, deviceChanged, nowMs);
    }
}

void Gamepads::poll(uint32 slot, bool probe, int32 nowMs)
{
    GamepadState& pad = m_slots[slot];
    // Saved before info is cleared; the other way round, a held button would look newly pressed in
    // each poll.
    pad.povPrevious = pad.povNow;
    pad.previousButtons = pad.info.buttons;
    pad.info = {};
    pad.caps = {};

    if ((pad.connected || probe) && m_runtime->position(slot, pad.info) && m_runtime->capabilities(slot, pad.caps))
    {
        const platform::devices::JoystickCaps& caps = pad.caps;
        if (!pad.connected)
        {
            Logger::WriteMessage(LogLevel::Info, MessageConnected, slot, FromUTF8(caps.productName), caps.buttonCount);
            pad.connected = true;
        }
        // An axis the device does not report reads as 0, the centre.
        const auto axis = [&](uint32 capability, uint32 position, platform::devices::AxisRange range)
        { return (caps.capabilities & capability) ? JoystickAxis(position, range) : 0.0; };
        pad.axes = {JoystickAxis(pad.info.x, caps.x),     JoystickAxis(pad.info.y, caps.y),
                    axis(Caps::HasZ, pad.info.z, caps.z), axis(Caps::HasR, pad.info.r, caps.r),
                    axis(Caps::HasU, pad.info.u, caps.u), axis(Caps::HasV, pad.info.v, caps.v)};
        for (uint32 b = 0; b < 16; ++b)
        {
            StepStopwatch((pad.previousButtons >> b) & 1, (pad.info.buttons >> b) & 1, pad.buttonStopwatches[b],
                          pad.buttonPressedMs[b], nowMs);
        }
        pad.povNow = (caps.capabilities & Caps::HasPov) ? PovDirections(pad.info.pov) : std::array<bool, 4>{};
        for (std::size_t d = 0; d < 4; ++d)
        {
            StepStopwatch(pad.povPrevious[d], pad.povNow[d], pad.povStopwatches[d], pad.povPressedMs[d], nowMs);
        }
        return;
    }
    // A poll that half succeeded leaves nothing behind.
    pad.info = {};
    pad.caps = {};
    if (pad.connected)
    {
        // Runs once per disconnection, as connected is cleared below.
        Logger::WriteMessage(LogLevel::Info, MessageDisconnected, slot);
        for (KeyStopwatch& stopwatch : pad.buttonStopwatches)
        {
            ResetStopwatch(stopwatch);
        }
        for (KeyStopwatch& stopwatch : pad.povStopwatches)
        {
            ResetStopwatch(stopwatch);
        }
        pad.povNow = {};
        pad.connected = false;
    }
}

} // namespace sorv
