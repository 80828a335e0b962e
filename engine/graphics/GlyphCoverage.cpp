/*
 * Converts font bitmaps to coverage bytes one row at a time, with no state between rows.
 */
#include "engine/graphics/GlyphCoverage.hpp"

#include <algorithm>

namespace sorv {

namespace {

uint32 TopGreyLevel(int32 glyphFormat)
{
    switch (glyphFormat)
    {
    case GlyphFormat::Grey4:
        return 4;
    case GlyphFormat::Grey16:
        return 16;
    default:
        return 64;
    }
}

} // namespace

std::size_t GlyphRowBytes(int32 glyphFormat, uint32 width)
{
    // Rounds up to whole bytes: 9 one-bit pixels take 2.
    return glyphFormat == GlyphFormat::OneBit ? (std::size_t{width} + 7) / 8 : width;
}

void GlyphRowToCoverage(int32 glyphFormat, const uint8* source, uint32 width, uint8* coverage)
{
    if (glyphFormat == GlyphFormat::OneBit)
    {
        for (uint32 j = 0; j < width; ++j)
        {
            // Pixel 0 is bit 7 of byte 0; pixel 9 is bit 6 of byte 1.
            const bool set = (source[j / 8] >> (7 - j % 8)) & 1;
            coverage[j] = set ? 255 : 0;
        }
        return;
    }
    const uint32 top = TopGreyLevel(glyphFormat);
    for (uint32 j = 0; j < width; ++j)
    {
        // Multiplying first keeps the fraction: level 8 of 16 gives 127.
        coverage[j] = static_cast<uint8>(std::min<uint32>(source[j], top) * 255 / top);
    }
}

} // namespace sorv
