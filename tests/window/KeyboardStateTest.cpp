/*
 * Checks StepKeyboard, which takes one frame's table of keys that are down and moves the
 * KeyboardState on by one frame. A null table stands for a window without focus and makes the keys
 * read as up. The tests pass the clock in as a plain number, so press lengths are exact.
 */
#include "engine/window/KeyboardState.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace sorv;

namespace {

constexpr uint8 KeyA = 0x41;

// Builds a table with 0x80 in the entries of the given keys and 0 elsewhere.
std::array<uint8, 256> TableWith(std::initializer_list<uint8> down)
{
    std::array<uint8, 256> table{};
    for (const uint8 key : down)
    {
        table[key] = 0x80;
    }
    return table;
}

// The fields from keyDown to nowMs are the input of one step; those after them are what the state
// must read once it is done.
struct Frame
{
    const char* what;
    bool keyDown; // on the keyboard, whether or not the window has focus
    bool focused;
    int32 nowMs;
    bool wentDown;
    bool held;
    bool wentUp;
    int32 pressedMs;
};

TEST(KeyboardStateTest, AKeyGoesDownIsHeldAndGoesUpWithItsPressTimed)
{
    // The steps share one state, so their order matters. The press length is renewed only while
    // the key is down: the release at 1060 keeps the 50 measured at 1050, and the focus loss at
    // 2100 keeps the 0 from the press at 2000.
    const Frame frames[] = {
        {"press", true, true, 1000, true, true, false, 0},
        {"held", true, true, 1016, false, true, false, 16},
        {"still held", true, true, 1050, false, true, false, 50},
        {"release keeps the length", false, true, 1060, false, false, true, 50},
        {"up", false, true, 1070, false, false, false, 50},
        {"press again", true, true, 2000, true, true, false, 0},
        // Focus leaves while the key is held: it goes up in this frame.
        {"focus lost while held", true, false, 2100, false, false, true, 0},
        {"unfocused", true, false, 2200, false, false, false, 0},
        // Still held when focus returns: a new press with a new stopwatch.
        {"focus back", true, true, 3000, true, true, false, 0},
        {"timed from the new press", true, true, 3040, false, true, false, 40},
    };
    KeyboardState keyboard;
    for (const Frame& f : frames)
    {
        const auto table = TableWith(f.keyDown ? std::initializer_list<uint8>{KeyA} : std::initializer_list<uint8>{});
        StepKeyboard(keyboard, f.focused ? &table : nullptr, f.nowMs);
        const bool before = keyboard.previous[KeyA] != 0;
        const bool now = keyboard.now[KeyA] != 0;
        EXPECT_EQ(!before && now, f.wentDown) << f.what;
        EXPECT_EQ(now, f.held) << f.what;
        EXPECT_EQ(before && !now, f.wentUp) << f.what;
        EXPECT_EQ(keyboard.pressedMs[KeyA], f.pressedMs) << f.what;
    }
}

TEST(KeyboardStateTest, TheMillisecondClockMayWrap)
{
    KeyboardState keyboard;
    const auto table = TableWith({KeyA});
    StepKeyboard(keyboard, &table, INT32_MAX - 5);
    // From INT32_MAX - 5 it takes 5 ms to reach the maximum, 1 to wrap to INT32_MIN and 4 more to
    // get here, 10 in all. A plain signed subtraction would overflow.
    StepKeyboard(keyboard, &table, INT32_MIN + 4);
    EXPECT_EQ(keyboard.pressedMs[KeyA], 10);
}

TEST(KeyboardStateTest, OnlyTheKeyTableCountsForAnyKey)
{
    KeyboardState keyboard;
    const auto buttonOnly = TableWith({0x01});
    StepKeyboard(keyboard, &buttonOnly, 0);
    EXPECT_TRUE(keyboard.now[0x01]);
    EXPECT_FALSE(keyboard.anyClicked || keyboard.anyPressed || keyboard.anyReleased);
    EXPECT_TRUE(keyboard.activeKeys.empty());

    const auto keys = TableWith({0x5A, 0x10});
    StepKeyboard(keyboard, &keys, 10);
    EXPECT_TRUE(keyboard.anyClicked && keyboard.anyPressed);
    // Button 0x01 went up in this step, yet a mouse button's release does not count as a key's.
    EXPECT_FALSE(keyboard.anyReleased);
    EXPECT_EQ(keyboard.activeKeys, (Array<uint8>{0x10, 0x5A})) << "in table order";

    const auto released = TableWith({0x10});
    StepKeyboard(keyboard, &released, 20);
    EXPECT_FALSE(keyboard.anyClicked);
    // 0x10 is still down, which sets anyPressed, while 0x5A has just gone up, which sets
    // anyReleased.
    EXPECT_TRUE(keyboard.anyPressed && keyboard.anyReleased);
    EXPECT_EQ(keyboard.activeKeys, (Array<uint8>{0x10, 0x5A})) << "down in this or the previous frame";
}

TEST(KeyboardStateTest, TheKeyTableHoldsPrintButNotPrintScreenAndNoMouseButton)
{
    const auto table = KeyTable();
    EXPECT_EQ(table.size(), 109u);
    const auto has = [&](uint8 code) { return std::find(table.begin(), table.end(), code) != table.end(); };
    EXPECT_TRUE(has(0x2A));
    EXPECT_FALSE(has(0x2C));
    for (const uint8 button : {0x01, 0x02, 0x04, 0x05, 0x06})
    {
        EXPECT_FALSE(has(button)) << int(button);
    }
    EXPECT_TRUE(has(0xA0) && has(0xA5) && has(0xB3) && has(0xE2));
}

} // namespace
