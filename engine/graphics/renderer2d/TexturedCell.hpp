#pragma once
// A rectangle in target pixels and the texture's uv rectangle drawn over
// it: one glyph of a text.

#include "engine/graphics/renderer2d/RectEdges.hpp"

namespace sorv {

struct TexturedCell
{
    RectEdges rect;
    RectEdges uv;
};

} // namespace sorv
