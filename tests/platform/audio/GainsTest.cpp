/*
 * Plays known signals through source and mastering voices into a sink the test renders by hand,
 * and compares the output with gains worked out beforehand. Settings are made on the voice first,
 * then a buffer is submitted, the voice started and the sink rendered. Volumes and matrices are
 * checked for exact values, the low-pass filter by the ratio of output peak to source peak. Calls
 * with wrong counts or values have to return false.
 */
#include "tests/platform/audio/MixerFixture.hpp"

#include <array>
#include <functional>

namespace sorv::platform::audio::testing {
namespace {

using Gains = MixerFixture;

// One constant stereo frame (0.25 left, 0.5 right), played with settings,
// gives one constant output frame.
TEST_F(Gains, VolumesMatrixAndMasterWeighTheVoiceBeforeTheClamp)
{
    struct Case
    {
        const char* name;
        std::function<void(SourceVoice&, MasteringVoice&)> set;
        float left;
        float right;
    };
    // With s the source and d the output side, swap gives left = 0 × 0.25 + 1 × 0.5 = 0.5 and
    // right = 0.25; mixDown gives left = 0.125 + 0.25 = 0.375 and right = 0.
    const std::array<float, 4> swap{0.0f, 1.0f, 1.0f, 0.0f}; // [s + d × 2]
    const std::array<float, 4> mixDown{0.5f, 0.5f, 0.0f, 0.0f};
    const std::array cases{
        Case{"as made", [](SourceVoice&, MasteringVoice&) {}, 0.25f, 0.5f},
        Case{"volume", [](SourceVoice& v, MasteringVoice&) { v.setVolume(0.5f); }, 0.125f, 0.25f},
        Case{"channel volumes",
             [](SourceVoice& v, MasteringVoice&) {
                 EXPECT_TRUE(v.setChannelVolumes(std::array{1.0f, 0.0f}));
             },
             0.25f, 0.0f},
        Case{"matrix swaps the sides",
             [&](SourceVoice& v, MasteringVoice&) { EXPECT_TRUE(v.setOutputMatrix(2, 2, swap)); }, 0.5f, 0.25f},
        Case{"matrix mixes down to the left",
             [&](SourceVoice& v, MasteringVoice&) { EXPECT_TRUE(v.setOutputMatrix(2, 2, mixDown)); }, 0.375f, 0.0f},
        Case{"master volume", [](SourceVoice&, MasteringVoice& m) { m.setVolume(0.5f); }, 0.125f, 0.25f},
        Case{"clamped after the master volume",
             [](SourceVoice& v, MasteringVoice& m)
             {
                 // Left is 0.25 × 8 × 0.375 = 0.75 and right 0.5 × 8 × 0.375 = 1.5, cut to 1. A
                 // clamp before the master volume would give 0.375 on both sides.
                 v.setVolume(8.0f);
                 m.setVolume(0.375f);
             },
             0.75f, 1.0f},
        Case{"wrong counts change nothing",
             [&](SourceVoice& v, MasteringVoice&)
             {
                 // The voice and the output both have two channels, so one volume, one source
                 // column or one output row does not fit, and the gains stay as they were.
                 EXPECT_FALSE(v.setChannelVolumes(std::array{0.0f}));
                 EXPECT_FALSE(v.setOutputMatrix(1, 2, swap));
                 EXPECT_FALSE(v.setOutputMatrix(2, 1, swap));
             },
             0.25f, 0.5f},
    };
    // As 16-bit samples, 8192 / 32768 is 0.25 and 16384 / 32768 is 0.5.
    std::vector<std::int16_t> frames(960 * 2);
    for (std::size_t i = 0; i < frames.size(); i += 2)
    {
        frames[i] = 8192;
        frames[i + 1] = 16384;
    }
    for (const Case& c : cases)
    {
        // The old mastering voice has to go before the new one is made, since the engine refuses a
        // second; assigning alone would create first and release afterwards. A new one also starts
        // without the last case's volume.
        master.reset();
        master = engine->createMasteringVoice(sink);
        auto voice = stereo16();
        c.set(*voice, *master);
        ASSERT_TRUE(voice->submitBuffer(BufferOf(frames)));
        voice->start();
        const auto out = sink->render(480);
        EXPECT_EQ(out[2 * 100], c.left) << c.name;
        EXPECT_EQ(out[2 * 100 + 1], c.right) << c.name;
    }
}

TEST_F(Gains, AMonoVoiceTakesNoChannelVolumesButAMatrixOfOneColumn)
{
    const std::vector<float> frames(480, 0.5f);
    auto voice = monoFloat();
    EXPECT_FALSE(voice->setChannelVolumes(std::array{1.0f, 0.0f}));
    EXPECT_TRUE(voice->setChannelVolumes(std::array{0.5f}));
    // Left is 0.5 × 0.5 × 1 = 0.25 and right 0.5 × 0.5 × 0.25 = 0.0625, read below as the two
    // samples of frame 10.
    EXPECT_TRUE(voice->setOutputMatrix(1, 2, std::array{1.0f, 0.25f}));
    ASSERT_TRUE(voice->submitBuffer(BufferOf(frames)));
    voice->start();
    const auto out = sink->render(480);
    EXPECT_EQ(out[20], 0.25f);
    EXPECT_EQ(out[21], 0.0625f);
}

TEST_F(Gains, TheLowPassFilterDampsHighTonesAndKeepsLowOnes)
{
    struct Case
    {
        double hertz;
        float frequency; // the filter's 2·sin(π·fc/fs)
        float minGain;   // output peak over source peak
        float maxGain;
    };
    // 2·sin(π/12) puts the cut-off at 4 kHz of 48 kHz.
    const float at4k = 2.0f * std::sin(std::numbers::pi_v<float> / 12.0f);
    // In the last case both bounds are 1: a frequency of 1 must leave even 16 kHz at its full
    // peak.
    for (const Case& c :
         {Case{200.0, at4k, 0.97f, 1.03f}, Case{16000.0, at4k, 0.0f, 0.1f}, Case{16000.0, 1.0f, 1.0f, 1.0f}})
    {
        const auto wave = Sine(4800, c.hertz, 48000);
        auto voice = monoFloat(48000, VoiceUseFilter);
        ASSERT_TRUE(voice->setLowPassFilter(LowPassFilter{c.frequency, 1.0f}));
        ASSERT_TRUE(voice->submitBuffer(BufferOf(wave)));
        voice->start();
        const auto out = sink->render(4800);
        float sourcePeak = 0.0f;
        // The first half is left out so that the filter can settle. The source peak is measured
        // over the same frames because the samples of a high tone may miss its crest.
        for (std::size_t i = 2400; i < 4800; ++i)
        {
            sourcePeak = std::max(sourcePeak, std::abs(wave[i]));
        }
        const float gain = Peak(out, 0, 2400, 4800) / sourcePeak;
        EXPECT_GE(gain, c.minGain) << c.hertz << " Hz, " << c.frequency;
        EXPECT_LE(gain, c.maxGain) << c.hertz << " Hz, " << c.frequency;
    }
}

TEST_F(Gains, AFilterNeedsTheFilterFlagAndValuesInRange)
{
    auto plain = monoFloat();
    EXPECT_FALSE(plain->setLowPassFilter(LowPassFilter{0.5f, 1.0f}));
    auto filtered = monoFloat(48000, VoiceUseFilter);
    EXPECT_TRUE(filtered->setLowPassFilter(LowPassFilter{0.5f, 1.0f}));
    EXPECT_FALSE(filtered->setLowPassFilter(LowPassFilter{1.5f, 1.0f}));
    EXPECT_FALSE(filtered->setLowPassFilter(LowPassFilter{0.5f, 0.0f}));
    // NaN compares false with everything, so a test only for values outside the range would let it
    // through.
    EXPECT_FALSE(filtered->setLowPassFilter(LowPassFilter{std::nanf(""), 1.0f}));
}

} // namespace
} // namespace sorv::platform::audio::testing
