#pragma once
// Spectra of tones through the FFT component: a window whose leakage stays
// under what the sound tests measure, and the strongest bin near a
// frequency.

#include "engine/audio/FFTSpectrum.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace sorv::test {

// A four-term Blackman-Harris window: its leakage stays under −92 dB.
inline std::vector<float> Windowed(const std::vector<float>& samples)
{
    std::vector<float> out(samples.size());
    const double n = static_cast<double>(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const double x = 2 * std::numbers::pi * static_cast<double>(i) / n;
        const double w = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        out[i] = static_cast<float>(samples[i] * w);
    }
    return out;
}

inline double Decibels(double ratio)
{
    return 20 * std::log10(ratio);
}

inline uint32 BinOf(const FFTSpectrum& spectrum, double hertz)
{
    return static_cast<uint32>(std::lround(hertz / spectrum.binWidth));
}

// The window's main lobe spans four bins each side of a tone.
constexpr uint32 ToneBins = 4;

inline float PeakNear(const FFTSpectrum& spectrum, double hertz)
{
    const uint32 centre = BinOf(spectrum, hertz);
    float peak = 0.0f;
    for (uint32 k = centre > ToneBins ? centre - ToneBins : 0; k <= centre + ToneBins && k < spectrum.binCount; ++k)
    {
        peak = std::max(peak, spectrum.magnitudes[k]);
    }
    return peak;
}

} // namespace sorv::test
