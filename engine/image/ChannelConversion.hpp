#pragma once
// Conversions of stored channel values to the bytes of an 8-bit pixel.

#include "engine/core/Types.hpp"

#include <cstring>

namespace sorv::imageImpl {

// 0..1 maps to 0..255 by truncation; values past either end clamp, so a
// slightly-over-white 1.004 stays white, and NaN gives 0.
inline uint8 FloatToByte(float value)
{
    if (!(value > 0.0f))
    {
        return 0;
    }
    if (value >= 1.0f)
    {
        return 255;
    }
    return static_cast<uint8>(value * 255.0f);
}

// IEEE 754 binary16 to binary32: subnormals normalised, infinities and NaNs kept.
inline float HalfToFloat(uint16 half)
{
    const uint32 sign = static_cast<uint32>(half & 0x8000u) << 16;
    uint32 exponent = (half >> 10) & 0x1Fu;
    uint32 mantissa = half & 0x3FFu;
    uint32 bits = 0;
    if (exponent == 0x1F)
    {
        bits = sign | 0x7F800000u | (mantissa << 13);
    }
    else if (exponent != 0)
    {
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    }
    else if (mantissa != 0)
    {
        exponent = 113;
        while ((mantissa & 0x400u) == 0)
        {
            mantissa <<= 1;
            --exponent;
        }
        bits = sign | (exponent << 23) | ((mantissa & 0x3FFu) << 13);
    }
    else
    {
        bits = sign;
    }
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// A value of the given precision reduced to 8 bits with rounding to nearest,
// limited to 255; values of 8 bits or fewer pass unchanged.
inline uint8 ReduceToByte(int64 value, uint32 precision)
{
    if (value < 0)
    {
        return 0;
    }
    if (precision <= 8)
    {
        return static_cast<uint8>(value > 255 ? 255 : value);
    }
    const uint32 shift = precision - 8;
    const int64 reduced = (value >> shift) + ((value >> (shift - 1)) & 1);
    return static_cast<uint8>(reduced > 255 ? 255 : reduced);
}

} // namespace sorv::imageImpl
