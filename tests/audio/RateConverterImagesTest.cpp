// The mixer's rate converter at the rate pairs and ratios it converts: a
// tone at 0.4 of the source rate comes out at its level, and nothing else
// in the output (its images, folded or not) reaches −70 dB beside it,
// measured with the FFT component.
#include "engine/audio/CFFT.hpp"
#include "tests/platform/audio/MixerFixture.hpp"
#include "tests/support/ToneSpectrum.hpp"

#include <gtest/gtest.h>

namespace sorv::test {

namespace {

namespace pa = platform::audio;

constexpr uint32 FftSizeIndex = 6;
constexpr uint32 FftPoints = 256u << FftSizeIndex;

TEST(RateConverter, ATenthBelowTheHalfRateKeepsItsImagesUnder70Decibels)
{
    struct Case
    {
        uint32 sourceRate;
        uint32 outputRate;
        float ratio;
    };
    CFFT fft;
    ASSERT_TRUE(fft.init());
    for (const Case& c :
         {Case{22050, 48000, 1.0f}, Case{22050, 44100, 1.0f}, Case{11025, 44100, 1.0f}, Case{16000, 48000, 1.0f},
          Case{24000, 48000, 1.0f}, Case{32000, 44100, 1.0f}, Case{44100, 48000, 1.0f}, Case{48000, 44100, 1.0f},
          Case{44100, 48000, 0.5f}, Case{48000, 48000, 0.8f}, Case{48000, 48000, 1.2f}})
    {
        SCOPED_TRACE(::testing::Message() << c.sourceRate << " Hz to " << c.outputRate << " Hz at " << c.ratio);
        auto engine = pa::CreateAudioEngine();
        auto sink = std::make_shared<pa::ManualSink>(c.outputRate);
        auto master = engine->createMasteringVoice(sink);
        const double hertz = 0.4 * c.sourceRate;
        const auto tone = pa::testing::Sine(c.sourceRate, hertz, c.sourceRate);
        auto voice =
            engine->createSourceVoice(pa::WaveFormat{pa::SampleType::Float32, 1, c.sourceRate}, 0, 2.0f, nullptr);
        ASSERT_TRUE(voice->submitBuffer(pa::testing::BufferOf(tone)));
        ASSERT_TRUE(voice->setFrequencyRatio(c.ratio));
        voice->start();

        // Past the start, the left channel.
        const uint32 skipped = c.outputRate / 10;
        const std::vector<float> out = sink->render(skipped + FftPoints);
        std::vector<float> heard(FftPoints);
        for (uint32 i = 0; i < FftPoints; ++i)
        {
            heard[i] = out[2 * (skipped + i)];
        }
        const FFTSpectrum spectrum = fft.analyze(Windowed(heard).data(), FftPoints, c.outputRate, FftSizeIndex);
        const double heardHertz = hertz * c.ratio;
        const float level = PeakNear(spectrum, heardHertz);
        float stray = 0.0f;
        const uint32 toneBin = BinOf(spectrum, heardHertz);
        for (uint32 k = 0; k < spectrum.binCount; ++k)
        {
            if (k + ToneBins < toneBin || k > toneBin + ToneBins)
            {
                stray = std::max(stray, spectrum.magnitudes[k]);
            }
        }

        std::vector<float> direct(FftPoints);
        for (uint32 i = 0; i < FftPoints; ++i)
        {
            direct[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * heardHertz * i / c.outputRate));
        }
        const FFTSpectrum reference = fft.analyze(Windowed(direct).data(), FftPoints, c.outputRate, FftSizeIndex);
        EXPECT_NEAR(Decibels(level / PeakNear(reference, heardHertz)), 0.0, 0.1);
        EXPECT_LE(Decibels(stray / level), -70.0);
    }
}

} // namespace

} // namespace sorv::test
