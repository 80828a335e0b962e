/*
 * Tables of inputs and expected results pin down the arithmetic of colours, rectangles, points and
 * vectors. The colour tests follow values from doubles to bytes and through a power curve, and the
 * rectangle tests settle which edges belong to the area. NaN, infinities and the largest int32 are
 * included because a plain conversion or sum would go wrong there. The tests share no state and
 * can run in any order.
 */
#include "engine/core/Color.hpp"
#include "engine/core/Point.hpp"
#include "engine/core/Rect.hpp"
#include "engine/core/Vec2.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace sorv;

TEST(Color, FromColorFRoundsHalfUpAndClamps)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Channels are scaled by 255 and rounded: 0.5 gives 127.5 and so 128, 0.0019 gives 0.48 and so
    // 0, 0.002 gives 0.51 and so 1. NaN becomes 0, and values out of range go to the nearer end.
    const struct
    {
        ColorF from;
        Color expected;
    } cases[] = {
        {{0.5, 1.0, 0.0, 1.2}, {128, 255, 0, 255}},
        {{-0.3, 0.999, 0.0019, 0.002}, {0, 255, 0, 1}},
        {{0.6 / 255.0, 0.4 / 255.0, 254.4 / 255.0, 254.6 / 255.0}, {1, 0, 254, 255}},
        {{nan, -nan, inf, -inf}, {0, 0, 255, 0}},
        {{1e300, -1e300, 0.25, 0.75}, {255, 0, 64, 191}},
    };
    // At compile time a NaN that reached the integer conversion would be an
    // error, not whatever value the processor happens to give.
    static_assert(Color(ColorF(nan, -nan, nan, nan)) == Color(0, 0, 0, 0));
    for (const auto& c : cases)
    {
        const Color got(c.from);
        EXPECT_EQ(got, c.expected) << c.from.r << ' ' << c.from.g << ' ' << c.from.b << ' ' << c.from.a << " gave "
                                   << int(got.r) << ' ' << int(got.g) << ' ' << int(got.b) << ' ' << int(got.a);
    }
}

TEST(Color, LinearisingRaisesTheColourChannelsToThePower22)
{
    const struct
    {
        ColorF from;
        ColorF expected;
    } cases[] = {
        {{0.5, 0.5, 0.5, 0.5}, {0.217638, 0.217638, 0.217638, 0.5}},
        {{0.1, 0.1, 0.1, 1.0}, {0.00630957, 0.00630957, 0.00630957, 1.0}},
        {{0.0, 1.0, 0.25, 0.0}, {0.0, 1.0, 0.0473661, 0.0}},
    };
    for (const auto& c : cases)
    {
        const ColorF got = c.from.linearised();
        // The expected values are rounded decimals, hence the tolerance.
        EXPECT_NEAR(got.r, c.expected.r, 1e-5);
        EXPECT_NEAR(got.g, c.expected.g, 1e-5);
        EXPECT_NEAR(got.b, c.expected.b, 1e-5);
        // Alpha is coverage, not light: it stays as it was.
        EXPECT_EQ(got.a, c.from.a);
    }
}

TEST(Rect, ContainmentIsHalfOpen)
{
    // The last two arguments are sizes, so the area runs from 10 up to but not including 30 on
    // both axes.
    const RectF r(10, 10, 20, 20);
    const struct
    {
        Vec2 p;
        bool inside;
    } points[] = {
        {{10, 10}, true},
        {{29.999, 29.999}, true},
        {{30, 10}, false},
        {{10, 30}, false},
        {{9.999, 15}, false},
        {{15, 9.999}, false},
        {{std::numeric_limits<double>::quiet_NaN(), 15}, false},
    };
    for (const auto& c : points)
    {
        EXPECT_EQ(r.contains(c.p), c.inside) << c.p.x << ',' << c.p.y;
    }
    // A zero or negative size holds no point; a width of -5 is not turned round into the span from
    // -5 to 0.
    EXPECT_FALSE(RectF(0, 0, 0, 5).contains(Vec2(0, 0)));
    EXPECT_FALSE(RectF(0, 0, -5, 5).contains(Vec2(-1, 1)));

    const Rect ri(0, 0, 4, 3);
    EXPECT_TRUE(ri.contains(Point(0, 0)));
    EXPECT_TRUE(ri.contains(Point(3, 2)));
    EXPECT_FALSE(ri.contains(Point(4, 0)));
    EXPECT_FALSE(ri.contains(Point(0, 3)));
    EXPECT_FALSE(ri.contains(Point(-1, 0)));
    EXPECT_FALSE(Rect(0, 0, 0, 5).contains(Point(0, 0)));
    EXPECT_FALSE(Rect(0, 0, 0, 5).contains(Point(0, 2)));
    EXPECT_FALSE(Rect(5, 5, -3, 2).contains(Point(3, 5)));

    EXPECT_TRUE(Point(3, 2).intersects(ri));
    EXPECT_FALSE(Point(4, 2).intersects(ri));
}

TEST(Rect, FarEdgeNearTheEndOfTheIntegerRangeDoesNotWrap)
{
    constexpr int32 top = std::numeric_limits<int32>::max();
    // The far edge, top + 90, does not fit in int32. If it wrapped to a negative number, both
    // points would be found outside.
    const Rect r(top - 10, 0, 100, 1);
    EXPECT_TRUE(r.contains(Point(top, 0)));
    EXPECT_TRUE(r.contains(Point(top - 10, 0)));
}

TEST(Vec2, OffsetBy)
{
    // These values are exact in binary, so plain equality is enough.
    EXPECT_EQ(Vec2(1.5, -2).offsetBy(0.5, 4), Vec2(2, 2));
}
