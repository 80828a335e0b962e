/*
 * Measures text by walking its units and asking MeasureUnit how each moves the pen. MeasureText
 * leaves lines, tabs and edges to TextPen, while FitCount keeps its own pen for the first line and
 * stops once it is too wide. Neither adds to the glyph table, so measuring does not fix the set of
 * cached glyphs.
 */
#include "engine/text/TextMeasure.hpp"

#include "engine/text/GlyphUnits.hpp"
#include "engine/text/OutlinedGlyph.hpp"
#include "engine/text/TextPen.hpp"
#include "engine/text/TextPixels.hpp"

#include <algorithm>

namespace sorv {

namespace fonts = platform::fonts;

UnitMeasure MeasureUnit(FontData& font, char16_t ch)
{
    UnitMeasure m;
    const GlyphInfo* found = font.glyphs.find(ch);
    if (found)
    {
        const GlyphInfo& g = *found;
        m.pixels = g.bitmapBytes != 0;
        m.originX = g.originX;
        m.advance = g.advance;
        m.trail = g.advance - g.originX - g.w;
        return m;
    }
    fonts::GlyphMetrics gm;
    // Without a buffer the call serves for the metrics and the size alone. A size of 0 or
    // GlyphError means no pixels, but the advance is still used.
    const uint32 size = font.face->glyph(ch, fonts::GlyphFormat::Gray4, gm, 0, nullptr);
    m.pixels = size != 0 && size != fonts::GlyphError;
    if (font.outlined)
    {
        const OutlinedBox box = OutlinedBoxOf(gm, font.metrics.tmAscent, OutlinePenWidth(font.outline));
        m.pixels = m.pixels && box.renderable;
        m.originX = box.originX;
        m.advance = gm.cellIncX / 4;
        // At drawn scale, like the cached entries: an advance of 20 with a box 15 wide at origin 1
        // leaves 4.
        m.trail = m.advance - box.w - box.originX;
    }
    else
    {
        m.pixels = m.pixels && int64(gm.blackBoxX) * gm.blackBoxY <= MaxGlyphCellArea;
        m.originX = gm.originX;
        m.advance = gm.cellIncX;
        m.trail = gm.cellIncX - int32(gm.blackBoxX) - gm.originX;
    }
    return m;
}

int32 LineHeight(const FontData& font, double lineSpacing)
{
    const int32 q = font.outlined ? 4 : 1;
    // The integer division comes first: an Outlined tmHeight of 162 gives 40, and spacing 1.5
    // makes that 60.
    return int32((font.metrics.tmHeight / q) * lineSpacing);
}

int32 TabWidth(FontData& font, double lineSpacing)
{
    // The measured text holds no TAB, so this does not call itself again. Spacing affects only the
    // height, not this width.
    return 8 * MeasureText(font, String(u" "), lineSpacing).w;
}

Rect MeasureText(FontData& font, const String& text, double lineSpacing)
{
    TextPen<int32> pen(0, 0, LineHeight(font, lineSpacing));
    const auto tabWidth = [&] { return TabWidth(font, lineSpacing); };
    pen.walk(text, tabWidth,
             [&](std::size_t, char16_t c)
             {
                 const UnitMeasure m = MeasureUnit(font, c);
                 if (!m.pixels)
                 {
                     // The trail of the last glyph with pixels stays in the pen, so it is still
                     // taken off the line's width.
                     pen.advance(m.advance);
                     return;
                 }
                 pen.inkAt(m.originX);
                 pen.advanceInked(m.advance, m.trail);
             });
    return Rect{0, 0, pen.width(), pen.height()};
}

// Adds whole advances and, unlike MeasureText, does not take off the trailing space. With advances
// of 10 and maxWidth 25, the third unit brings the width to 30 and the count goes back from 3 to
// 2.
int32 FitCount(FontData& font, const String& text, double maxWidth)
{
    int32 count = 0;
    int32 pen = 0;
    int32 width = 0;
    int32 tab = -1;
    for (std::size_t i = 0; i < text.size() && width <= maxWidth; ++i)
    {
        ++count;
        const char16_t c = text[i];
        if (c == u'\n')
        {
            // The width still fits here, so the LF stays in the count.
            break;
        }
        if (c == u'\t')
        {
            if (tab < 0)
            {
                tab = TabWidth(font, 1.0);
            }
            const int32 moved = NextTabStop(pen, 0, tab);
            width += moved - pen;
            pen = moved;
            continue;
        }
        if (IsControlUnit(c))
        {
            continue;
        }
        const UnitMeasure m = MeasureUnit(font, c);
        // Same rule as TextPen::inkAt: at the left edge the bearing is taken off, so origin 2 and
        // advance 10 leave the pen at 8.
        if (m.pixels && pen == 0)
        {
            pen -= m.originX;
            width -= m.originX;
        }
        pen += m.advance;
        width += m.advance;
    }
    if (width > maxWidth)
    {
        // Only the last unit can have passed the limit, since the loop tests the width before each
        // one. A negative maxWidth skips the loop, and the max keeps the count at 0.
        count = std::max(0, count - 1);
    }
    return count;
}

} // namespace sorv
