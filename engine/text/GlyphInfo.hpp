#pragma once
// One cached glyph of a font: its cell in the atlas and how it stands on
// the line.

#include "engine/core/Types.hpp"
#include "engine/graphics/renderer2d/RectEdges.hpp"

namespace sorv {

struct GlyphInfo
{
    int32 x = 0;
    int32 y = 0;
    int32 w = 0;
    int32 h = 0;
    // From the top of the line to the top of the cell.
    int32 offsetY = 0;
    // 0: no pixels, never drawn.
    int32 bitmapBytes = 0;
    int32 advance = 0;
    // From the pen to the black box.
    int32 originX = 0;
    // The cell in texture coordinates of the atlas it was cached in (an
    // atlas that grows drops every glyph), for glyphs with pixels.
    RectEdges uv;
};

} // namespace sorv
