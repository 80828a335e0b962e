#pragma once
// The converter at steps above 1 (ResampleBandLimited's), where its kernel
// is stretched by the step so that its cut-off follows the output's Nyquist
// frequency.

#include <cstdint>

namespace sorv::platform::audio {

// KernelHalfWidthFor a step above 1.
std::uint32_t StretchedHalfWidthFor(double step);

// ResampleBandLimited at a step above 1.
void ResampleStretched(const float* source, std::uint32_t channels, double start, double step, std::uint64_t available,
                       float* out, std::uint32_t frames);

} // namespace sorv::platform::audio
