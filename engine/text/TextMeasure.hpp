#pragma once
// Measuring text without drawing or caching: cached glyphs by their
// entries, the others by the face's metrics alone.

#include "engine/core/Rect.hpp"
#include "engine/text/FontData.hpp"

namespace sorv {

// How one printable unit moves the pen.
struct UnitMeasure
{
    bool pixels = false;
    int32 originX = 0;
    int32 advance = 0;
    // The empty space right of the black box.
    int32 trail = 0;
};

UnitMeasure MeasureUnit(FontData& font, char16_t ch);

// int((tmHeight / q) x lineSpacing), q = 4 for an Outlined font, else 1.
int32 LineHeight(const FontData& font, double lineSpacing);
// 8 x the width of " ".
int32 TabWidth(FontData& font, double lineSpacing);

// {0, 0, width, lines x line height}.
Rect MeasureText(FontData& font, const String& text, double lineSpacing);
// The leading units that fit on the first line within maxWidth (an LF counted).
int32 FitCount(FontData& font, const String& text, double maxWidth);

} // namespace sorv
