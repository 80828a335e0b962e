#pragma once
// Conversion of stored pixel rows (BMP, TGA, binary PPM) to Color, four
// pixels per step on 32-bit words.

#include "engine/core/Color.hpp"
#include "engine/core/Types.hpp"

#include <bit>
#include <cstring>

namespace sorv::imageImpl {

inline uint32 LoadWord(const uint8* p)
{
    uint32 word;
    std::memcpy(&word, p, sizeof(word));
    return word;
}

inline void StoreWord(Color* pixel, uint32 rgba)
{
    static_assert(sizeof(Color) == 4);
    std::memcpy(static_cast<void*>(pixel), &rgba, sizeof(rgba));
}

static_assert(std::endian::native == std::endian::little, "the word layouts below assume a little-endian host");

// Words are little-endian: a Color r, g, b, a is r | g << 8 | b << 16 | a << 24.
inline void BGRToRGBA(const uint8* src, Color* dst, uint32 count)
{
    // Four bytes from each pixel: b, g, r and the next pixel's first byte,
    // which the byte swap moves out. The last pixel is done alone, so no
    // byte past the row is read.
    uint32 x = 0;
    for (; x + 1 < count; ++x, src += 3)
    {
        StoreWord(dst + x, (__builtin_bswap32(LoadWord(src)) >> 8) | 0xFF000000u);
    }
    if (x < count)
    {
        dst[x] = Color(src[2], src[1], src[0], 255);
    }
}

// Red, green, blue to opaque Color.
inline void RGBToRGBA(const uint8* src, Color* dst, uint32 count)
{
    constexpr uint32 Opaque = 0xFF000000u;
    uint32 x = 0;
    for (; x + 4 <= count; x += 4, src += 12)
    {
        const uint32 w0 = LoadWord(src);     // r0 g0 b0 r1
        const uint32 w1 = LoadWord(src + 4); // g1 b1 r2 g2
        const uint32 w2 = LoadWord(src + 8); // b2 r3 g3 b3
        StoreWord(dst + x, (w0 & 0xFFFFFF) | Opaque);
        StoreWord(dst + x + 1, (w0 >> 24) | ((w1 & 0xFFFF) << 8) | Opaque);
        StoreWord(dst + x + 2, (w1 >> 16) | ((w2 & 0xFF) << 16) | Opaque);
        StoreWord(dst + x + 3, (w2 >> 8) | Opaque);
    }
    for (; x < count; ++x, src += 3)
    {
        dst[x] = Color(src[0], src[1], src[2], 255);
    }
}

// Blue, green, red, alpha to Color; with opaque the fourth byte is ignored.
inline void BGRAToRGBA(const uint8* src, Color* dst, uint32 count, bool opaque)
{
    const uint32 alphaMask = opaque ? 0 : 0xFF000000u;
    const uint32 alphaFill = opaque ? 0xFF000000u : 0;
    for (uint32 x = 0; x < count; ++x, src += 4)
    {
        const uint32 w = LoadWord(src);
        StoreWord(dst + x, (w & 0xFF00) | ((w >> 16) & 0xFF) | ((w & 0xFF) << 16) | (w & alphaMask) | alphaFill);
    }
}

} // namespace sorv::imageImpl
