/*
 * Checks that converting counter ticks to time units is exact and rounds down even where the plain
 * product would pass 64 bits, and that the two clock readings agree.
 */
#include "engine/core/Time.hpp"

#include <gtest/gtest.h>

using namespace sorv;

TEST(Time, CounterConversionIsExactWithoutOverflow)
{
    const struct
    {
        // Fractions are cut off: 7 ticks at 3 Hz are 2333333333 nanoseconds.
        uint64 counter, frequency, units, expected;
    } cases[] = {
        // 2^62 ticks at 10 MHz: counter * 10^6 alone would need 82 bits.
        {uint64(1) << 62, 10'000'000, 1'000'000, 461168601842738790},
        {~uint64(0), 1'000'000'000, 1'000'000, 18446744073709551},
        {12345, 3, 1'000'000, 4115000000},
        {7, 3, 1'000'000'000, 2333333333},
        {2'999'999'999, 1'000'000'000, 1'000'000, 2'999'999},
        {0, 3'579'545, 1'000'000, 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Time::CounterToUnits(c.counter, c.frequency, c.units), c.expected)
            << c.counter << " at " << c.frequency;
    }
}

TEST(Time, BothClocksReadTheSameCounter)
{
    const uint64 before = Time::Microseconds();
    const uint64 nanoseconds = Time::Nanoseconds();
    const uint64 after = Time::Microseconds();
    // Equality is allowed because all three reads may fall within one microsecond.
    EXPECT_LE(before, nanoseconds / 1000);
    EXPECT_LE(nanoseconds / 1000, after);
}
