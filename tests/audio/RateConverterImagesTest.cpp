// The mixer's rate converter at the rate pairs and ratios it converts: a
// tone at 0.4 of the lower of the source's and the output's rates comes out
// at its level, and nothing else in the output (its images, folded or not)
// reaches −70 dB beside it; where the output's rate is the lower one, a tone
// above its half rate folds back under −70 dB. Measured with the FFT
// component.
#include "engine/audio/CFFT.hpp"
#include "tests/platform/audio/MixerFixture.hpp"
#include "tests/support/ToneSpectrum.hpp"

#include <gtest/gtest.h>

namespace sorv::test {

namespace {

namespace pa = platform::audio;

constexpr uint32 FftSizeIndex = 6;
constexpr uint32 FftPoints = 256u << FftSizeIndex;

struct Conversion
{
    uint32 sourceRate;
    uint32 outputRate;
    float ratio;

    double step() const { return static_cast<double>(ratio) * sourceRate / outputRate; }
    // The output's rate in the source's hertz, as far as it is the lower.
    double lowerRate() const { return std::min<double>(sourceRate, outputRate / static_cast<double>(ratio)); }
    // Where a tone of the source at hertz is heard.
    double heard(double hertz) const { return hertz * ratio; }
};

// Steps above 1.25, where content between the output's half rate and the
// source's would fold back: 96 kHz brought to 48 kHz, voices pitched up an
// octave, and the largest ratio a voice takes.
constexpr Conversion Downward[] = {{96000, 48000, 1.0f},
                                   {192000, 44100, 1.0f},
                                   {44100, 48000, 2.0f},
                                   {48000, 48000, 2.0f},
                                   {1000, 48000, pa::MaxFrequencyRatio}};

// The left channel's spectrum of a tone of the source at hertz played
// through the mixer, past the start.
FFTSpectrum Played(CFFT& fft, const Conversion& c, double hertz)
{
    auto engine = pa::CreateAudioEngine();
    auto sink = std::make_shared<pa::ManualSink>(c.outputRate);
    auto master = engine->createMasteringVoice(sink);
    const uint32 skipped = c.outputRate / 10;
    // Enough source for the frames heard and the kernel's reach past them.
    const auto frames = static_cast<uint32>(std::ceil((skipped + FftPoints + 64) * c.step()));
    const auto tone = pa::testing::Sine(frames, hertz, c.sourceRate);
    auto voice = engine->createSourceVoice(pa::WaveFormat{pa::SampleType::Float32, 1, c.sourceRate}, 0,
                                           pa::MaxFrequencyRatio, nullptr);
    EXPECT_TRUE(voice->submitBuffer(pa::testing::BufferOf(tone)));
    EXPECT_TRUE(voice->setFrequencyRatio(c.ratio));
    voice->start();

    const std::vector<float> out = sink->render(skipped + FftPoints);
    std::vector<float> heard(FftPoints);
    for (uint32 i = 0; i < FftPoints; ++i)
    {
        heard[i] = out[2 * (skipped + i)];
    }
    return fft.analyze(Windowed(heard).data(), FftPoints, c.outputRate, FftSizeIndex);
}

// The spectrum's peak of the tone at hertz made at the output's rate, at
// the level the source's tones have.
float FullLevel(CFFT& fft, uint32 outputRate, double hertz)
{
    std::vector<float> direct(FftPoints);
    for (uint32 i = 0; i < FftPoints; ++i)
    {
        direct[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hertz * i / outputRate));
    }
    return PeakNear(fft.analyze(Windowed(direct).data(), FftPoints, outputRate, FftSizeIndex), hertz);
}

TEST(RateConverter, ATenthBelowTheHalfRateKeepsItsImagesUnder70Decibels)
{
    std::vector<Conversion> cases{{22050, 48000, 1.0f}, {22050, 44100, 1.0f}, {11025, 44100, 1.0f},
                                  {16000, 48000, 1.0f}, {24000, 48000, 1.0f}, {32000, 44100, 1.0f},
                                  {44100, 48000, 1.0f}, {48000, 44100, 1.0f}, {44100, 48000, 0.5f},
                                  {48000, 48000, 0.8f}, {48000, 48000, 1.2f}};
    cases.insert(cases.end(), std::begin(Downward), std::end(Downward));
    CFFT fft;
    ASSERT_TRUE(fft.init());
    for (const Conversion& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.sourceRate << " Hz to " << c.outputRate << " Hz at " << c.ratio);
        const double hertz = 0.4 * c.lowerRate();
        const FFTSpectrum spectrum = Played(fft, c, hertz);
        const double heardHertz = c.heard(hertz);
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
        EXPECT_NEAR(Decibels(level / FullLevel(fft, c.outputRate, heardHertz)), 0.0, 0.1);
        EXPECT_LE(Decibels(stray / level), -70.0);
    }
}

TEST(RateConverter, AToneAboveTheOutputsHalfRateFoldsBackUnder70Decibels)
{
    CFFT fft;
    ASSERT_TRUE(fft.init());
    for (const Conversion& c : Downward)
    {
        // Heard at 0.65 and 0.9 of the output's rate, folded to 0.35 and 0.1.
        for (const double share : {0.65, 0.9})
        {
            SCOPED_TRACE(::testing::Message() << c.sourceRate << " Hz to " << c.outputRate << " Hz at " << c.ratio
                                              << ", " << share << " of the output's rate");
            const double hertz = share * c.lowerRate();
            const FFTSpectrum spectrum = Played(fft, c, hertz);
            const float loudest = *std::max_element(spectrum.magnitudes, spectrum.magnitudes + spectrum.binCount);
            const double folded = (1.0 - share) * c.outputRate;
            EXPECT_LE(Decibels(loudest / FullLevel(fft, c.outputRate, folded)), -70.0);
        }
    }
}

} // namespace

} // namespace sorv::test
