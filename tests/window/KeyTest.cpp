/*
 * Checks how KeyTransitionOf turns a key's device, slot and code into its down state in the
 * previous and the current frame. One set of keyboard, gamepad and XInput snapshots serves a table
 * of keys, including slots and devices that do not exist.
 */
#include "engine/window/Key.hpp"

#include "engine/window/KeyCodes.hpp"

#include <gtest/gtest.h>

using namespace sorv;

namespace {

TEST(KeyTest, EachDeviceReadsItsOwnSnapshot)
{
    KeyboardState keyboard;
    keyboard.previous[0x41] = 1;
    keyboard.now[0x01] = 1;
    Array<GamepadState> gamepads(2);
    gamepads[1].previousButtons = 0b10;
    gamepads[1].info.buttons = 0b01;
    gamepads[1].povNow[2] = true;
    XInputState xinput;
    xinput.controllers[3].state.buttons = 0x1000;
    xinput.controllers[3].previousButtons = 0x1000;

    struct Case
    {
        const char* what;
        Key key;
        bool previous;
        bool now;
    };
    // Gamepad codes wrap at 32 bits, so 33 reads bit 1, while PovCode | 2 reads entry 2 of the
    // hat. XInput code 12 is bit 12, the 0x1000 set above. Slots past the two gamepads or the four
    // controllers read as up in both frames.
    const Case cases[] = {
        {"A went up", KeyA, true, false},
        {"left button went down", MouseL, false, true},
        {"gamepad button 0", {Key::Gamepad, 1, 0}, false, true},
        {"gamepad button 1", {Key::Gamepad, 1, 1}, true, false},
        {"gamepad button 33 is bit 1", {Key::Gamepad, 1, 33}, true, false},
        {"gamepad hat down", {Key::Gamepad, 1, Key::PovCode | 2}, false, true},
        {"gamepad slot beyond the slots", {Key::Gamepad, 2, 0}, false, false},
        {"gamepad without a device", {Key::Gamepad, Key::NoDevice, 0}, false, false},
        {"XInput A held", {Key::XInput, 3, 12}, true, true},
        {"XInput user 4", {Key::XInput, 4, 12}, false, false},
        {"XInput without a device", {Key::XInput, Key::NoDevice, 12}, false, false},
        {"unknown device", {7, 0, 0x41}, false, false},
    };
    for (const Case& c : cases)
    {
        const KeyTransition t = KeyTransitionOf(c.key, keyboard, gamepads, xinput);
        EXPECT_EQ(t.previous, c.previous) << c.what;
        EXPECT_EQ(t.now, c.now) << c.what;
    }
}

TEST(KeyTest, WithoutAnEngineNoKeyIsDown)
{
    EXPECT_FALSE(KeyA.isHeld() || KeyA.wentDown() || KeyA.wentUp());
}

} // namespace
