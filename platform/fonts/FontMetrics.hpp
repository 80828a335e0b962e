#pragma once
// The numbers a face reports, shaped like the GDI records the engine's font
// code was written against: the cell metrics of a font and the box of one
// glyph, with the glyph bitmap formats by their GDI numbers.

#include <cstdint>

namespace sorv::platform::fonts {

struct TextMetrics
{
    std::int32_t tmHeight = 0;
    std::int32_t tmAscent = 0;
    std::int32_t tmDescent = 0;
    std::int32_t tmInternalLeading = 0;
    std::int32_t tmExternalLeading = 0;
    std::int32_t tmAveCharWidth = 0;
    std::int32_t tmMaxCharWidth = 0;
    std::int32_t tmWeight = 0;
    std::uint8_t tmItalic = 0;
};

struct GlyphMetrics
{
    std::uint32_t blackBoxX = 0;
    std::uint32_t blackBoxY = 0;
    // The black box's top-left corner from the pen, y up from the baseline.
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::int16_t cellIncX = 0;
    std::int16_t cellIncY = 0;
};

namespace GlyphFormat {
// One bit a pixel, most significant first, rows padded to 32 bits.
inline constexpr std::int32_t Bitmap = 1;
// One byte a pixel, rows padded to 4 bytes, levels 0..4, 0..16 and 0..64.
inline constexpr std::int32_t Gray2 = 4;
inline constexpr std::int32_t Gray4 = 5;
inline constexpr std::int32_t Gray8 = 6;
} // namespace GlyphFormat

// What a glyph query answers when the glyph cannot be had.
inline constexpr std::uint32_t GlyphError = 0xFFFFFFFFu;

// What each pixel of an outlined glyph's four-times rendering is.
enum class OutlineMark : std::uint8_t
{
    Background = 0,
    Fill = 1,
    Stroke = 2,
};

} // namespace sorv::platform::fonts
