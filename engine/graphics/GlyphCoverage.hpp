#pragma once
// Glyph bitmaps as the font code hands them over, turned into the coverage
// bytes of an A8 atlas (0 transparent to 255 opaque).

#include "engine/core/Types.hpp"

#include <cstddef>

namespace sorv {

// The glyph formats, numbered as the font code numbers them.
namespace GlyphFormat {
inline constexpr int32 OneBit = 1; // one bit a pixel, most significant first
inline constexpr int32 Grey4 = 4;  // one byte a pixel, levels 0 to 4
inline constexpr int32 Grey16 = 5; // levels 0 to 16
// Any other number: levels 0 to 64.
} // namespace GlyphFormat

// The bytes of one source row that `width` pixels take.
std::size_t GlyphRowBytes(int32 glyphFormat, uint32 width);

// Converts one source row of `width` pixels. A grey level above the
// format's top counts as the top (full coverage).
void GlyphRowToCoverage(int32 glyphFormat, const uint8* source, uint32 width, uint8* coverage);

} // namespace sorv
