// The synthesiser's 22.05 kHz through the sound component's mixer at the
// device's 48 kHz: a tone comes out at its level with its images (at the
// source rate minus and plus the tone) far below it, measured with the FFT
// component.
#include "engine/audio/CFFT.hpp"
#include "engine/audio/CXAudio28.hpp"
#include "engine/speech/CSpeech.hpp"
#include "tests/support/FakeSpeechEngine.hpp"
#include "tests/support/ManualSoundPlatform.hpp"
#include "tests/support/ToneSpectrum.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorv::test {

namespace {

constexpr uint32 OutputRate = 48000;
constexpr uint32 FftSizeIndex = 6;
constexpr uint32 FftPoints = 256u << FftSizeIndex;

std::vector<std::int16_t> Tone(double hertz, double amplitude, uint32 count)
{
    std::vector<std::int16_t> samples(count);
    for (uint32 i = 0; i < count; ++i)
    {
        samples[i] = static_cast<std::int16_t>(
            std::lround(amplitude * 32767 * std::sin(2 * std::numbers::pi * hertz * i / FakeSpeechEngine::Rate)));
    }
    return samples;
}

} // namespace

TEST(SpeechRate, ATonePassesAtItsLevelAndItsImagesStayUnder70Decibels)
{
    auto sink = std::make_shared<platform::audio::ManualSink>(OutputRate);
    CXAudio28 sound{ManualSoundPlatform(sink)};
    ASSERT_TRUE(sound.init());
    auto state = std::make_shared<FakeSpeechState>();
    CSpeech speech{[state] { return std::make_unique<FakeSpeechEngine>(state); },
                   [&sound](const platform::audio::WaveFormat& format, StreamVoiceSource& source)
                   { return sound.createStreamVoice(format, source); }};
    CFFT fft;
    ASSERT_TRUE(fft.init());

    // Up to 0.4 of the synthesiser's rate, whose first image lies at 0.6 of it.
    for (const double hertz : {1000.0, 4000.0, 7000.0, 0.4 * FakeSpeechEngine::Rate})
    {
        SCOPED_TRACE(hertz);
        state->samples = Tone(hertz, 0.5, FakeSpeechEngine::Rate * 2);
        ASSERT_TRUE(speech.speak(u"tone", 1033, false));
        speech.waitUntilSynthesised();
        // Past the start, the left channel of the mixer's output.
        std::vector<float> heard;
        while (heard.size() < OutputRate / 4 + FftPoints)
        {
            const std::vector<float> pass = sink->render(OutputRate / 100);
            for (std::size_t i = 0; i < pass.size(); i += 2)
            {
                heard.push_back(pass[i]);
            }
        }
        heard.erase(heard.begin(), heard.begin() + OutputRate / 4);
        heard.resize(FftPoints);
        const std::vector<float> windowed = Windowed(heard);
        const FFTSpectrum spectrum = fft.analyze(windowed.data(), FftPoints, OutputRate, FftSizeIndex);
        ASSERT_EQ(spectrum.binCount, FftPoints / 2);

        const float tone = PeakNear(spectrum, hertz);
        // Everything above the source's half rate is an image.
        float images = 0.0f;
        for (uint32 k = BinOf(spectrum, FakeSpeechEngine::Rate / 2.0 + 200); k < spectrum.binCount; ++k)
        {
            images = std::max(images, spectrum.magnitudes[k]);
        }
        // The same tone as the synthesiser's own rate would show it.
        std::vector<float> direct(FftPoints);
        for (uint32 i = 0; i < FftPoints; ++i)
        {
            direct[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hertz * i / OutputRate));
        }
        const std::vector<float> directWindowed = Windowed(direct);
        const FFTSpectrum reference = fft.analyze(directWindowed.data(), FftPoints, OutputRate, FftSizeIndex);
        const float expected = PeakNear(reference, hertz);
        EXPECT_NEAR(Decibels(tone / expected), 0.0, 0.1);
        EXPECT_LE(Decibels(images / tone), -70.0);
    }
}

} // namespace sorv::test
