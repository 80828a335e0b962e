#include "tests/platform/audio/MixerFixture.hpp"

#include "platform/audio/Interpolation.hpp"

namespace sorv::platform::audio::testing {
namespace {

using Resampling = MixerFixture;

// A sine played at another rate or ratio comes out as the same sine at the
// output's times, within the interpolation's error.
TEST_F(Resampling, ASineStaysASineAtAnyRateAndRatio)
{
    struct Case
    {
        std::uint32_t sourceRate;
        float ratio;
        double hertz;
        float maxError;
    };
    for (const Case& c :
         {Case{44100, 1.0f, 1000.0, 1e-4f}, Case{44100, 1.5f, 1000.0, 1e-4f}, Case{48000, 0.5f, 440.0, 1e-5f},
          Case{22050, 1.0f, 3000.0, 1e-4f}, Case{96000, 1.0f, 5000.0, 4e-5f}})
    {
        const std::uint32_t frames = c.sourceRate; // one second
        const auto wave = Sine(frames, c.hertz, c.sourceRate);
        auto voice = monoFloat(c.sourceRate);
        ASSERT_TRUE(voice->submitBuffer(BufferOf(wave, EndOfStream)));
        voice->setFrequencyRatio(c.ratio);
        voice->start();

        const std::uint32_t outFrames = 9600;
        const auto out = sink->render(outFrames);
        float error = 0.0f;
        // The first frames' kernels reach into the silence before the start.
        const double step = static_cast<double>(c.ratio) * c.sourceRate / 48000.0;
        for (auto k = static_cast<std::uint32_t>(std::ceil(KernelHalfWidthFor(step) / step)); k < outFrames; ++k)
        {
            const double t = k * static_cast<double>(c.ratio) / 48000.0;
            const auto expected = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * c.hertz * t));
            error = std::max(error, std::abs(out[2 * k] - expected));
        }
        EXPECT_LT(error, c.maxError) << c.sourceRate << " Hz at " << c.ratio;
        // Source frames passed: the output's duration at the voice's ratio.
        const auto played = static_cast<double>(voice->state().samplesPlayed);
        EXPECT_NEAR(played, outFrames * static_cast<double>(c.ratio) * c.sourceRate / 48000.0, 1.0);
    }
}

// A ratio raised between passes takes the sine on where it was: the wider
// kernel of the larger step reaches into frames played before the change.
TEST_F(Resampling, ARatioRaisedMidStreamKeepsTheSine)
{
    for (const auto& [before, after] : {std::pair{1.0f, 2.0f}, std::pair{0.5f, 2.0f}, std::pair{1.5f, 1.9f}})
    {
        SCOPED_TRACE(::testing::Message() << before << " then " << after);
        const double hertz = 1000.0;
        const auto wave = Sine(48000, hertz, 48000);
        auto voice = monoFloat(48000);
        ASSERT_TRUE(voice->submitBuffer(BufferOf(wave, EndOfStream)));
        voice->setFrequencyRatio(before);
        voice->start();
        sink->render(480);
        voice->setFrequencyRatio(after);
        const auto out = sink->render(480);
        float error = 0.0f;
        for (std::uint32_t k = 0; k < 480; ++k)
        {
            const double position = 480.0 * before + k * static_cast<double>(after);
            const auto expected = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * hertz * position / 48000));
            error = std::max(error, std::abs(out[2 * k] - expected));
        }
        EXPECT_LT(error, 1e-4f);
    }
}

// A hit converted to the mixer's rate sounds from the first frame of the
// pass that starts it, follows its decay to its last frame and is silent
// after it.
TEST_F(Resampling, AConvertedHitStartsAtOnceAndEndsInSilence)
{
    for (const std::uint32_t sourceRate : {22050u, 44100u})
    {
        SCOPED_TRACE(sourceRate);
        const std::uint32_t frames = sourceRate / 100;
        std::vector<float> hit(frames);
        for (std::uint32_t i = 0; i < frames; ++i)
        {
            const double decay = 1.0 - static_cast<double>(i) / frames;
            hit[i] = static_cast<float>(0.8 * decay * std::cos(2.0 * std::numbers::pi * 1000.0 * i / sourceRate));
        }
        auto voice = monoFloat(sourceRate);
        ASSERT_TRUE(voice->submitBuffer(BufferOf(hit, EndOfStream)));
        voice->start();
        const auto out = sink->render(960);
        EXPECT_NEAR(out[0], 0.8f, 1e-6f);
        const auto end = static_cast<std::size_t>(std::ceil(frames * 48000.0 / sourceRate));
        // The last 24 frames stay within the decay's envelope there.
        EXPECT_LT(Peak(out, 0, end - 24, end), 1.25f * 0.8f * 24 / static_cast<float>(end));
        EXPECT_EQ(Peak(out, 0, end, 960), 0.0f);
        EXPECT_EQ(voice->state().buffersQueued, 0u);
    }
}

// A flush (a seek) leaves nothing of the old position behind: silence
// queued after it plays as silence from its first frame.
TEST_F(Resampling, AFlushForgetsWhatPlayedBefore)
{
    struct Case
    {
        std::uint32_t sourceRate;
        std::uint32_t flags;
    };
    for (const Case& c : {Case{22050, 0}, Case{44100, 0}, Case{48000, VoiceUseFilter}, Case{96000, 0}})
    {
        SCOPED_TRACE(c.sourceRate);
        const auto loud = Sine(c.sourceRate, 5000.0, c.sourceRate, 0.9f);
        const std::vector<float> silence(c.sourceRate / 10, 0.0f);
        auto voice = monoFloat(c.sourceRate, c.flags);
        if (c.flags == VoiceUseFilter)
        {
            ASSERT_TRUE(voice->setLowPassFilter(LowPassFilter{0.5f, 1.0f}));
        }
        ASSERT_TRUE(voice->submitBuffer(BufferOf(loud)));
        voice->start();
        // Stopped mid-tone, as a seek stops the voice.
        ASSERT_GT(Peak(sink->render(480), 0, 0, 480), 0.5f);
        voice->stop();
        voice->flushBuffers();
        ASSERT_TRUE(voice->submitBuffer(BufferOf(silence)));
        voice->start();
        EXPECT_EQ(Peak(sink->render(480), 0, 0, 480), 0.0f);
    }
}

TEST_F(Resampling, TheRatioIsClampedIntoTheVoicesRange)
{
    auto voice = stereo16(48000, nullptr, 1.5f);
    for (const auto& [asked, kept] : {std::pair{3.0f, 1.5f}, std::pair{1.25f, 1.25f}, std::pair{0.0f, 1.0f / 1024},
                                      std::pair{std::nanf(""), 1.0f / 1024}})
    {
        EXPECT_TRUE(voice->setFrequencyRatio(asked));
        EXPECT_EQ(voice->frequencyRatio(), kept) << asked;
    }
}

// At steps up to 1 the kernel passes whole frames unchanged; at any step it
// keeps a constant, its weights summing to 1.
TEST(BandLimitedInterpolation, GivesWholeFramesExactlyAndKeepsAConstant)
{
    struct Case
    {
        bool uneven; // an uneven ramp, or a constant
        double start;
        double step;
    };
    for (const Case& c : {Case{true, 0.0, 1.0}, Case{true, 3.0, 1.0}, Case{false, 0.3, 0.459}, Case{false, 0.9, 1.7},
                          Case{false, 0.25, 2.0}, Case{false, 0.6, 21.3}})
    {
        SCOPED_TRACE(::testing::Message() << c.start << " by " << c.step);
        constexpr std::uint32_t Frames = 20;
        // Rows from position -ResampleHistoryFramesFor(step), as many as it reads.
        std::vector<float> source(ResampleSourceFrames(c.start, c.step, Frames), 0.25f);
        if (c.uneven)
        {
            for (std::size_t i = 0; i < source.size(); ++i)
            {
                source[i] = static_cast<float>((i * 37) % 11) / 11.0f - 0.5f;
            }
        }
        std::vector<float> out(Frames);
        ResampleBandLimited(source.data(), 1, c.start, c.step, source.size(), out.data(), Frames);
        for (std::size_t k = 0; k < out.size(); ++k)
        {
            const double position = c.start + static_cast<double>(k) * c.step;
            const float expected =
                c.uneven ? source[static_cast<std::size_t>(position) + ResampleHistoryFramesFor(c.step)] : 0.25f;
            EXPECT_NEAR(out[k], expected, 1e-6f) << k;
        }
    }
}

// The rows read: the history before the first position, the last
// position's frame and the kernel's reach after it.
TEST(BandLimitedInterpolation, NamesTheRowsItReadsAtEachStep)
{
    struct Case
    {
        double start;
        double step;
        std::uint32_t frames;
        std::uint32_t halfWidth;
        std::uint64_t rows;
    };
    // Stretches of 2, 2^(1/64) (the next above 1.01) and 2^(283/64) (21.39, above 21.3).
    for (const Case& c : {Case{0.5, 0.5, 20, 12, 11 + 10 + 12 + 1}, Case{0.0, 1.0, 1, 12, 11 + 0 + 12 + 1},
                          Case{0.5, 2.0, 20, 24, 23 + 38 + 24 + 1}, Case{0.0, 1.01, 2, 14, 13 + 1 + 14 + 1},
                          Case{0.2, 21.3, 3, 258, 257 + 42 + 258 + 1}})
    {
        SCOPED_TRACE(::testing::Message() << c.start << " by " << c.step);
        EXPECT_EQ(KernelHalfWidthFor(c.step), c.halfWidth);
        EXPECT_EQ(ResampleHistoryFramesFor(c.step), c.halfWidth - 1);
        EXPECT_EQ(ResampleSourceFrames(c.start, c.step, c.frames), c.rows);
    }
}

} // namespace
} // namespace sorv::platform::audio::testing
