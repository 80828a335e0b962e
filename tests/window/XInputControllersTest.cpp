/*
 * Drives XInputControllers against a fake runtime whose pads the tests plug in, change and remove
 * between frames. init takes the first reading, and each update takes a flag for a device change
 * and a time in milliseconds; the tests then look at the resulting state, the captured log and the
 * vibrations the fake received. Results show only after the next init or update, so the tests
 * change the pads first and then advance a frame.
 */
#include "engine/window/XInputControllers.hpp"

#include "engine/window/Key.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/window/FakeDevices.hpp"

#include <gtest/gtest.h>

using namespace sorv;
using platform::devices::XInputPad;
using platform::devices::XInputButton::A;

namespace {

class XInputControllersTest : public ::testing::Test
{
protected:
    // Reads one button through the same transition lookup that keys use, with empty keyboard and
    // mouse arguments. "previous" and "now" are its position in the last two readings.
    KeyTransition button(uint8 user, uint8 bit) const
    {
        return KeyTransitionOf({Key::XInput, user, bit}, KeyboardState{}, {}, m_xinput.state());
    }
    const XInputController& controller(uint32 user) const { return m_xinput.state().controllers[user]; }

    test::LogCapture m_log;
    test::FakeControllers m_runtime;
    // Declared after the runtime it points to, so it is built after it and destroyed before it.
    XInputControllers m_xinput{&m_runtime};
};

// With the runtime refusing to load, init must leave the state unavailable, and a later vibration
// request must not reach the runtime.
TEST_F(XInputControllersTest, WithoutControllerSupportOnlyOneLineIsWritten)
{
    m_runtime.loads = false;
    m_xinput.init(0);
    EXPECT_FALSE(m_xinput.state().available);
    EXPECT_TRUE(m_log.contains(LogLevel::Info, u"XInput コントローラーは使用できません。"));
    m_xinput.setVibration(0, 100, 100);
    EXPECT_TRUE(m_runtime.vibrations.empty());
}

TEST_F(XInputControllersTest, ConnectionAndDisconnectionAreLoggedOnceEach)
{
    m_runtime.pads[1] = XInputPad{};
    m_xinput.init(0);
    EXPECT_TRUE(m_log.contains(LogLevel::Info, u"XInput コントローラーを使用できます。"));
    EXPECT_TRUE(m_log.contains(LogLevel::Info, u"XInput コントローラ [1] が接続されました。"));
    EXPECT_TRUE(controller(1).connected);
    EXPECT_FALSE(controller(0).connected);

    m_log.clear();
    m_runtime.pads.erase(1);
    // A pad already known to be connected is noticed missing without the device-change flag. The
    // second update does set the flag, and the single log line below proves that the loss isn't
    // reported again.
    m_xinput.update(false, 16);
    m_xinput.update(true, 32);
    EXPECT_EQ(m_log.lines().size(), 1u);
    EXPECT_TRUE(m_log.contains(LogLevel::Info, u"XInput コントローラ [1] が切断されました。"));
    EXPECT_FALSE(controller(1).connected);

    // An empty slot is looked at only when the flag is set, so the new pad stays unseen at 48 and
    // appears at 64.
    m_runtime.pads[3] = XInputPad{};
    m_xinput.update(false, 48);
    EXPECT_FALSE(controller(3).connected) << "not probed without a device change";
    m_xinput.update(true, 64);
    EXPECT_TRUE(controller(3).connected);
}

TEST_F(XInputControllersTest, AButtonHeldWhenUnpluggedGoesUpInThatFrameOnly)
{
    XInputPad pressed;
    pressed.buttons = A;
    m_runtime.pads[0] = pressed;
    m_xinput.init(0);
    m_xinput.update(false, 40);
    // init already read the button as down, so after one update both readings have it down. A is
    // bit 12 of the button mask.
    EXPECT_TRUE(button(0, 12).previous && button(0, 12).now);
    EXPECT_EQ(controller(0).buttonPressedMs[12], 40);

    m_runtime.pads.erase(0);
    // The missing pad reads as released while the previous reading is kept, which gives one
    // release. The next update moves that released reading into "previous" too.
    m_xinput.update(false, 80);
    EXPECT_TRUE(button(0, 12).previous && !button(0, 12).now) << "went up";
    m_xinput.update(false, 120);
    EXPECT_FALSE(button(0, 12).previous || button(0, 12).now) << "and stays up, not going up again";
}

TEST_F(XInputControllersTest, TriggersAndThumbsReadThroughTheirDeadZones)
{
    XInputPad pad;
    pad.leftTrigger = 51;
    pad.rightTrigger = 153;
    pad.leftThumbX = 32767;
    m_runtime.pads[0] = pad;
    m_xinput.init(0);
    EXPECT_DOUBLE_EQ(controller(0).leftTrigger, 51 / 255.0) << "the default zone does nothing";
    // A thumb axis maps to (2 * raw + 1) / 65535, so raw 0 gives 1 / 65535 and raw 32767 gives
    // exactly 1.
    EXPECT_DOUBLE_EQ(controller(0).leftThumbY, 1.0 / 65535.0) << "half a step off centre at rest";

    // Arguments are the user, the control (1 the right trigger, 2 the left thumb) and a zone of
    // minimum, maximum and type. The trigger at 153 / 255 = 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5,
    // and the thumb's tiny Y falls to 0.
    m_xinput.setDeadZone(0, 1, {0.2, 1.0, 1});
    m_xinput.setDeadZone(0, 2, {0.5, 1.0, 1});
    m_xinput.update(false, 16);
    EXPECT_DOUBLE_EQ(controller(0).rightTrigger, (153 / 255.0 - 0.2) / 0.8);
    EXPECT_DOUBLE_EQ(controller(0).leftThumbX, 1.0);
    EXPECT_DOUBLE_EQ(controller(0).leftThumbY, 0.0);
}

TEST_F(XInputControllersTest, UnusableDeadZonesAndIndicesAreRefused)
{
    m_runtime.pads[0] = XInputPad{};
    m_xinput.init(0);
    // The minimum lies above the maximum, so the zone is refused and logged.
    m_xinput.setDeadZone(0, 0, {0.8, 0.5, 1});
    EXPECT_TRUE(m_log.contains(LogLevel::Fail, u"CInput::setDeadZone()"));
    EXPECT_DOUBLE_EQ(controller(0).leftTriggerDeadZone.maxValue, 1.0) << "the zone in force stays";
    // Users and controls both run from 0 to 3. Each refused zone has type 1, so a write to a wrong
    // slot would show in the types checked below.
    m_xinput.setDeadZone(4, 0, {0.1, 1.0, 1});
    m_xinput.setDeadZone(0, 4, {0.1, 1.0, 1});
    for (const XInputController& c : m_xinput.state().controllers)
    {
        EXPECT_EQ(c.leftTriggerDeadZone.type, 0);
        EXPECT_EQ(c.rightThumbDeadZone.type, 0);
    }
}

TEST_F(XInputControllersTest, VibrationGoesToTheControllersRuntime)
{
    // No pad is plugged in, yet the request for user 2 is forwarded unchanged; the one for user 4
    // is dropped.
    m_xinput.init(0);
    m_xinput.setVibration(2, 1000, 65535);
    m_xinput.setVibration(4, 1, 1);
    ASSERT_EQ(m_runtime.vibrations.size(), 1u);
    EXPECT_EQ(m_runtime.vibrations[0].user, 2u);
    EXPECT_EQ(m_runtime.vibrations[0].left, 1000);
    EXPECT_EQ(m_runtime.vibrations[0].right, 65535);
}

} // namespace
