/*
 * Checks the spectrum component against a direct Fourier sum and against signals whose spectrum is
 * known. An index from 0 to 6 selects the transform size, 256 shifted left by it, and the sample
 * count must match. The component needs init before it analyses anything. A spectrum is a view
 * into one output buffer that the next analysis overwrites, so a test that needs values for longer
 * copies them.
 */
#include "engine/audio/CFFT.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace sorv {
namespace {

// The magnitudes the component promises, by the definition: 2 |X[k]| / N.
std::vector<double> NaiveMagnitudes(const std::vector<float>& x)
{
    const std::size_t n = x.size();
    std::vector<std::complex<double>> roots(n);
    for (std::size_t j = 0; j < n; ++j)
    {
        roots[j] = std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(j) / static_cast<double>(n));
    }
    // Bins 0 to n / 2 - 1; the one at half the sampling rate is left out, as in the component.
    std::vector<double> magnitudes(n / 2);
    for (std::size_t k = 0; k < n / 2; ++k)
    {
        std::complex<double> sum = 0.0;
        for (std::size_t i = 0; i < n; ++i)
        {
            // The roots repeat after n steps, so a table of n is enough: for n = 256, k = 3 and i
            // = 100 the index is 300 % 256 = 44.
            sum += static_cast<double>(x[i]) * roots[(k * i) % n];
        }
        magnitudes[k] = 2.0 * std::abs(sum) / static_cast<double>(n);
    }
    return magnitudes;
}

class FFT : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(fft.init()); }
    CFFT fft;
};

TEST_F(FFT, MatchesTheDefinitionAtEverySize)
{
    for (uint32 index = 0; index < 7; ++index)
    {
        const uint32 n = 256u << index;
        std::vector<float> x(n);
        // A fixed seed, set again for each size, makes a failure repeatable. The unsigned product
        // may wrap, which is well defined.
        uint32 state = 12345;
        for (float& v : x)
        {
            state = state * 1664525u + 1013904223u;
            // The shift leaves 24 bits, which a float holds exactly. Divided by 2^23 they span 0
            // to just below 2, so the noise lies from -1 to just below 1.
            v = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
        }
        x[3] += 0.75f;
        const std::vector<double> expected = NaiveMagnitudes(x);
        const FFTSpectrum spectrum = fft.analyze(x.data(), n, 48000, index);
        ASSERT_EQ(spectrum.binCount, n / 2);
        EXPECT_DOUBLE_EQ(spectrum.binWidth, 48000.0 / n);
        EXPECT_EQ(spectrum.samplingRate, 48000u);
        // One worst error for each size gives a single failure instead of up to 8192.
        double worst = 0.0;
        for (uint32 k = 0; k < n / 2; ++k)
        {
            worst = std::max(worst, std::abs(spectrum.magnitudes[k] - expected[k]));
        }
        EXPECT_LT(worst, 2e-5) << n;
    }
}

TEST_F(FFT, SineAndConstantScale)
{
    std::vector<float> x(1024);
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        // 64 whole periods fit into the 1024 samples, so nothing leaks into bin 65. The scale 2 /
        // N gives the sine its amplitude of 0.5 but doubles the constant, so 0.25 also reads 0.5
        // in bin 0.
        x[i] = 0.25f + 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 64 * i / 1024.0));
    }
    const FFTSpectrum spectrum = fft.analyze(x.data(), 1024, 44100, 2);
    EXPECT_NEAR(spectrum.magnitudes[0], 0.5, 1e-5);
    EXPECT_NEAR(spectrum.magnitudes[64], 0.5, 1e-5);
    EXPECT_NEAR(spectrum.magnitudes[65], 0.0, 1e-5);
}

TEST_F(FFT, ThousandHertzAtTheSmallestSize)
{
    const Wave wave(
        1000u, [](double t) { return 0.5 * std::sin(2 * std::numbers::pi * 1000 * t); }, 44100);
    const FFTSpectrum spectrum = fft.analyze(wave, 300, 0);
    EXPECT_EQ(spectrum.binCount, 128u);
    EXPECT_DOUBLE_EQ(spectrum.binWidth, 172.265625);
    uint32 peak = 0;
    for (uint32 k = 0; k < spectrum.binCount; ++k)
    {
        peak = spectrum.magnitudes[k] > spectrum.magnitudes[peak] ? k : peak;
    }
    // 1000 / 172.27 is about 5.8, so the tone falls between bins 5 and 6.
    EXPECT_TRUE(peak == 5 || peak == 6) << peak;
}

TEST_F(FFT, InputThatDoesNotFitGivesTheEmptySpectrum)
{
    const std::vector<float> x(1000);
    const std::vector<float> n256(256);
    // In turn: 1000 samples where index 0 wants 256, an index past the last size, the same index
    // with a wave, and a component that was never initialised.
    for (const FFTSpectrum s : {fft.analyze(x.data(), 1000, 44100, 0), fft.analyze(n256.data(), 256, 44100, 7),
                                fft.analyze(Wave(100), 0, 7), CFFT().analyze(n256.data(), 256, 44100, 0)})
    {
        EXPECT_EQ(s.binCount, 0u);
        EXPECT_EQ(s.magnitudes, nullptr);
        // The empty spectrum does not take its width from the input: this is 44100 / 8192.
        EXPECT_DOUBLE_EQ(s.binWidth, 5.38330078125);
        EXPECT_EQ(s.samplingRate, 44100u);
    }
}

TEST_F(FFT, WaveWindowIsZeroPaddedMono)
{
    Wave wave(100, 8000);
    for (std::size_t i = 0; i < wave.size(); ++i)
    {
        wave.samples[i] = {static_cast<int16>(i * 100), static_cast<int16>(-static_cast<int>(i) * 50)};
    }
    std::vector<float> padded(256, 0.0f);
    for (std::size_t i = 0; i < 100; ++i)
    {
        // Mono is the mean of both channels scaled to 1, hence the sum divided by 65536. Frame 10
        // holds 1000 and -500, which gives 500 / 65536.
        padded[i] = static_cast<float>(i * 100 - i * 50) / 65536.0f;
    }
    // Both calls fill the same buffer with the same values, so the two pointers bound one range.
    // The copy is needed because later calls overwrite it.
    const std::vector<float> expected(fft.analyze(padded.data(), 256, 8000, 0).magnitudes,
                                      fft.analyze(padded.data(), 256, 8000, 0).magnitudes + 128);
    // The window starts one frame before position - N: 300 - 257 = 43.
    const FFTSpectrum atStart = fft.analyze(wave, 0, 0);
    // Position 0 would put the start before the wave; the result is that of frames 0 to 99
    // followed by 156 zeros. It is compared before the next analysis replaces it.
    EXPECT_EQ(std::vector<float>(atStart.magnitudes, atStart.magnitudes + 128), expected);
    EXPECT_EQ(atStart.samplingRate, 8000u);
    const FFTSpectrum past = fft.analyze(wave, 100000, 0);
    EXPECT_EQ(std::vector<float>(past.magnitudes, past.magnitudes + 128), std::vector<float>(128, 0.0f));
    // Both views are of the one output.
    EXPECT_EQ(atStart.magnitudes, past.magnitudes);
}

} // namespace
} // namespace sorv
