#pragma once
// What the converter's kernels, unstretched and stretched, share: the
// windowed sinc they are tabled from, the vectors their sums run in and the
// output frames that sound.

#include "platform/audio/Interpolation.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace sorv::platform::audio::resample {

using Float4 = float __attribute__((vector_size(16)));

// The kernel is tabled at this many fractions of a frame and interpolated
// linearly between them, which keeps the table's own error near −100 dB.
constexpr std::uint32_t Phases = 256;
// The window's shape: with 24 taps a stopband near −77 dB from 0.6 of the
// source rate on, the passband flat to 0.4 of it (within 0.002 dB).
constexpr double KaiserBeta = 7.5;

// The modified Bessel function of order 0, by its series.
inline double BesselI0(double x)
{
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 40; ++k)
    {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

// The windowed sinc at x frames from the position, unscaled: each phase's
// weights are divided by their sum.
inline double Kernel(double x)
{
    const double u = x / KernelHalfWidth;
    if (std::abs(u) >= 1.0)
    {
        return 0.0;
    }
    const double sinc = x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
    return sinc * BesselI0(KaiserBeta * std::sqrt(1.0 - u * u));
}

inline float Sum(Float4 v)
{
    return (v[0] + v[1]) + (v[2] + v[3]);
}

// Output frames whose position lies before `available`; the rest are
// silent.
inline std::uint32_t SoundingFrames(double start, double step, std::uint64_t available, std::uint32_t frames)
{
    if (frames == 0)
    {
        return 0;
    }
    std::uint32_t sounding = frames;
    if (start + static_cast<double>(frames - 1) * step >= static_cast<double>(available))
    {
        sounding = static_cast<std::uint32_t>(
            std::min<double>(frames, std::ceil((static_cast<double>(available) - start) / step)));
        while (sounding > 0 && start + static_cast<double>(sounding - 1) * step >= static_cast<double>(available))
        {
            --sounding;
        }
    }
    return sounding;
}

} // namespace sorv::platform::audio::resample
