/*
 * Checks how Gamepads follows joysticks that come and go. A test edits the devices of a fake
 * runtime, calls init or update with a time in milliseconds, and reads the states and the log
 * lines. An update looks at the slots already connected, and only its device-change flag makes it
 * search for new pads. Button edges are read through KeyTransitionOf, the same way as for other
 * keys, so a release on unplugging can be checked as well.
 */
#include "engine/window/Gamepads.hpp"

#include "engine/window/Key.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/window/FakeDevices.hpp"

#include <gtest/gtest.h>

using namespace sorv;
using platform::devices::JoystickCapability::HasPov;
using platform::devices::JoystickCapability::HasZ;

namespace {

using test::FakeJoysticks;

// The stick is pushed to the end of x and the start of y, which scale to 1 and -1. The z position
// is at its end too, but HasZ is not set, so a test can see that the reading is ignored.
FakeJoysticks::Device Pad(const char* name, uint32 buttons = 0)
{
    FakeJoysticks::Device device;
    device.caps.productName = name;
    device.caps.buttonCount = 12;
    device.caps.x = device.caps.y = device.caps.z = {0, 65535};
    device.caps.capabilities = HasPov;
    device.position.x = 65535;
    device.position.y = 0;
    device.position.z = 65535;
    device.position.buttons = buttons;
    return device;
}

class GamepadsTest : public ::testing::Test
{
protected:
    // The keyboard and XInput states are left empty, so the answer depends on the joystick states
    // alone.
    KeyTransition button(uint8 slot, uint8 code) const
    {
        return KeyTransitionOf({Key::Gamepad, slot, code}, KeyboardState{}, m_gamepads.states(), XInputState{});
    }

    test::LogCapture m_log;
    FakeJoysticks m_joysticks{4};
    // Declared after the log and the joysticks on purpose: members are built in this order and
    // destroyed in reverse, so the runtime exists for as long as the gamepads point to it.
    Gamepads m_gamepads{&m_joysticks};
};

TEST_F(GamepadsTest, APadPresentAtStartIsConnectedWithItsNameAndButtonCount)
{
    m_joysticks.devices[1] = Pad("Arcade Stick");
    m_gamepads.init(0);
    EXPECT_TRUE(m_log.contains(LogLevel::Info, u"ゲームパッドを使用できます。最大接続数: 4"));
    EXPECT_TRUE(m_log.contains(LogLevel::Info, u"Gamepad [1] (Arcade Stick) が接続されました。 ボタン数: 12"));
    ASSERT_EQ(m_gamepads.states().size(), 4u);
    const GamepadState& pad = m_gamepads.states()[1];
    EXPECT_TRUE(pad.connected);
    EXPECT_DOUBLE_EQ(pad.axes[0], 1.0);
    EXPECT_DOUBLE_EQ(pad.axes[1], -1.0);
    EXPECT_DOUBLE_EQ(pad.axes[2], 0.0) << "no Z capability";
}

TEST_F(GamepadsTest, NoJoysticksIsOneLine)
{
    FakeJoysticks none{0};
    Gamepads gamepads{&none};
    gamepads.init(0);
    EXPECT_TRUE(m_log.contains(LogLevel::Info, u"ゲームパッドを使用できません。"));
    EXPECT_TRUE(gamepads.states().empty());
    // A missing runtime is a legal argument and behaves like one without slots: the state list
    // stays empty.
    Gamepads absent{nullptr};
    absent.init(0);
    EXPECT_TRUE(absent.states().empty());
}

TEST_F(GamepadsTest, APluggedPadIsSeenOnlyAfterADeviceChange)
{
    m_gamepads.init(0);
    m_joysticks.devices[0] = Pad("Pad");
    // The pad is already there, but without the device-change flag an empty slot is not asked, so
    // it stays disconnected.
    m_gamepads.update(false, 16);
    EXPECT_FALSE(m_gamepads.states()[0].connected);
    m_gamepads.update(true, 32);
    EXPECT_TRUE(m_gamepads.states()[0].connected);

    const int polls = m_joysticks.polls;
    m_gamepads.update(false, 48);
    EXPECT_EQ(m_joysticks.polls, polls + 1) << "only the connected slot is polled";
}

TEST_F(GamepadsTest, ButtonsAndTheHatAreTimedAndAnUnpluggedPadReleasesThemOnce)
{
    // The value 0b101 holds buttons 0 and 2 down, and below the hat points right at 9000, which is
    // direction 1 of up, right, down and left. HasZ is added, so this time the z position counts.
    m_joysticks.devices[2] = Pad("Pad", 0b101);
    m_joysticks.devices[2].caps.capabilities |= HasZ;
    m_joysticks.devices[2].position.pov = 9000;
    m_gamepads.init(100);
    EXPECT_TRUE(button(2, 0).now && !button(2, 0).previous);
    EXPECT_TRUE(button(2, Key::PovCode | 1).now) << "right";
    EXPECT_DOUBLE_EQ(m_gamepads.states()[2].axes[2], 1.0);

    m_gamepads.update(false, 150);
    EXPECT_TRUE(button(2, 0).previous && button(2, 0).now);
    // Pressed since init at 100 and updated at 150, so the time held is 50.
    EXPECT_EQ(m_gamepads.states()[2].buttonPressedMs[0], 50);
    EXPECT_EQ(m_gamepads.states()[2].povPressedMs[1], 50);

    m_log.clear();
    m_joysticks.devices.erase(2);
    // The failed poll alone reveals the unplugging; no device-change flag is needed. The buttons
    // were down before this update and are up after it, so the application sees an ordinary
    // release.
    m_gamepads.update(false, 200);
    EXPECT_TRUE(m_log.contains(LogLevel::Info, u"Gamepad [2] が切断されました。"));
    EXPECT_TRUE(button(2, 0).previous && !button(2, 0).now) << "went up";
    EXPECT_TRUE(button(2, Key::PovCode | 1).previous && !button(2, Key::PovCode | 1).now);
    EXPECT_FALSE(m_gamepads.states()[2].buttonStopwatches[0].running);

    // This update searches the slots again and finds the same one empty. The earlier state has now
    // gone up too, so the release is not reported twice, and no second line is logged.
    m_gamepads.update(true, 250);
    EXPECT_FALSE(button(2, 0).previous || button(2, 0).now) << "released once, then up";
    EXPECT_EQ(m_log.lines().size(), 1u) << "one line for the disconnection";
}

} // namespace
