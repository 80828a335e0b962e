#pragma once
// GDI's row layouts of glyph bitmaps, and the conversion of a rendered
// coverage row (one byte a pixel, 0..255) into them.

#include <cstdint>

namespace sorv::platform::fonts {

// The bytes between two rows of a bitmap of that width in the format; 0 for
// a format that has no bitmap.
std::uint32_t GlyphPitch(std::int32_t format, std::uint32_t width);
// The top level of a grey format (4, 16 or 64); 0 for the 1-bit format and
// formats without a bitmap.
std::uint32_t GlyphLevels(std::int32_t format);
// Writes one row of `width` coverage bytes into dest in the format (dest
// holds GlyphPitch bytes; the padding is zeroed).
void WriteGlyphRow(std::int32_t format, const std::uint8_t* coverage, std::uint32_t width, std::uint8_t* dest);

} // namespace sorv::platform::fonts
