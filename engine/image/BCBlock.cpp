/*
 * Packs and unpacks the 8-byte parts of compressed 4 x 4 blocks. The colour functions touch only
 * r, g and b and the alpha functions only a, so a block with both parts takes one of each over the
 * same pixels. Colour encoding fits a line, takes its two ends, builds four palette colours and
 * picks the nearest for each pixel; only then are the ends packed and put in order. That order
 * tells the decoders which palette to build, so the encoders that store endpoints put the larger
 * one first.
 */
#include "engine/image/BCBlock.hpp"

#include <algorithm>
#include <cmath>

namespace sorv::bc {

namespace {

struct RGB
{
    int32 c[3];
};

uint16 ReadU16(const uint8* p)
{
    return static_cast<uint16>(p[0] | (p[1] << 8));
}

void WriteU16(uint8* p, uint32 value)
{
    p[0] = static_cast<uint8>(value);
    p[1] = static_cast<uint8>(value >> 8);
}

void WriteU32(uint8* p, uint32 value)
{
    for (int i = 0; i < 4; ++i)
    {
        p[i] = static_cast<uint8>(value >> (8 * i));
    }
}

// Each field moves to the top of its byte and the low bits stay zero: 0xFFFF becomes (248, 252,
// 248).
RGB Expand565(uint16 c)
{
    return {{(c >> 11) << 3, ((c >> 5) & 0x3F) << 2, (c & 0x1F) << 3}};
}

// Drops the low 3, 2 and 3 bits without rounding, so it undoes Expand565 exactly; (255, 128, 8)
// packs to 0xFC01. Channels must lie in 0..255, which FitEndpoints ensures.
uint32 Pack565(const RGB& c)
{
    return (static_cast<uint32>(c.c[0] & 0xF8) << 8) | (static_cast<uint32>(c.c[1] & 0xFC) << 3) |
           (static_cast<uint32>(c.c[2]) >> 3);
}

// Endpoints by a least-squares line through the block along the channel
// with the largest range. The sums reach about 4e9, hence 64 bits.
void FitEndpoints(const BlockPixels& pixels, RGB& a, RGB& b)
{
    int32 lo[3] = {255, 255, 255};
    int32 hi[3] = {0, 0, 0};
    for (const auto& p : pixels)
    {
        for (int ch = 0; ch < 3; ++ch)
        {
            lo[ch] = std::min<int32>(lo[ch], p[ch]);
            hi[ch] = std::max<int32>(hi[ch], p[ch]);
        }
    }
    int axis = 0;
    for (int ch = 1; ch < 3; ++ch)
    {
        if (hi[ch] - lo[ch] > hi[axis] - lo[axis])
        {
            axis = ch;
        }
    }
    // The ends are ordered on this channel only. Another channel may fall while this one rises, so
    // a can still pack to the smaller number; EncodeColor deals with that.
    a.c[axis] = hi[axis];
    b.c[axis] = lo[axis];

    int64 sumX = 0;
    int64 sumXX = 0;
    for (const auto& p : pixels)
    {
        sumX += p[axis];
        sumXX += static_cast<int64>(p[axis]) * p[axis];
    }
    // This is 256 times the variance of the axis channel. Intercept and slope below carry the same
    // factor, so each endpoint is divided, and truncated, just once.
    const int64 denominator = 16 * sumXX - sumX * sumX;
    for (int ch = 0; ch < 3; ++ch)
    {
        if (ch == axis)
        {
            continue;
        }
        // A flat axis (denominator 0) means every channel is flat.
        if (lo[ch] == hi[ch] || denominator == 0)
        {
            a.c[ch] = b.c[ch] = lo[ch];
            continue;
        }
        int64 sumY = 0;
        int64 sumXY = 0;
        for (const auto& p : pixels)
        {
            sumY += p[ch];
            sumXY += static_cast<int64>(p[axis]) * p[ch];
        }
        const int64 intercept = sumY * sumXX - sumXY * sumX;
        const int64 slope = 16 * sumXY - sumX * sumY;
        // The fitted line may leave the byte range at its ends, hence the clamp.
        a.c[ch] = static_cast<int32>(std::clamp<int64>((intercept + slope * hi[axis]) / denominator, 0, 255));
        b.c[ch] = static_cast<int32>(std::clamp<int64>((intercept + slope * lo[axis]) / denominator, 0, 255));
    }
}

int32 DistanceSquared(const uint8* p, const RGB& c)
{
    int32 sum = 0;
    for (int ch = 0; ch < 3; ++ch)
    {
        const int32 d = p[ch] - c.c[ch];
        sum += d * d;
    }
    return sum;
}

} // namespace

void DecodeColor(const uint8* block, BlockPixels& pixels)
{
    const uint16 c0 = ReadU16(block);
    const uint16 c1 = ReadU16(block + 2);
    RGB palette[4] = {Expand565(c0), Expand565(c1), {}, {}};
    for (int ch = 0; ch < 3; ++ch)
    {
        const int32 e0 = palette[0].c[ch];
        const int32 e1 = palette[1].c[ch];
        // The order of the packed values selects the mode: two blends at thirds (248 and 0 give
        // 165 and 83), or one midpoint with black as the fourth entry.
        if (c0 > c1)
        {
            palette[2].c[ch] = (2 * e0 + e1 + 1) / 3;
            palette[3].c[ch] = (e0 + 2 * e1 + 1) / 3;
        }
        else
        {
            palette[2].c[ch] = (e0 + e1 + 1) >> 1;
            palette[3].c[ch] = 0;
        }
    }
    for (int y = 0; y < 4; ++y)
    {
        const uint8 row = block[4 + y];
        for (int x = 0; x < 4; ++x)
        {
            // One byte per row, with the leftmost pixel in the lowest two bits.
            const RGB& c = palette[(row >> (2 * x)) & 3];
            uint8* p = pixels[4 * y + x];
            p[0] = static_cast<uint8>(c.c[0]);
            p[1] = static_cast<uint8>(c.c[1]);
            p[2] = static_cast<uint8>(c.c[2]);
        }
    }
}

void DecodeExplicitAlpha(const uint8* block, BlockPixels& pixels)
{
    for (int y = 0; y < 4; ++y)
    {
        const uint16 row = ReadU16(block + 2 * y);
        for (int x = 0; x < 4; ++x)
        {
            // Times 17 spreads 0..15 over the whole byte: 15 gives 255 and 8 gives 136.
            pixels[4 * y + x][3] = static_cast<uint8>(((row >> (4 * x)) & 0xF) * 17);
        }
    }
}

void DecodeInterpolatedAlpha(const uint8* block, BlockPixels& pixels)
{
    const int32 a0 = block[0];
    const int32 a1 = block[1];
    int32 palette[8] = {a0, a1};
    if (a0 > a1)
    {
        for (int k = 2; k < 8; ++k)
        {
            // Codes 2 to 7 step evenly from a0 towards a1: code 2 is (6 * a0 + a1) / 7, code 7 is
            // (a0 + 6 * a1) / 7.
            palette[k] = ((8 - k) * a0 + (k - 1) * a1) / 7;
        }
    }
    else
    {
        for (int k = 2; k < 6; ++k)
        {
            palette[k] = ((6 - k) * a0 + (k - 1) * a1) / 5;
        }
        palette[6] = 0;
        palette[7] = 255;
    }
    // The 3-bit codes cross byte borders (pixel 2 uses bits 6 to 8), so the six bytes are joined
    // into one number first.
    uint64 codes = 0;
    for (int i = 0; i < 6; ++i)
    {
        codes |= static_cast<uint64>(block[2 + i]) << (8 * i);
    }
    for (int i = 0; i < 16; ++i)
    {
        pixels[i][3] = static_cast<uint8>(palette[(codes >> (3 * i)) & 7]);
    }
}

void EncodeColor(const BlockPixels& pixels, uint8* block)
{
    RGB a{};
    RGB b{};
    FitEndpoints(pixels, a, b);
    RGB palette[4] = {a, b, {}, {}};
    for (int ch = 0; ch < 3; ++ch)
    {
        palette[2].c[ch] = (2 * a.c[ch] + b.c[ch]) / 3;
        palette[3].c[ch] = (a.c[ch] + 2 * b.c[ch]) / 3;
    }
    uint32 indices = 0;
    for (int i = 0; i < 16; ++i)
    {
        uint32 best = 0;
        int32 bestDistance = DistanceSquared(pixels[i], palette[0]);
        for (uint32 k = 1; k < 4; ++k)
        {
            const int32 distance = DistanceSquared(pixels[i], palette[k]);
            // Strictly less, so equal distances keep the lower index; a flat block uses index 0
            // throughout.
            if (distance < bestDistance)
            {
                best = k;
                bestDistance = distance;
            }
        }
        indices |= best << (2 * i);
    }
    uint32 c0 = Pack565(a);
    uint32 c1 = Pack565(b);
    if (c0 < c1)
    {
        std::swap(c0, c1);
        // Swapping the ends exchanges entries 0 with 1 and 2 with 3, which is a flip of the low
        // bit in every 2-bit index.
        indices ^= 0x55555555u;
    }
    else if (c0 == c1)
    {
        // Keeps colour0 > colour1, so the block stays in four-colour mode.
        c0 |= 0x20u;
        c1 &= ~0x20u;
    }
    WriteU16(block, c0);
    WriteU16(block + 2, c1);
    WriteU32(block + 4, indices);
}

void EncodeExplicitAlpha(const BlockPixels& pixels, uint8* block)
{
    for (int i = 0; i < 16; i += 2)
    {
        // Rounds to the nearest multiple of 17, the reverse of DecodeExplicitAlpha: 8 becomes 0
        // and 9 becomes 1. The even pixel goes into the low half of the byte.
        const auto quantise = [](uint8 alpha)
        { return std::clamp(static_cast<int32>(std::floor(alpha * (1.0f / 17.0f) + 0.5f)), 0, 15); };
        block[i / 2] = static_cast<uint8>(quantise(pixels[i][3]) | (quantise(pixels[i + 1][3]) << 4));
    }
}

void EncodeInterpolatedAlpha(const BlockPixels& pixels, uint8* block)
{
    int32 lo = 255;
    int32 hi = 0;
    for (const auto& p : pixels)
    {
        lo = std::min<int32>(lo, p[3]);
        hi = std::max<int32>(hi, p[3]);
    }
    // The nudge also keeps range below from being zero. The block's own value remains one of the
    // two endpoints, so a flat alpha is stored exactly.
    if (lo == hi)
    {
        // Equal endpoints would select the six-value mode.
        if (hi == 255)
        {
            --lo;
        }
        else
        {
            ++hi;
        }
    }
    block[0] = static_cast<uint8>(hi);
    block[1] = static_cast<uint8>(lo);
    // Positions count up from lo to hi, while the format numbers hi as 0, lo as 1 and the blends
    // from hi downwards.
    static constexpr uint64 codeOfPosition[8] = {1, 7, 6, 5, 4, 3, 2, 0};
    const int32 range = hi - lo;
    uint64 codes = 0;
    for (int i = 0; i < 16; ++i)
    {
        // Rounded to the nearest of eight steps. With lo 0 and hi 255, alpha 100 gives 827 / 255 =
        // 3, hence code 5, which decodes to 109.
        const int32 position = ((pixels[i][3] - lo) * 7 + range / 2) / range;
        codes |= codeOfPosition[position] << (3 * i);
    }
    for (int i = 0; i < 6; ++i)
    {
        block[2 + i] = static_cast<uint8>(codes >> (8 * i));
    }
}

} // namespace sorv::bc
