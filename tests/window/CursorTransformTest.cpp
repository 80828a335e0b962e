/*
 * Checks how a mouse position in client coordinates is carried back through the inverse of the
 * current drawing transform. Each test builds a MouseState from raw positions, applies a matrix
 * with ApplyCursorTransform and reads the mapped positions, both as fractions and as integers. The
 * matrices come straight from the test or from a TransformStack, whose push, pop and set return
 * the transform now in force. The later tests cover the numeric edges: matrices without a usable
 * inverse, products that overflow and results too large for an integer.
 */
#include "engine/window/CursorTransform.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace sorv;

namespace {

Mat3x2 Scale(float sx, float sy)
{
    return {sx, 0.0f, 0.0f, sy, 0.0f, 0.0f};
}
Mat3x2 Translation(float x, float y)
{
    return Mat3x2::Identity().translated(x, y);
}

// MapCursorPositions has to run after the raw positions are stored, because it derives the mapped
// ones from them. Without it a test would start from mapped positions that don't belong to its raw
// ones.
MouseState MouseAt(Point raw, Point previous = {}, Point mid = {})
{
    MouseState mouse;
    mouse.rawClientPos = raw;
    mouse.previousRawClientPos = previous;
    mouse.midRawClientPos = mid;
    MapCursorPositions(mouse);
    return mouse;
}

TEST(CursorTransformTest, TheStackCombinesInPushOrderAndPopRebuildsIt)
{
    TransformStack stack;
    // Scale first, then move: (10, 10) -> (20, 20) -> (120, 20).
    stack.push(Scale(2, 2));
    const Mat3x2 combined = stack.push(Translation(100, 0));
    MouseState mouse = MouseAt({120, 20});
    ApplyCursorTransform(mouse, combined);
    // The inverse undoes the last step first: (120 - 100) / 2 = 10 and 20 / 2 = 10.
    EXPECT_EQ(mouse.pos, (Point{10, 10}));

    ApplyCursorTransform(mouse, stack.pop());
    EXPECT_EQ(mouse.pos, (Point{60, 10})) << "only the scale is left";
    ApplyCursorTransform(mouse, stack.pop());
    EXPECT_EQ(mouse.pos, (Point{120, 20}));
    EXPECT_EQ(stack.pop(), Mat3x2::Identity()) << "popping an empty stack keeps the identity";

    stack.push(Scale(4, 4));
    // The matrix given to set replaces the pushed scale of 4 and becomes the new base, so the pop
    // that follows finds nothing to remove and returns it again.
    EXPECT_EQ(stack.set(Translation(5, 5)), Translation(5, 5));
    EXPECT_EQ(stack.pop(), Translation(5, 5)) << "set empties the stack";
}

TEST(CursorTransformTest, EveryPositionIsMappedAndTruncatedTowardZero)
{
    MouseState mouse = MouseAt({10, -10}, {3, 3}, {-3, 5});
    ApplyCursorTransform(mouse, Scale(4, 4));
    EXPECT_DOUBLE_EQ(mouse.posF.x, 2.5);
    EXPECT_DOUBLE_EQ(mouse.posF.y, -2.5);
    // Truncation differs from rounding down on negative values: -10 / 4 = -2.5 becomes -2, not -3.
    // In the same way -3 / 4 = -0.75 becomes 0 for the middle position below.
    EXPECT_EQ(mouse.pos, (Point{2, -2}));
    EXPECT_EQ(mouse.previousPos, (Point{0, 0}));
    EXPECT_EQ(mouse.midPos, (Point{0, 1}));
}

TEST(CursorTransformTest, ATransformEqualBitForBitChangesNothing)
{
    MouseState mouse = MouseAt({8, 8});
    ApplyCursorTransform(mouse, Scale(2, 2));
    // The raw position is changed behind the mapping's back, so a recomputation would show as 50
    // instead of the old 8 / 2 = 4.
    mouse.rawClientPos = {100, 100};
    ApplyCursorTransform(mouse, Scale(2, 2));
    EXPECT_EQ(mouse.pos, (Point{4, 4})) << "nothing was recomputed";
    // -0 equals 0 but is another transform bit for bit.
    ApplyCursorTransform(mouse, {2.0f, -0.0f, 0.0f, 2.0f, 0.0f, 0.0f});
    EXPECT_EQ(mouse.pos, (Point{50, 50}));
}

TEST(CursorTransformTest, TransformsThatCannotBeInvertedNeverGiveNaN)
{
    const Mat3x2 cases[] = {
        Scale(0, 0),
        {1.0f, 2.0f, 2.0f, 4.0f, 0.0f, 0.0f}, // rows in line: determinant 0
        Scale(1e-30f, 1e-30f),                // the determinant underflows
        {NAN, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
        // Invertible, but its products overflow in opposite directions.
        {1e-37f, 0.0f, 1e30f, 1e30f, 0.0f, 0.0f},
    };
    for (const Mat3x2& m : cases)
    {
        // With the last matrix the determinant is 1e-7, so x is the sum of 640 * 1e37 and 640 *
        // -1e37. Both exceed the float range, and infinity minus infinity would be NaN.
        MouseState mouse = MouseAt({640, 640}, {-640, 480});
        ApplyCursorTransform(mouse, m);
        EXPECT_FALSE(std::isnan(mouse.posF.x) || std::isnan(mouse.posF.y));
        EXPECT_FALSE(std::isnan(mouse.previousPosF.x) || std::isnan(mouse.previousPosF.y));
    }
    MouseState collapsed = MouseAt({640, 480});
    ApplyCursorTransform(collapsed, Scale(0, 0));
    EXPECT_EQ(collapsed.pos, (Point{640, 480})) << "a collapsed transform leaves client positions";
}

TEST(CursorTransformTest, PositionsBeyondTheIntegerRangeSaturate)
{
    MouseState mouse = MouseAt({1000, -1000});
    ApplyCursorTransform(mouse, Scale(1e-9f, 1e-9f));
    // 1000 / 1e-9 is about 1e12, far beyond 32 bits, and converting such a value directly to an
    // integer is undefined in C++.
    EXPECT_EQ(mouse.pos, (Point{INT32_MAX, INT32_MIN}));
}

} // namespace
