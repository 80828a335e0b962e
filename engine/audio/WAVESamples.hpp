#pragma once
// The sample conversions of WAV files, one channel value at a time.

#include "engine/core/Types.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace sorv::wave_samples {

inline int16 FromUnsigned8(uint8 v)
{
    return static_cast<int16>((v - 128) * 256);
}

// Three little-endian bytes, divided by 256 toward zero.
inline int16 FromSigned24(const uint8* bytes)
{
    const int32 v = static_cast<int32>(static_cast<uint32>(bytes[0]) << 8 | static_cast<uint32>(bytes[1]) << 16 |
                                       static_cast<uint32>(bytes[2]) << 24) >>
                    8;
    return static_cast<int16>(v / 256);
}

// Full scale +-1; beyond it saturates, NaN is silence.
inline int16 FromFloat(float v)
{
    const double scaled = static_cast<double>(v) * 32767.0;
    if (std::isnan(scaled))
    {
        return 0;
    }
    return static_cast<int16>(std::clamp(std::trunc(scaled), -32768.0, 32767.0));
}

inline uint8 ToUnsigned8(int16 x)
{
    return static_cast<uint8>((x + 32768) >> 8);
}

inline float ToFloat(int16 x)
{
    return static_cast<float>(x) * (1.0f / 32768.0f);
}

} // namespace sorv::wave_samples
