/*
 * Loads the sounds that the program provides under numbered paths and checks what callers rely on.
 * Three are short hits that must be told apart by pitch and must not clip; the fourth is a long
 * silence. For the silence, the length read from the headers must also agree with the decoded one.
 */
#include "engine/audio/OggVorbisCodec.hpp"
#include "engine/audio/Wave.hpp"
#include "engine/core/BinaryReader.hpp"
#include "tests/audio/support/EncodedFixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace sorv {
namespace {

TEST(BuiltinSounds, HitsAreShortDistinctAndBelowFullScale)
{
    std::vector<double> frequencies;
    for (const char16_t* path : {u"/3000", u"/3001", u"/3002"})
    {
        const Wave hit = Wave::Load(path);
        SCOPED_TRACE(String(path).narrow());
        ASSERT_FALSE(hit.isEmpty());
        EXPECT_EQ(hit.samplingRate, 44100u);
        // Less than 0.3 seconds, which is 13230 frames.
        EXPECT_LT(hit.size(), 0.3 * 44100);
        int peak = 0;
        for (const WaveSample& frame : hit.samples)
        {
            // std::abs works on int here, so a sample of -32768 gives 32768 without overflow and
            // fails the upper limit below.
            peak = std::max({peak, std::abs(frame.left), std::abs(frame.right)});
        }
        EXPECT_GT(peak, 3000);
        EXPECT_LT(peak, 32767);
        // The analysis window of 8192 frames, from the hit's start.
        Wave padded = hit;
        padded.resize(8192);
        frequencies.push_back(test::DominantFrequency(padded));
    }
    // Once sorted, the two neighbouring gaps are enough: if both exceed 200 Hz, the lowest and the
    // highest are more than 400 Hz apart.
    std::sort(frequencies.begin(), frequencies.end());
    EXPECT_GT(frequencies[1] - frequencies[0], 200.0);
    EXPECT_GT(frequencies[2] - frequencies[1], 200.0);
}

TEST(BuiltinSounds, FallbackSongIsLongSilence)
{
    const Wave none = Wave::Load(u"/3003");
    EXPECT_EQ(none.samplingRate, 4000u);
    // At least 35 minutes, or 8,400,000 frames at 4000 Hz.
    EXPECT_GE(none.size(), 35u * 60 * 4000);
    EXPECT_TRUE(std::all_of(none.samples.begin(), none.samples.end(), [](WaveSample s) { return s == WaveSample{}; }));
    // The editor plays it as a silence of the length its headers give.
    BinaryReader reader(u"/3003");
    const Optional<VorbisLength> length = ReadOggVorbisLength(reader);
    ASSERT_TRUE(length.hasValue());
    EXPECT_EQ(length.value().frames, none.size());
    EXPECT_EQ(length.value().samplingRate, none.samplingRate);
}

} // namespace
} // namespace sorv
