// SDL's game controllers as the XInput runtime presents them and its
// joysticks as the multimedia joystick runtime does, driven through SDL's
// virtual controller: the buttons' bits, the triggers' bytes, the sticks'
// y turned upward, the hat's angle, vibration, and a controller unplugged.
#include "platform/devices/SDLDevices.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace dev = sorv::platform::devices;

namespace {

// SetUp looks for this name to find the joystick slot, which sets the virtual controller apart
// from devices the machine already has.
constexpr const char* ControllerName = "Virtual test controller";

// SDL's virtual game controller with every button and axis, one hat, and
// a record of the rumble asked of it. SDL maps its button b to controller
// button b and its axis a to controller axis a.
class VirtualController
{
public:
    // SDL's joystick support has to be running first, which is why the fixture makes this object
    // only after load(). A failure throws nothing: m_joystick stays null and attached() reports
    // it.
    VirtualController()
    {
        SDL_VirtualJoystickDesc desc{};
        // SDL refuses a description whose version it does not know, so this is set before
        // attaching.
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.nhats = 1;
        // One bit for each button or axis, from bit 0 upward: six axes give (1 << 6) - 1 = 0x3F.
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = ControllerName;
        // SDL keeps this address and hands it to Rumble, so the object must stay where it was
        // built. That is why copying is deleted and the fixture constructs it in place with
        // emplace().
        desc.userdata = this;
        // The lambda captures nothing, so that it converts to the plain function pointer SDL
        // takes; the object comes back through userdata. Returning 0 tells SDL that the rumble
        // succeeded.
        desc.Rumble = [](void* self, Uint16 low, Uint16 high)
        {
            static_cast<VirtualController*>(self)->rumbles.emplace_back(low, high);
            return 0;
        };
        m_device = SDL_JoystickAttachVirtualEx(&desc);
        // Attaching gives a device index, negative on failure. The index is needed again to
        // detach, while the opened handle is what sets buttons, axes and the hat.
        m_joystick = m_device >= 0 ? SDL_JoystickOpen(m_device) : nullptr;
    }
    ~VirtualController() { unplug(); }
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;

    bool attached() const { return m_joystick != nullptr; }
    void unplug()
    {
        // The null check makes a second call harmless. A test may unplug by hand, and the
        // destructor then runs this again.
        if (m_joystick)
        {
            // The handle is closed before the device behind it is taken away.
            SDL_JoystickClose(m_joystick);
            SDL_JoystickDetachVirtual(m_device);
            m_joystick = nullptr;
        }
    }
    // This, move() and point() only set the state SDL will read next. Nothing shows in the
    // runtimes' snapshot until turn() has run, and the controller must be attached.
    void press(int button, bool down) { SDL_JoystickSetVirtualButton(m_joystick, button, down ? 1 : 0); }
    void move(int axis, Sint16 value) { SDL_JoystickSetVirtualAxis(m_joystick, axis, value); }
    void point(Uint8 hat) { SDL_JoystickSetVirtualHat(m_joystick, 0, hat); }

    // Low and high frequency strengths, in the order SDL asked for them. A controller made anew by
    // emplace() starts with an empty record.
    std::vector<std::pair<Uint16, Uint16>> rumbles;

private:
    int m_device = -1;
    SDL_Joystick* m_joystick = nullptr;
};

// Each test gets fresh devices and one virtual controller, whose XInput index and joystick slot
// SetUp finds out. Tests change the controller, call turn(), then read through pad() or
// position().
class SDLGamepadsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(devices.controllers->load()) << SDL_GetError();
        ASSERT_GT(devices.joysticks->slotCount(), 0u);
        // Devices of the machine may hold slots already.
        turn();
        // Records which indices are taken before the virtual controller exists. An index's pad
        // carries no name to search for, so the newcomer is known by the index that was free and
        // is now filled.
        for (std::uint32_t user = 0; user < dev::XInputUserCount; ++user)
        {
            dev::XInputPad pad;
            usersBefore[user] = devices.controllers->state(user, pad);
        }
        controller.emplace();
        ASSERT_TRUE(controller->attached()) << SDL_GetError();
        turn();
        // The search ends at the first hit because user then holds a value. With index 0 held by a
        // real pad, usersBefore begins {true, false} and the controller is found at 1.
        for (std::uint32_t u = 0; u < dev::XInputUserCount && !user; ++u)
        {
            dev::XInputPad pad;
            if (!usersBefore[u] && devices.controllers->state(u, pad))
            {
                user = u;
            }
        }
        // Joystick slots do report a product name, so here the name decides and no earlier record
        // is needed.
        for (std::uint32_t s = 0; s < devices.joysticks->slotCount() && !slot; ++s)
        {
            dev::JoystickCaps caps;
            if (devices.joysticks->capabilities(s, caps) && caps.productName == ControllerName)
            {
                slot = s;
            }
        }
        ASSERT_TRUE(user.has_value()) << "the controller took no user index";
        ASSERT_TRUE(slot.has_value()) << "the controller took no joystick slot";
        // Triggers at rest are at the bottom of SDL's axis.
        controller->move(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        controller->move(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        // The trigger test takes its first pad without a turn of its own, so the resting position
        // must be in the snapshot by now.
        turn();
    }

    // One turn of the UI thread's pump: SDL reads its devices, then the
    // runtimes' snapshot is taken.
    void turn()
    {
        SDL_PumpEvents();
        devices.refreshOnUIThread();
    }

    // Reads the snapshot of the last turn(). EXPECT is used because an ASSERT cannot stand in a
    // function that returns a value; on failure the test goes on with the pad as it was left.
    dev::XInputPad pad()
    {
        dev::XInputPad pad;
        EXPECT_TRUE(devices.controllers->state(*user, pad));
        return pad;
    }

    dev::JoystickPosition position()
    {
        dev::JoystickPosition position;
        EXPECT_TRUE(devices.joysticks->position(*slot, position));
        return position;
    }

    dev::SDLDevices devices = dev::CreateSDLDevices();
    std::array<bool, dev::XInputUserCount> usersBefore{};
    // Unplugged before SDL stops with the devices.
    std::optional<VirtualController> controller;
    // Empty until SetUp finds the controller; the emptiness also keeps its search loops running.
    std::optional<std::uint32_t> user;
    std::optional<std::uint32_t> slot;
};

TEST_F(SDLGamepadsTest, EachControllerButtonIsItsXInputBit)
{
    struct Case
    {
        std::vector<SDL_GameControllerButton> down;
        std::uint16_t bits;
    };
    namespace B = dev::XInputButton;
    // Guide, misc and paddle buttons have no bit in an XInput pad and must leave it at 0. The last
    // case holds three buttons at once, whose bits must be joined.
    const Case cases[] = {
        {{}, 0},
        {{SDL_CONTROLLER_BUTTON_DPAD_UP}, B::DPadUp},
        {{SDL_CONTROLLER_BUTTON_DPAD_DOWN}, B::DPadDown},
        {{SDL_CONTROLLER_BUTTON_DPAD_LEFT}, B::DPadLeft},
        {{SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, B::DPadRight},
        {{SDL_CONTROLLER_BUTTON_START}, B::Start},
        {{SDL_CONTROLLER_BUTTON_BACK}, B::Back},
        {{SDL_CONTROLLER_BUTTON_LEFTSTICK}, B::LeftThumb},
        {{SDL_CONTROLLER_BUTTON_RIGHTSTICK}, B::RightThumb},
        {{SDL_CONTROLLER_BUTTON_LEFTSHOULDER}, B::LeftShoulder},
        {{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}, B::RightShoulder},
        {{SDL_CONTROLLER_BUTTON_A}, B::A},
        {{SDL_CONTROLLER_BUTTON_B}, B::B},
        {{SDL_CONTROLLER_BUTTON_X}, B::X},
        {{SDL_CONTROLLER_BUTTON_Y}, B::Y},
        {{SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_BUTTON_MISC1, SDL_CONTROLLER_BUTTON_PADDLE1}, 0},
        {{SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
         B::A | B::DPadUp | B::RightShoulder},
    };
    for (const Case& c : cases)
    {
        for (const SDL_GameControllerButton button : c.down)
        {
            controller->press(button, true);
        }
        turn();
        // The message gives -1 for the case with no buttons, where reading the first element would
        // be out of bounds.
        EXPECT_EQ(pad().buttons, c.bits) << "down: " << c.down.size() << " buttons, first "
                                         << (c.down.empty() ? -1 : int(c.down[0]));
        // No turn follows the release, so the next case's turn sees old buttons go up and new ones
        // go down together. A bit left over from the case before would show there.
        for (const SDL_GameControllerButton button : c.down)
        {
            controller->press(button, false);
        }
    }
    turn();
    EXPECT_EQ(pad().buttons, 0) << "all released";
}

TEST_F(SDLGamepadsTest, TriggersAreBytesAndTheSticksYGrowsUpward)
{
    struct Case
    {
        const char* what;
        // SDL's left x, left y, right x, right y, left trigger, right trigger.
        std::array<Sint16, 6> axes;
        std::uint8_t leftTrigger;
        std::uint8_t rightTrigger;
        std::array<std::int16_t, 4> thumbs;
    };
    // A trigger at 0 is 32768 steps above the bottom: 32768 * 255 / 65535 = 127.5, expected as
    // 127. Stick y changes sign, 1000 to -1000, but -32768 has no positive counterpart in 16 bits
    // and must become 32767.
    const Case cases[] = {
        {"at rest", {0, 0, 0, 0, -32768, -32768}, 0, 0, {0, 0, 0, 0}},
        {"triggers full and half", {0, 0, 0, 0, 32767, 0}, 255, 127, {0, 0, 0, 0}},
        {"sticks down and right", {12345, 1000, 32767, 32767, -32768, -32768}, 0, 0, {12345, -1000, 32767, -32767}},
        {"sticks fully up and left", {-32768, -32768, -1, -32768, -32768, -32768}, 0, 0, {-32768, 32767, -1, 32767}},
    };
    dev::XInputPad previous = pad();
    for (const Case& c : cases)
    {
        // The table's columns follow SDL's axis numbers 0 to 5, so the index serves as the axis.
        for (int axis = 0; axis < 6; ++axis)
        {
            controller->move(axis, c.axes[std::size_t(axis)]);
        }
        turn();
        const dev::XInputPad now = pad();
        EXPECT_EQ(now.leftTrigger, c.leftTrigger) << c.what;
        EXPECT_EQ(now.rightTrigger, c.rightTrigger) << c.what;
        EXPECT_EQ((std::array<std::int16_t, 4>{now.leftThumbX, now.leftThumbY, now.rightThumbX, now.rightThumbY}),
                  c.thumbs)
            << c.what;
        // Worked out from the pads themselves, since a case may equal the state before it: "at
        // rest" repeats what SetUp left, so its packet number must stay.
        const bool changed = now.leftTrigger != previous.leftTrigger || now.rightTrigger != previous.rightTrigger ||
                             now.leftThumbX != previous.leftThumbX || now.leftThumbY != previous.leftThumbY ||
                             now.rightThumbX != previous.rightThumbX || now.rightThumbY != previous.rightThumbY;
        // The number rises by one for a turn with changes, however many axes moved in it.
        EXPECT_EQ(now.packetNumber, previous.packetNumber + (changed ? 1u : 0u)) << c.what;
        turn();
        EXPECT_EQ(pad().packetNumber, now.packetNumber) << c.what << ": nothing changed in the next turn";
        previous = now;
    }
}

TEST_F(SDLGamepadsTest, TheJoystickSlotHasTheRawButtonsAxesAndTheHatsAngle)
{
    dev::JoystickCaps caps;
    ASSERT_TRUE(devices.joysticks->capabilities(*slot, caps));
    EXPECT_EQ(caps.buttonCount, std::uint32_t(SDL_CONTROLLER_BUTTON_MAX));
    using namespace dev::JoystickCapability;
    // Six axes fill x, y, z, r, u and v. Only those beyond x and y have a capability flag, and the
    // hat adds HasPov.
    EXPECT_EQ(caps.capabilities, HasZ | HasR | HasU | HasV | HasPov);
    EXPECT_EQ(caps.x.maximum, 65535u);

    struct HatCase
    {
        Uint8 hat;
        std::uint32_t pov;
    };
    // Angles are hundredths of a degree clockwise from up, so right and down together, 135
    // degrees, is 13500. Up is 0, so a centred hat needs a value of its own.
    const HatCase hats[] = {
        {SDL_HAT_CENTERED, dev::PovCentered},
        {SDL_HAT_UP, 0},
        {SDL_HAT_RIGHTUP, 4500},
        {SDL_HAT_RIGHT, 9000},
        {SDL_HAT_RIGHTDOWN, 13500},
        {SDL_HAT_DOWN, 18000},
        {SDL_HAT_LEFTDOWN, 22500},
        {SDL_HAT_LEFT, 27000},
        {SDL_HAT_LEFTUP, 31500},
    };
    for (const HatCase& c : hats)
    {
        controller->point(c.hat);
        turn();
        EXPECT_EQ(position().pov, c.pov) << "hat " << int(c.hat);
    }

    // The first and last buttons check both ends of the bit mask.
    controller->press(0, true);
    controller->press(SDL_CONTROLLER_BUTTON_MAX - 1, true);
    controller->move(0, -32768);
    controller->move(1, 32767);
    controller->move(2, 0);
    turn();
    const dev::JoystickPosition p = position();
    EXPECT_EQ(p.buttons, 1u | (1u << (SDL_CONTROLLER_BUTTON_MAX - 1)));
    // Two buttons are down, and the expected number is their count, not the index of either.
    EXPECT_EQ(p.buttonNumber, 2u);
    // Axes are shifted by 32768 into 0 to 65535: -32768 gives 0, 32767 gives 65535 and 0 gives
    // 32768. Unlike the pad's sticks, y is not turned round.
    EXPECT_EQ((std::array<std::uint32_t, 3>{p.x, p.y, p.z}), (std::array<std::uint32_t, 3>{0, 65535, 32768}));
}

TEST_F(SDLGamepadsTest, VibrationIsSentOncePerChange)
{
    // The same strengths are set twice with a turn after each, so a repeat sent on to SDL would
    // appear as an extra entry in the record.
    devices.controllers->setVibration(*user, 0x1234, 0xFEDC);
    turn();
    devices.controllers->setVibration(*user, 0x1234, 0xFEDC);
    turn();
    devices.controllers->setVibration(*user, 0, 0);
    turn();
    // Three requests give two rumbles; setting both motors to zero is a change too and must reach
    // the controller.
    EXPECT_EQ(controller->rumbles, (std::vector<std::pair<Uint16, Uint16>>{{0x1234, 0xFEDC}, {0, 0}}));
}

TEST_F(SDLGamepadsTest, AnUnpluggedControllerLeavesItsSlotsUntilItComesBack)
{
    // The button is held so that the test can tell a stale pad from a cleared one, both while
    // unplugged and after the return.
    controller->press(SDL_CONTROLLER_BUTTON_A, true);
    turn();
    EXPECT_EQ(pad().buttons, dev::XInputButton::A);

    controller->unplug();
    turn();
    dev::XInputPad gone;
    dev::JoystickPosition goneJoystick;
    dev::JoystickCaps goneCaps;
    EXPECT_FALSE(devices.controllers->state(*user, gone)) << "a held button ends with the controller";
    EXPECT_FALSE(devices.joysticks->position(*slot, goneJoystick));
    EXPECT_FALSE(devices.joysticks->capabilities(*slot, goneCaps));

    // Destroys the unplugged controller, then attaches a new one of the same name. The user index
    // and slot found in SetUp are kept on purpose, as the new device must land in them.
    controller.emplace();
    ASSERT_TRUE(controller->attached()) << SDL_GetError();
    turn();
    EXPECT_EQ(pad().buttons, 0) << "back in the slot it left, nothing held";
    EXPECT_TRUE(devices.joysticks->capabilities(*slot, goneCaps));
}

} // namespace
