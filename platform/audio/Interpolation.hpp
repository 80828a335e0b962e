#pragma once
// Resampling of a voice's frames: 4-point (Catmull-Rom) interpolation at
// fractional source positions. Pure functions, no state.

#include <cstdint>

namespace sorv::platform::audio {

// The curve through p1 at t = 0 and p2 at t = 1, shaped by the neighbours
// p0 and p3; t = 0 gives p1 exactly.
inline float InterpolateCubic(float p0, float p1, float p2, float p3, float t)
{
    const float a = 0.5f * (p2 - p0);
    const float b = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
    const float c = 0.5f * (p3 - p0) + 1.5f * (p1 - p2);
    return p1 + t * (a + t * (b + t * c));
}

// Writes frames output frames of `channels` (1 or 2) floats, the k-th at
// source position start + k × step. source holds interleaved frames from
// position -1 on (source[0..channels) is frame -1), far enough for the last
// position's two following frames. Positions at or beyond `available`
// frames give silence.
void ResampleCubic(const float* source, std::uint32_t channels, double start, double step, std::uint64_t available,
                   float* out, std::uint32_t frames);

// Source frames from position -1 that ResampleCubic reads for frames output
// frames from start with step.
std::uint64_t ResampleSourceFrames(double start, double step, std::uint32_t frames);

} // namespace sorv::platform::audio
