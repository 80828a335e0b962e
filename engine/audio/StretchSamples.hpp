#pragma once
// Frames to and from the time-stretching library's interleaved floats.

#include "engine/audio/WaveSample.hpp"

#include <algorithm>
#include <cmath>

namespace sorv::stretch_samples {

inline void ToLibrary(const WaveSample* frames, uint32 count, float* out)
{
    for (uint32 i = 0; i < count; ++i)
    {
        out[2 * i] = frames[i].left * 3.0517578125e-05f;
        out[2 * i + 1] = frames[i].right * 3.0517578125e-05f;
    }
}

// x 32768, truncated toward zero and clamped; NaN is silence.
inline int16 FromLibrary(float value)
{
    const float scaled = value * 32768.0f;
    if (std::isnan(scaled))
    {
        return 0;
    }
    return static_cast<int16>(std::clamp(std::trunc(scaled), -32768.0f, 32767.0f));
}

inline void FromLibrary(const float* values, uint32 count, WaveSample* out)
{
    for (uint32 i = 0; i < count; ++i)
    {
        out[i] = {FromLibrary(values[2 * i]), FromLibrary(values[2 * i + 1])};
    }
}

} // namespace sorv::stretch_samples
