#include "tests/platform/audio/MixerFixture.hpp"

#include "platform/audio/Interpolation.hpp"

namespace sorv::platform::audio::testing {
namespace {

using Resampling = MixerFixture;

// A sine played at another rate or ratio comes out as the same sine at the
// output's times, within the error of cubic interpolation.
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
         {Case{44100, 1.0f, 1000.0, 2e-4f}, Case{44100, 1.5f, 1000.0, 4e-4f}, Case{48000, 0.5f, 440.0, 2e-5f},
          Case{22050, 1.0f, 3000.0, 1e-2f}, Case{96000, 1.0f, 5000.0, 2e-5f}})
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
        for (std::uint32_t k = 2; k < outFrames; ++k) // the first frames lean on silence before the start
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

TEST(CubicInterpolation, PassesThroughItsMiddlePointsAndFollowsALine)
{
    EXPECT_EQ(InterpolateCubic(0.3f, -0.7f, 0.9f, 0.1f, 0.0f), -0.7f);
    EXPECT_FLOAT_EQ(InterpolateCubic(0.3f, -0.7f, 0.9f, 0.1f, 1.0f), 0.9f);
    EXPECT_FLOAT_EQ(InterpolateCubic(1.0f, 2.0f, 3.0f, 4.0f, 0.25f), 2.25f);
}

} // namespace
} // namespace sorv::platform::audio::testing
