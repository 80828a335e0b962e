#pragma once
// The pixel arithmetic of text: glyph coverage laid into image pixels, and
// the 4 x 4 reduction of an outlined glyph's four-times rendering into the
// finished (straight-alpha) colours of its cells.

#include "engine/core/Color.hpp"
#include "engine/text/FontOutline.hpp"
#include "platform/fonts/FontMetrics.hpp"

namespace sorv {

class Image;

// Coverage v (0..255) of colour c over the pixel; alpha stays. v = 0 changes nothing.
void BlendCoverage(Color& pixel, const Color& c, uint32 v);
// The pixel becomes c with alpha v x c.a / 255.
void WriteCoverage(Color& pixel, const Color& c, uint32 v);

// The cell (i, j) of a pw-wide four-times rendering: its 16 marks summed as
// blue, green and red bytes (background blue, stroke green, fill red) and
// turned into the cell's colour by the outline's colours.
Color OutlinedCell(const platform::fonts::OutlineMark* marks, int32 pw, int32 i, int32 j, const FontOutline& outline);
// Every cell of a pw x ph rendering (both multiples of 4).
void ReduceOutlined(const platform::fonts::OutlineMark* marks, int32 pw, int32 ph, const FontOutline& outline,
                    Image& cells);

// A finished cell colour, tinted by c, over the pixel (its alpha stays):
// the cell's coverage counts once.
void BlendCell(Color& pixel, const Color& cell, const Color& c);
// The pixel becomes the tinted cell, its alpha included.
void WriteCell(Color& pixel, const Color& cell, const Color& c);

// A pen of `thickness` drawn-text pixels in the four-times rendering.
int32 OutlinePenWidth(const FontOutline& outline);

} // namespace sorv
