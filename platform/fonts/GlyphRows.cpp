/*
 * Sizes and fills glyph rows padded to four bytes, either packed as bits or scaled to a grey level
 * per byte.
 */
#include "platform/fonts/GlyphRows.hpp"

#include "platform/fonts/FontMetrics.hpp"

#include <cstring>

namespace sorv::platform::fonts {

std::uint32_t GlyphLevels(std::int32_t format)
{
    switch (format)
    {
    case GlyphFormat::Gray2:
        return 4;
    case GlyphFormat::Gray4:
        return 16;
    case GlyphFormat::Gray8:
        return 64;
    default:
        return 0;
    }
}

std::uint32_t GlyphPitch(std::int32_t format, std::uint32_t width)
{
    if (format == GlyphFormat::Bitmap)
    {
        // Rounds up to whole 32-bit words: width 33 takes 8 bytes.
        return (width + 31) / 32 * 4;
    }
    return GlyphLevels(format) ? (width + 3) / 4 * 4 : 0;
}

void WriteGlyphRow(std::int32_t format, const std::uint8_t* coverage, std::uint32_t width, std::uint8_t* dest)
{
    std::memset(dest, 0, GlyphPitch(format, width));
    if (format == GlyphFormat::Bitmap)
    {
        for (std::uint32_t x = 0; x < width; ++x)
        {
            // Half coverage or more sets the pixel, leftmost pixel in the top bit.
            if (coverage[x] >= 128)
            {
                dest[x / 8] |= std::uint8_t(0x80u >> (x % 8));
            }
        }
        return;
    }
    const std::uint32_t levels = GlyphLevels(format);
    for (std::uint32_t x = 0; x < width; ++x)
    {
        // Adding 127 rounds to the nearest level: with 64 levels, coverage 255 gives 64 and 128
        // gives 32.
        dest[x] = std::uint8_t((coverage[x] * levels + 127) / 255);
    }
}

} // namespace sorv::platform::fonts
