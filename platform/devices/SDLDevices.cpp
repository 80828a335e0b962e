/*
 * Copies joystick and controller states from SDL into slots under one mutex and answers queries
 * from those copies. A refresh closes devices that went, opens new ones, reads the open ones and
 * sends rumble; queries and vibration requests touch stored values only and make no SDL call. Both
 * runtimes and the refresh function share one hub, which lives until the last of them is gone. A
 * game controller takes a slot in both arrays, and its two slot numbers need not agree.
 */
#include "platform/devices/SDLDevices.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <mutex>

namespace sorv::platform::devices {

namespace {

// As many slots as the multimedia joystick functions offer.
constexpr std::uint32_t JoystickSlots = 16;
// Rumble in SDL runs for a set time; XInput's runs until changed, so a
// running motor is renewed well before its time is up.
constexpr Uint32 RumbleMs = 60000;
constexpr Uint32 RumbleRenewMs = 30000;

// Shifts SDL's signed range to 0 to 65535: -32768 becomes 0 and a centred 0 becomes 32768. An axis
// the device lacks reads as centred.
std::uint32_t AxisPosition(SDL_Joystick* joystick, int axis)
{
    return axis < SDL_JoystickNumAxes(joystick) ? std::uint32_t(SDL_JoystickGetAxis(joystick, axis) + 32768) : 32768;
}

// Hundredths of a degree clockwise from up, so up and right together give 4500. The centred hat,
// and a mix of directions that is none of the eight, give PovCentered.
std::uint32_t PovOf(Uint8 hat)
{
    switch (hat)
    {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return PovCentered;
    }
}

// Scales 0 to 32767 down to 0 to 255 and drops the fraction: 16384 gives 127, and only 32767 gives
// 255. A negative reading counts as released.
std::uint8_t TriggerByte(Sint16 value)
{
    return static_cast<std::uint8_t>(std::clamp<int>(value, 0, 32767) * 255 / 32767);
}

// SDL's sticks grow downward, XInput's upward.
std::int16_t Upward(Sint16 value)
{
    // Negated as an int, because -32768 turns into 32768, which is one more than 16 bits hold; the
    // minimum brings it to 32767.
    return static_cast<std::int16_t>(std::min(-int(value), 32767));
}

// A null joystick marks the slot as free, and its instance is then -1, which no opened device has.
// The caps are filled once on opening, the position on each refresh.
struct JoystickSlot
{
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID instance = -1;
    JoystickPosition position;
    JoystickCaps caps;
};

// Free while the controller is null, like a joystick slot. The pad flows from SDL to the
// application, the motor levels from the application to SDL.
struct ControllerSlot
{
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instance = -1;
    XInputPad pad;
    // The levels last asked for, not what SDL was last sent. A request for an empty slot is kept
    // too, and goes out on the refresh that opens a controller there.
    std::uint16_t leftMotor = 0;
    std::uint16_t rightMotor = 0;
    bool vibrationChanged = false;
    // SDL's tick count when rumble was last sent, from which the renewal is timed.
    Uint32 rumbleSentMs = 0;
};

class SDLDeviceHub
{
public:
    SDLDeviceHub()
    {
        // Lets joystick input arrive while no window of the application has the focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        m_joysticksStarted = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        // Controllers are tried only once joysticks are up. Each flag records its own start, so
        // the destructor quits just what was started.
        m_controllersStarted = m_joysticksStarted && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }

    // Devices are closed before the subsystems they belong to are quit, and the subsystems go in
    // the reverse order of their start.
    ~SDLDeviceHub()
    {
        for (ControllerSlot& slot : m_controllers)
        {
            if (slot.controller)
            {
                SDL_GameControllerClose(slot.controller);
            }
        }
        for (JoystickSlot& slot : m_joysticks)
        {
            if (slot.joystick)
            {
                SDL_JoystickClose(slot.joystick);
            }
        }
        if (m_controllersStarted)
        {
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        }
        if (m_joysticksStarted)
        {
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        }
    }

    bool joysticksStarted() const { return m_joysticksStarted; }
    bool controllersStarted() const { return m_controllersStarted; }

    // Holds the lock for the whole turn, so a query sees a finished snapshot and not one half
    // read. Closing comes before opening so that a slot freed in this turn can take a new device
    // in the same turn.
    void refresh()
    {
        if (!m_joysticksStarted)
        {
            return;
        }
        std::lock_guard lock(m_mutex);
        closeDetached();
        openAttached();
        for (JoystickSlot& slot : m_joysticks)
        {
            if (slot.joystick)
            {
                readJoystick(slot);
            }
        }
        for (ControllerSlot& slot : m_controllers)
        {
            if (slot.controller)
            {
                readController(slot);
                applyVibration(slot);
            }
        }
    }

    // False for a slot out of range or without a device, with the caller's structure left as it
    // was; the two queries below answer in the same way.
    bool position(std::uint32_t slot, JoystickPosition& position)
    {
        std::lock_guard lock(m_mutex);
        if (slot >= JoystickSlots || !m_joysticks[slot].joystick)
        {
            return false;
        }
        position = m_joysticks[slot].position;
        return true;
    }

    bool capabilities(std::uint32_t slot, JoystickCaps& caps)
    {
        std::lock_guard lock(m_mutex);
        if (slot >= JoystickSlots || !m_joysticks[slot].joystick)
        {
            return false;
        }
        caps = m_joysticks[slot].caps;
        return true;
    }

    bool state(std::uint32_t user, XInputPad& pad)
    {
        std::lock_guard lock(m_mutex);
        if (user >= XInputUserCount || !m_controllers[user].controller)
        {
            return false;
        }
        pad = m_controllers[user].pad;
        return true;
    }

    void setVibration(std::uint32_t user, std::uint16_t left, std::uint16_t right)
    {
        std::lock_guard lock(m_mutex);
        if (user >= XInputUserCount)
        {
            return;
        }
        ControllerSlot& slot = m_controllers[user];
        // The flag is kept once set: if a new level is followed by the same level again before the
        // next refresh, the second call must not cancel the change still waiting to be sent.
        slot.vibrationChanged = slot.vibrationChanged || slot.leftMotor != left || slot.rightMotor != right;
        slot.leftMotor = left;
        slot.rightMotor = right;
    }

private:
    void closeDetached()
    {
        for (ControllerSlot& slot : m_controllers)
        {
            if (slot.controller && !SDL_GameControllerGetAttached(slot.controller))
            {
                SDL_GameControllerClose(slot.controller);
                // Besides freeing the slot, this clears the old device's snapshot and motor
                // levels, so the next device here does not inherit a running motor.
                slot = {};
            }
        }
        for (JoystickSlot& slot : m_joysticks)
        {
            if (slot.joystick && !SDL_JoystickGetAttached(slot.joystick))
            {
                SDL_JoystickClose(slot.joystick);
                slot = {};
            }
        }
    }

    // Free slots hold -1, so the instance asked for must not be negative, or a free slot would
    // count as a match.
    template <class Slots> static bool IsOpen(const Slots& slots, SDL_JoystickID instance)
    {
        return std::any_of(slots.begin(), slots.end(), [&](const auto& slot) { return slot.instance == instance; });
    }

    void openAttached()
    {
        const int count = SDL_NumJoysticks();
        for (int device = 0; device < count; ++device)
        {
            // The device index can shift when devices come or go; the instance id stays with a
            // device while it is connected, so slots are matched by it.
            const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(device);
            if (instance < 0)
            {
                continue;
            }
            if (!IsOpen(m_joysticks, instance))
            {
                openJoystick(device, instance);
            }
            // Checked apart from the joystick, so either one that found no free slot or failed to
            // open is tried again on the next refresh.
            if (m_controllersStarted && SDL_IsGameController(device) && !IsOpen(m_controllers, instance))
            {
                openController(device, instance);
            }
        }
    }

    // Takes the lowest free slot, so devices already open keep their numbers. With all slots taken
    // the device stays closed.
    void openJoystick(int device, SDL_JoystickID instance)
    {
        auto free = std::find_if(m_joysticks.begin(), m_joysticks.end(), [](const auto& s) { return !s.joystick; });
        if (free == m_joysticks.end())
        {
            return;
        }
        SDL_Joystick* joystick = SDL_JoystickOpen(device);
        if (!joystick)
        {
            return;
        }
        free->joystick = joystick;
        free->instance = instance;
        JoystickCaps& caps = free->caps;
        caps = {};
        caps.manufacturerId = SDL_JoystickGetVendor(joystick);
        caps.productId = SDL_JoystickGetProduct(joystick);
        const char* name = SDL_JoystickName(joystick);
        caps.productName = name ? name : "";
        // The range AxisPosition yields, given for all six axes whether the device has them or
        // not; the capability bits tell which of the last four exist.
        caps.x = caps.y = caps.z = caps.r = caps.u = caps.v = {0, 65535};
        // Each button becomes one bit of a 32-bit mask, so later ones are left out; a negative
        // count, SDL's sign of an error, becomes 0.
        caps.buttonCount = static_cast<std::uint32_t>(std::clamp(SDL_JoystickNumButtons(joystick), 0, 32));
        const int axes = SDL_JoystickNumAxes(joystick);
        constexpr std::uint32_t axisBits[] = {JoystickCapability::HasZ, JoystickCapability::HasR,
                                              JoystickCapability::HasU, JoystickCapability::HasV};
        // The first two axes have no bit of their own. A device with four axes runs through 2 and
        // 3 and gets HasZ and HasR.
        for (int axis = 2; axis < std::min(axes, 6); ++axis)
        {
            caps.capabilities |= axisBits[axis - 2];
        }
        if (SDL_JoystickNumHats(joystick) > 0)
        {
            caps.capabilities |= JoystickCapability::HasPov;
        }
    }

    void openController(int device, SDL_JoystickID instance)
    {
        auto free =
            std::find_if(m_controllers.begin(), m_controllers.end(), [](const auto& s) { return !s.controller; });
        if (free == m_controllers.end())
        {
            return;
        }
        if (SDL_GameController* controller = SDL_GameControllerOpen(device))
        {
            free->controller = controller;
            free->instance = instance;
        }
    }

    static void readJoystick(JoystickSlot& slot)
    {
        SDL_Joystick* joystick = slot.joystick;
        JoystickPosition& position = slot.position;
        position.x = AxisPosition(joystick, 0);
        position.y = AxisPosition(joystick, 1);
        position.z = AxisPosition(joystick, 2);
        position.r = AxisPosition(joystick, 3);
        position.u = AxisPosition(joystick, 4);
        position.v = AxisPosition(joystick, 5);
        position.buttons = 0;
        position.buttonNumber = 0;
        for (std::uint32_t b = 0; b < slot.caps.buttonCount; ++b)
        {
            if (SDL_JoystickGetButton(joystick, static_cast<int>(b)))
            {
                position.buttons |= 1u << b;
                // Counts the buttons held rather than naming one: with buttons 0 and 3 down the
                // mask is 9 and this is 2.
                ++position.buttonNumber;
            }
        }
        // Only the first hat is read; others a device may have are ignored.
        position.pov = SDL_JoystickNumHats(joystick) > 0 ? PovOf(SDL_JoystickGetHat(joystick, 0)) : PovCentered;
    }

    // Builds a fresh pad and compares it with the stored one before replacing it, since the packet
    // number depends on both.
    static void readController(ControllerSlot& slot)
    {
        static constexpr std::pair<SDL_GameControllerButton, std::uint16_t> buttons[] = {
            {SDL_CONTROLLER_BUTTON_DPAD_UP, XInputButton::DPadUp},
            {SDL_CONTROLLER_BUTTON_DPAD_DOWN, XInputButton::DPadDown},
            {SDL_CONTROLLER_BUTTON_DPAD_LEFT, XInputButton::DPadLeft},
            {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, XInputButton::DPadRight},
            {SDL_CONTROLLER_BUTTON_START, XInputButton::Start},
            {SDL_CONTROLLER_BUTTON_BACK, XInputButton::Back},
            {SDL_CONTROLLER_BUTTON_LEFTSTICK, XInputButton::LeftThumb},
            {SDL_CONTROLLER_BUTTON_RIGHTSTICK, XInputButton::RightThumb},
            {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, XInputButton::LeftShoulder},
            {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, XInputButton::RightShoulder},
            {SDL_CONTROLLER_BUTTON_A, XInputButton::A},
            {SDL_CONTROLLER_BUTTON_B, XInputButton::B},
            {SDL_CONTROLLER_BUTTON_X, XInputButton::X},
            {SDL_CONTROLLER_BUTTON_Y, XInputButton::Y},
        };
        SDL_GameController* controller = slot.controller;
        XInputPad pad;
        for (const auto& [button, bit] : buttons)
        {
            if (SDL_GameControllerGetButton(controller, button))
            {
                pad.buttons |= bit;
            }
        }
        pad.leftTrigger = TriggerByte(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        pad.rightTrigger = TriggerByte(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        pad.leftThumbX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
        pad.leftThumbY = Upward(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
        pad.rightThumbX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX);
        pad.rightThumbY = Upward(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY));
        // The packet number changes exactly when the state does.
        XInputPad& previous = slot.pad;
        // The packet number itself is left out of the comparison. A field added to the pad's state
        // has to be added here, or its changes would not advance the number.
        const bool changed = pad.buttons != previous.buttons || pad.leftTrigger != previous.leftTrigger ||
                             pad.rightTrigger != previous.rightTrigger || pad.leftThumbX != previous.leftThumbX ||
                             pad.leftThumbY != previous.leftThumbY || pad.rightThumbX != previous.rightThumbX ||
                             pad.rightThumbY != previous.rightThumbY;
        // With 7 stored, an untouched pad stays at 7 and a changed one gets 8, however many
        // changes fell between the two refreshes.
        pad.packetNumber = previous.packetNumber + (changed ? 1 : 0);
        previous = pad;
    }

    // Sends rumble when the levels changed, or when a running motor is due for renewal. Stopped
    // motors are sent once and then left alone.
    static void applyVibration(ControllerSlot& slot)
    {
        const Uint32 now = SDL_GetTicks();
        const bool running = slot.leftMotor != 0 || slot.rightMotor != 0;
        // The unsigned difference stays right when the tick count wraps: sent at 4294967000 and
        // now at 704 gives 1000.
        if (slot.vibrationChanged || (running && now - slot.rumbleSentMs >= RumbleRenewMs))
        {
            SDL_GameControllerRumble(slot.controller, slot.leftMotor, slot.rightMotor, running ? RumbleMs : 0);
            slot.vibrationChanged = false;
            slot.rumbleSentMs = now;
        }
    }

    // Guards both slot arrays. The two flags are written only in the constructor, before the hub
    // is shared, and are read without it.
    std::mutex m_mutex;
    std::array<JoystickSlot, JoystickSlots> m_joysticks;
    std::array<ControllerSlot, XInputUserCount> m_controllers;
    bool m_joysticksStarted = false;
    bool m_controllersStarted = false;
};

class SDLJoystickRuntime final : public JoystickRuntime
{
public:
    explicit SDLJoystickRuntime(std::shared_ptr<SDLDeviceHub> hub) : m_hub(std::move(hub)) {}
    // The number of slots, not of connected devices: it stays the same as devices come and go, and
    // an empty slot is told by its query returning false.
    std::uint32_t slotCount() override { return m_hub->joysticksStarted() ? JoystickSlots : 0; }
    bool position(std::uint32_t slot, JoystickPosition& position) override { return m_hub->position(slot, position); }
    bool capabilities(std::uint32_t slot, JoystickCaps& caps) override { return m_hub->capabilities(slot, caps); }

private:
    std::shared_ptr<SDLDeviceHub> m_hub;
};

class SDLXInputRuntime final : public XInputRuntime
{
public:
    explicit SDLXInputRuntime(std::shared_ptr<SDLDeviceHub> hub) : m_hub(std::move(hub)) {}
    // Nothing is loaded here: the hub's constructor has already started SDL's support, and this
    // reports how that went.
    bool load() override { return m_hub->controllersStarted(); }
    bool state(std::uint32_t user, XInputPad& pad) override { return m_hub->state(user, pad); }
    void setVibration(std::uint32_t user, std::uint16_t left, std::uint16_t right) override
    {
        m_hub->setVibration(user, left, right);
    }

private:
    std::shared_ptr<SDLDeviceHub> m_hub;
};

} // namespace

// Creating the hub starts SDL's subsystems, and a failed start still gives usable objects: no
// slots, a load that returns false, or both. The hub's destructor runs on whichever thread lets go
// of the last owner.
SDLDevices CreateSDLDevices()
{
    auto hub = std::make_shared<SDLDeviceHub>();
    SDLDevices devices;
    devices.joysticks = std::make_unique<SDLJoystickRuntime>(hub);
    devices.controllers = std::make_unique<SDLXInputRuntime>(hub);
    devices.refreshOnUIThread = [hub] { hub->refresh(); };
    return devices;
}

} // namespace sorv::platform::devices
