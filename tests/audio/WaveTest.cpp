/*
 * Pins down how Wave handles sampling rates, frame counts and sample conversion, with waves built
 * in memory. The constructors and setSamplingRate share one rate range, 4000 to 192000, and a
 * duration in seconds is turned into frames at the rate after clamping. Generator values become
 * 16-bit stereo samples, and convertToMonoFloat reuses that storage for floats.
 */
#include "engine/audio/Wave.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace sorv {
namespace {

TEST(Wave, RatesAreClampedEverywhere)
{
    struct Case
    {
        uint32 asked;
        uint32 stored;
    };
    for (const Case c : {Case{2000, 4000}, Case{4000, 4000}, Case{44100, 44100}, Case{192000, 192000},
                         Case{500000, 192000}, Case{0, 4000}})
    {
        EXPECT_EQ(Wave(1000, c.asked).samplingRate, c.stored) << c.asked;
        Wave wave;
        EXPECT_EQ(wave.setSamplingRate(c.asked), c.stored);
        EXPECT_EQ(wave.samplingRate, c.stored);
    }
    EXPECT_EQ(Wave(1000, 500000).size(), 1000u);
}

TEST(Wave, GeneratorDurationAtTheClampedRate)
{
    const Wave at44100(
        0.5, [](double) { return 0.0; }, 44100);
    EXPECT_EQ(at44100.size(), 22050u);

    std::vector<double> times;
    // The rate of 1000 becomes 4000 before the length is worked out: 0.5 s gives 2000 frames, not
    // 500, and t steps by 1/4000.
    const Wave at1000(
        0.5,
        [&](double t)
        {
            times.push_back(t);
            return 0.0;
        },
        1000);
    EXPECT_EQ(at1000.size(), 2000u);
    EXPECT_EQ(at1000.samplingRate, 4000u);
    ASSERT_EQ(times.size(), 2000u);
    EXPECT_DOUBLE_EQ(times[1], 1.0 / 4000);
    EXPECT_DOUBLE_EQ(times[1999], 1999.0 / 4000);
}

TEST(Wave, GeneratorValuesAreTruncatedAndSaturated)
{
    struct Case
    {
        double value;
        int16 sample;
    };
    // Values are scaled by 32767, cut toward zero and clamped: 0.5 gives 16383.5 and so 16383,
    // -2.0 gives -65534 and so -32768. NaN becomes 0.
    for (const Case c : {Case{1.0, 32767}, Case{-1.0, -32767}, Case{0.5, 16383}, Case{-0.00001, 0}, Case{2.0, 32767},
                         Case{-2.0, -32768}, Case{std::nan(""), 0}, Case{1e300, 32767}})
    {
        const Wave wave(
            3u, [&](double) { return c.value; }, 44100);
        ASSERT_EQ(wave.size(), 3u);
        EXPECT_EQ(wave.samples[2], (WaveSample{c.sample, c.sample})) << c.value;
    }
}

TEST(Wave, UnusableDurationsGiveAnEmptyWave)
{
    const auto silence = [](double) { return 0.0; };
    // 1e12 s at 44100 Hz would be 4.41e16 frames, far past a 32-bit count.
    for (const double seconds : {std::nan(""), -1.0, 1e12, std::numeric_limits<double>::infinity()})
    {
        EXPECT_TRUE(Wave(seconds, silence, 44100).isEmpty()) << seconds;
    }
}

TEST(Wave, EmptyGeneratorThrows)
{
    EXPECT_THROW(Wave(10u, std::function<double(double)>(), 44100), std::bad_function_call);
}

TEST(Wave, ClearKeepsStorageAndResetsRate)
{
    Wave wave(100, 8000);
    wave.clear();
    EXPECT_TRUE(wave.isEmpty());
    EXPECT_GE(wave.samples.capacity(), 100u);
    EXPECT_EQ(wave.samplingRate, 44100u);
}

TEST(Wave, MonoFloatIsTheScaledMean)
{
    Wave wave(3);
    // The pairs average to 16384, -32768 and 0; divided by 32768 they give the expected floats
    // exactly.
    wave.samples = {{16384, 16384}, {-32768, -32768}, {1000, -1000}};
    wave.convertToMonoFloat();
    const float expected[] = {0.5f, -1.0f, 0.0f};
    for (int i = 0; i < 3; ++i)
    {
        float value;
        // The float fills the four bytes of the two 16-bit channels, so its bits are copied out.
        std::memcpy(&value, &wave.samples[i], sizeof(value));
        EXPECT_EQ(value, expected[i]);
    }
}

} // namespace
} // namespace sorv
