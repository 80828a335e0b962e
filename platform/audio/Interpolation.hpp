#pragma once
// Resampling of a voice's frames, the mixer's one rate converter: a
// band-limited interpolation (a Kaiser-windowed sinc of KernelHalfWidth
// frames each side, cut off at the source's Nyquist frequency) at
// fractional source positions, so that a voice played at another rate keeps
// its images far below it (under −70 dB for content up to 0.4 of the
// source rate, whose first image lies at 0.6 of it). At steps above 1 the
// output's Nyquist frequency is the lower one: the kernel is stretched by
// the step, rounded up by at most 1.1 % (cut off at 0.5 / step of the source
// rate or just under, KernelHalfWidth × step frames each side or a little
// more), so that content up to 0.4 of the output rate stays flat and what
// folds back below it stays under −70 dB. Pure functions over tables built
// once (the stretched ones once per thread that uses them).

#include <cstdint>

namespace sorv::platform::audio {

// Source frames the kernel reads on each side of a position: those from
// floor(position) − KernelHalfWidth + 1 to floor(position) + KernelHalfWidth.
constexpr std::uint32_t KernelHalfWidth = 12;
// Frames kept before a voice's position for the next pass, at steps up to 1.
constexpr std::uint32_t ResampleHistoryFrames = KernelHalfWidth - 1;

// The kernel's reach at a step: KernelHalfWidth up to a step of 1, beyond it
// KernelHalfWidth × the stretch rounded up to an even count.
std::uint32_t KernelHalfWidthFor(double step);
// Frames before a position the kernel reads at a step:
// KernelHalfWidthFor(step) − 1, ResampleHistoryFrames up to a step of 1.
std::uint32_t ResampleHistoryFramesFor(double step);

// Writes frames output frames of `channels` (1 or 2) floats, the k-th at
// source position start + k × step. source holds interleaved frames from
// position −ResampleHistoryFramesFor(step) on, far enough for the last
// position's KernelHalfWidthFor(step) following frames. Positions at or
// beyond `available` frames give silence.
void ResampleBandLimited(const float* source, std::uint32_t channels, double start, double step,
                         std::uint64_t available, float* out, std::uint32_t frames);

// Source frames from position −ResampleHistoryFramesFor(step) that
// ResampleBandLimited reads for frames output frames from start with step.
std::uint64_t ResampleSourceFrames(double start, double step, std::uint32_t frames);

} // namespace sorv::platform::audio
