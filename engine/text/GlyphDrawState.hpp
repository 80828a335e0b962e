#pragma once
// What a per-glyph function sees of each glyph with pixels, and may change
// (its position and colour) before the glyph is drawn.

#include "engine/core/Color.hpp"
#include "engine/core/Vec2.hpp"

namespace sorv {

struct GlyphDrawState
{
    Vec2 position;
    Vec2 origin;
    int32 length = 0;
    int32 index = 0;
    Color color;
    char16_t character = 0;
};

} // namespace sorv
