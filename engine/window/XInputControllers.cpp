/*
 * Turns raw pad readings into button press times, trigger values and stick positions, and logs
 * when a controller comes or goes. init loads the runtime and makes the first probe; until it
 * succeeds, update and setVibration do nothing. Each update carries the buttons over as the
 * previous ones before it polls, so that the stopwatches see the change between two updates. Dead
 * zones are kept in each controller beside its readings, and a new one takes effect at the next
 * successful poll.
 */
#include "engine/window/XInputControllers.hpp"

#include "engine/core/Logger.hpp"

namespace sorv {

namespace {

enum : uint32
{
    XInputMessageUnavailable = 103,
    XInputMessageAvailable = 106,
    XInputMessageConnected = 108,
    XInputMessageDisconnected = 109,
};

// Dividing by the largest byte makes a full pull exactly 1.0 and 51 become 0.2; a zone of type 0
// leaves that value as it is.
double Trigger(uint8 value, const DeadZone& zone)
{
    const double x = value / 255.0;
    return zone.type != 0 ? ApplyScalarDeadZone(x, zone) : x;
}

} // namespace

double ThumbAxis(int16 value)
{
    // The half step balances the uneven int16 range: 32767 gives 1 and -32768 gives -1. No input
    // gives exactly 0, since a raw 0 becomes about 0.000015.
    return (value + 0.5) * 2.0 / 65535.0;
}

void XInputControllers::init(int32 nowMs)
{
    if (!m_runtime || !m_runtime->load())
    {
        Logger::WriteMessage(LogLevel::Info, XInputMessageUnavailable);
        return;
    }
    m_state.available = true;
    Logger::WriteMessage(LogLevel::Info, XInputMessageAvailable);
    // No slot is marked connected yet, so without the true nothing would be polled.
    update(true, nowMs);
}

void XInputControllers::update(bool deviceChanged, int32 nowMs)
{
    if (!m_state.available)
    {
        return;
    }
    for (uint32 u = 0; u < m_state.controllers.size(); ++u)
    {
        XInputController& controller = m_state.controllers[u];
        // Every controller moves its previous buttons on, polled or not: a
        // controller left unpolled after a disconnection would otherwise
        // report its last buttons as going up in every later frame.
        controller.previousButtons = controller.state.buttons;
        if (controller.connected || deviceChanged)
        {
            poll(u, nowMs);
        }
    }
}

void XInputControllers::poll(uint32 userIndex, int32 nowMs)
{
    XInputController& controller = m_state.controllers[userIndex];
    platform::devices::XInputPad pad;
    if (!m_runtime->state(userIndex, pad))
    {
        if (controller.connected)
        {
            Logger::WriteMessage(LogLevel::Info, XInputMessageDisconnected, userIndex);
            controller.connected = false;
        }
        for (KeyStopwatch& stopwatch : controller.buttonStopwatches)
        {
            ResetStopwatch(stopwatch);
        }
        // previousButtons still holds the last buttons here, so a button held at the disconnection
        // reads as released for this one update.
        controller.state = {};
        return;
    }
    if (!controller.connected)
    {
        Logger::WriteMessage(LogLevel::Info, XInputMessageConnected, userIndex);
        controller.connected = true;
    }
    controller.state = pad;
    // Bit b of the button word drives stopwatch b: with 0x1000 newly set, only b = 12 gets 0
    // before and 1 now.
    for (uint32 b = 0; b < 16; ++b)
    {
        StepStopwatch((controller.previousButtons >> b) & 1, (pad.buttons >> b) & 1, controller.buttonStopwatches[b],
                      controller.buttonPressedMs[b], nowMs);
    }
    controller.leftTrigger = Trigger(pad.leftTrigger, controller.leftTriggerDeadZone);
    controller.rightTrigger = Trigger(pad.rightTrigger, controller.rightTriggerDeadZone);
    const StickPosition left =
        ApplyStickDeadZone({ThumbAxis(pad.leftThumbX), ThumbAxis(pad.leftThumbY)}, controller.leftThumbDeadZone);
    const StickPosition right =
        ApplyStickDeadZone({ThumbAxis(pad.rightThumbX), ThumbAxis(pad.rightThumbY)}, controller.rightThumbDeadZone);
    controller.leftThumbX = left.x;
    controller.leftThumbY = left.y;
    controller.rightThumbX = right.x;
    controller.rightThumbY = right.y;
}

void XInputControllers::setVibration(uint32 userIndex, uint16 leftMotor, uint16 rightMotor)
{
    if (m_state.available && userIndex < m_state.controllers.size())
    {
        m_runtime->setVibration(userIndex, leftMotor, rightMotor);
    }
}

void XInputControllers::setDeadZone(uint32 userIndex, uint32 which, const DeadZone& zone)
{
    // The limit on which also guards the index into zones below.
    if (userIndex >= m_state.controllers.size() || which > 3)
    {
        return;
    }
    if (!IsUsableDeadZone(zone))
    {
        Logger::Write(LogLevel::Fail, FormatWith(u"CInput::setDeadZone() : size {} / maxValue {} は使用できません。",
                                                 zone.size, zone.maxValue));
        return;
    }
    XInputController& controller = m_state.controllers[userIndex];
    // The order here is what gives which its meaning, so 2 picks the left thumb.
    DeadZone* zones[] = {&controller.leftTriggerDeadZone, &controller.rightTriggerDeadZone,
                         &controller.leftThumbDeadZone, &controller.rightThumbDeadZone};
    *zones[which] = zone;
}

} // namespace sorv
