#pragma once
// Resampling of a voice's frames, the mixer's one rate converter: a
// band-limited interpolation (a Kaiser-windowed sinc of KernelHalfWidth
// frames each side, cut off at the source's Nyquist frequency) at
// fractional source positions, so that a voice played at another rate keeps
// its images far below it (under −70 dB for content up to 0.4 of the
// source rate, whose first image lies at 0.6 of it). Pure functions over
// tables built once.

#include <cstdint>

namespace sorv::platform::audio {

// Source frames the kernel reads on each side of a position: those from
// floor(position) − KernelHalfWidth + 1 to floor(position) + KernelHalfWidth.
constexpr std::uint32_t KernelHalfWidth = 12;
// Frames kept before a voice's position for the next pass.
constexpr std::uint32_t ResampleHistoryFrames = KernelHalfWidth - 1;

// Writes frames output frames of `channels` (1 or 2) floats, the k-th at
// source position start + k × step. source holds interleaved frames from
// position −ResampleHistoryFrames on, far enough for the last position's
// KernelHalfWidth following frames. Positions at or beyond `available`
// frames give silence.
void ResampleBandLimited(const float* source, std::uint32_t channels, double start, double step,
                         std::uint64_t available, float* out, std::uint32_t frames);

// Source frames from position −ResampleHistoryFrames that
// ResampleBandLimited reads for frames output frames from start with step.
std::uint64_t ResampleSourceFrames(double start, double step, std::uint32_t frames);

} // namespace sorv::platform::audio
