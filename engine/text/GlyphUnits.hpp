#pragma once
// How the layout walks see one UTF-16 unit.

#include "engine/core/Types.hpp"

namespace sorv {

// 0x00 to 0x1F and 0x7F to 0x9F: never drawn.
inline bool IsControlUnit(char16_t c)
{
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

// The largest cell, in atlas pixels, a glyph may take: a face claiming a
// larger box (a broken file) gets a glyph without pixels.
inline constexpr int64 MaxGlyphCellArea = 1024 * 1024;

} // namespace sorv
