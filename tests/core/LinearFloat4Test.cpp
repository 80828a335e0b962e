#include "engine/core/LinearFloat4.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sorv {
namespace {

// The table's steps and the straight lines between them against the exact
// power, over every channel value an 8-bit colour gives and the points
// halfway between the table's steps, where a straight line strays most.
TEST(LinearFloat4, StaysWithinFourTenMillionthsOfThePowerOverZeroToOne)
{
    double worst = 0.0;
    const auto check = [&](double c)
    {
        const Float4 got = LinearFloat4(ColorF(c, c, c, 0.25));
        const double exact = std::pow(c, 2.2);
        worst = std::max(worst, std::abs(got.x - exact));
        ASSERT_EQ(got.x, got.y);
        ASSERT_EQ(got.x, got.z);
        ASSERT_EQ(got.w, 0.25f);
    };
    for (int i = 0; i <= 255; ++i)
    {
        check(i / 255.0);
    }
    for (int i = 0; i < linear_color::Steps; ++i)
    {
        check((i + 0.5) / linear_color::Steps);
        check((i + 0.999) / linear_color::Steps);
    }
    EXPECT_LT(worst, 4e-7);
}

TEST(LinearFloat4, EndsAndValuesOutsideZeroToOneTakeThePower)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        double channel;
        float expected;
    } cases[] = {
        {0.0, 0.0f},
        {-0.0, 0.0f},
        {1.0, 1.0f},
        {0.5, 0.21763764f},
        {2.0, static_cast<float>(std::pow(2.0, 2.2))},
        {1.0000001, static_cast<float>(std::pow(1.0000001, 2.2))},
    };
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(LinearFloat4(ColorF(c.channel, 0, 0, 1)).x, c.expected) << c.channel;
    }
    // A negative channel has no real power, as the exact conversion says.
    EXPECT_TRUE(std::isnan(LinearFloat4(ColorF(-0.5, 0, 0, 1)).x));
    EXPECT_TRUE(std::isnan(LinearFloat4(ColorF(nan, 0, 0, 1)).x));
}

} // namespace
} // namespace sorv
