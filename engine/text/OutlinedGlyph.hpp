#pragma once
// The cell of an outlined glyph: its four-times rendering is the black box
// grown by the pen, rounded up to whole cells of 4 x 4 pixels.

#include "engine/text/FontOutline.hpp"
#include "platform/fonts/FontFace.hpp"

#include <vector>

namespace sorv {

class Image;

struct OutlinedBox
{
    int32 pw = 0;
    int32 ph = 0;
    int32 w = 0;
    int32 h = 0;
    // The drawn-scale origin x and top below the line's top.
    int32 originX = 0;
    int32 top = 0;
    // False when the box is too large to render (a broken face).
    bool renderable = false;
};

// ascent is the four-times font's tmAscent; penWidth the four-times pen.
OutlinedBox OutlinedBoxOf(const platform::fonts::GlyphMetrics& gm, int32 ascent, int32 penWidth);

// Renders the glyph and reduces it into box.w x box.h finished colours; a
// glyph the face cannot draw gives transparent cells.
void RenderOutlinedCells(platform::fonts::FontFace& face, char16_t ch, int32 penWidth, const OutlinedBox& box,
                         const FontOutline& outline, std::vector<platform::fonts::OutlineMark>& marks, Image& cells);

} // namespace sorv
