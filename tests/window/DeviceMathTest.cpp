/*
 * Checks the pure arithmetic that turns raw controller readings into directions and axis values,
 * without a device or an engine. Hat angles become four direction flags, and joystick and thumb
 * readings are scaled to -1..1. Dead zones then cut off the rest area and stretch what is left,
 * for one axis or for a stick as a whole. The tables hold the boundaries of each rule, such as
 * empty ranges, full deflection and zones that can't be divided by.
 */
#include "engine/window/DeadZone.hpp"
#include "engine/window/Gamepads.hpp"
#include "engine/window/XInputControllers.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace sorv;

namespace {

TEST(DeviceMathTest, HatValuesSetTheirDirections)
{
    struct Case
    {
        uint32 pov;
        // The angles are hundredths of a degree, clockwise from up. A diagonal sets both
        // neighbours, so 4500 is up and right; 36000 is up again, and 0xFFFF sets none.
        std::array<bool, 4> upRightDownLeft;
    };
    const Case cases[] = {
        {0, {true, false, false, false}},     {4500, {true, true, false, false}},
        {9000, {false, true, false, false}},  {13500, {false, true, true, false}},
        {18000, {false, false, true, false}}, {22500, {false, false, true, true}},
        {27000, {false, false, false, true}}, {31500, {true, false, false, true}},
        {36000, {true, false, false, false}}, {0xFFFF, {false, false, false, false}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(PovDirections(c.pov), c.upRightDownLeft) << c.pov;
    }
}

TEST(DeviceMathTest, AxesScaleOverTheirRange)
{
    EXPECT_DOUBLE_EQ(JoystickAxis(0, {0, 65535}), -1.0);
    EXPECT_DOUBLE_EQ(JoystickAxis(65535, {0, 65535}), 1.0);
    EXPECT_DOUBLE_EQ(JoystickAxis(150, {100, 200}), 0.0);
    EXPECT_DOUBLE_EQ(JoystickAxis(12345, {500, 500}), 0.0) << "an empty range reads 0";
    // Thumbs read half a step off centre at rest.
    EXPECT_DOUBLE_EQ(ThumbAxis(0), 1.0 / 65535.0);
    // The range has 65535 steps from end to end, so 0 lands at 2 * 32768 / 65535 - 1 = 1 / 65535,
    // while both ends are hit exactly.
    EXPECT_DOUBLE_EQ(ThumbAxis(-32768), -1.0);
    EXPECT_DOUBLE_EQ(ThumbAxis(32767), 1.0);
}

TEST(DeviceMathTest, TheScalarDeadZoneRemovesItsSizeAndRescales)
{
    const DeadZone zone{0.2, 1.0, 1};
    struct Case
    {
        double in;
        double out;
    };
    // The size is taken off the magnitude and the rest is rescaled: (0.6 - 0.2) / (1.0 - 0.2) =
    // 0.5. The sign is kept, a value right on the edge of the zone gives 0, and 3.0 is held at 1.
    for (const Case& c : {Case{0.1, 0.0}, Case{-0.2, 0.0}, Case{0.6, 0.5}, Case{-0.6, -0.5}, Case{1.0, 1.0},
                          Case{3.0, 1.0}, Case{-3.0, -1.0}})
    {
        EXPECT_DOUBLE_EQ(ApplyScalarDeadZone(c.in, zone), c.out) << c.in;
    }
}

TEST(DeviceMathTest, ZonesThatWouldDivideByZeroOrFlipTheSignAreNotUsable)
{
    struct Case
    {
        DeadZone zone;
        bool usable;
    };
    // The divisor is the maximum minus the size, so equal values would divide by zero and a size
    // above the maximum would flip the sign. Negative, NaN and infinite values are refused as
    // well.
    for (const Case& c :
         {Case{{0.0, 1.0, 0}, true}, Case{{0.2, 1.0, 1}, true}, Case{{0.5, 0.5, 1}, false}, Case{{0.6, 0.5, 1}, false},
          Case{{-0.1, 1.0, 1}, false}, Case{{NAN, 1.0, 1}, false}, Case{{0.1, INFINITY, 1}, false}})
    {
        EXPECT_EQ(IsUsableDeadZone(c.zone), c.usable) << c.zone.size << " " << c.zone.maxValue;
    }
}

TEST(DeviceMathTest, StickDeadZonesByType)
{
    const StickPosition stick{0.5, 0.1};
    const StickPosition none = ApplyStickDeadZone(stick, {0.2, 1.0, 0});
    EXPECT_DOUBLE_EQ(none.x, 0.5);
    EXPECT_DOUBLE_EQ(none.y, 0.1);

    const StickPosition axes = ApplyStickDeadZone(stick, {0.2, 1.0, 1});
    // Type 1 treats each axis alone: x gives (0.5 - 0.2) / 0.8 = 0.375, and y = 0.1 lies inside
    // the zone.
    EXPECT_DOUBLE_EQ(axes.x, 0.3 / 0.8);
    EXPECT_DOUBLE_EQ(axes.y, 0.0);

    // Radial: the zone applies to the squared length, here 0.2 of it.
    const StickPosition inside = ApplyStickDeadZone({0.44, 0.0}, {0.2, 1.0, 2});
    // 0.44 is above 0.2, but its square 0.1936 is not, so the stick still counts as resting.
    EXPECT_DOUBLE_EQ(inside.x, 0.0);
    const StickPosition outside = ApplyStickDeadZone({0.9, 0.0}, {0.2, 1.0, 2});
    // The squared length 0.81 rescales to 0.61 / 0.8 = 0.7625. Dividing by 0.81 makes that a
    // factor for the position, which gives about 0.848 after the 1.001.
    EXPECT_NEAR(outside.x, 0.9 * ((0.81 - 0.2) / 0.8) / 0.81 * 1.001, 1e-12);
    const StickPosition full = ApplyStickDeadZone({1.0, 0.0}, {0.2, 1.0, 2});
    EXPECT_DOUBLE_EQ(full.x, 1.0) << "1.001 clamped";
}

} // namespace
