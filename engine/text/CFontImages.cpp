// Text put into the pixels of an Image on the CPU, without the atlas: the
// layout walk in integers, each glyph rendered again and laid into the
// pixels under its box.

#include "engine/image/Image.hpp"
#include "engine/text/CFont.hpp"
#include "engine/text/GlyphUnits.hpp"
#include "engine/text/OutlinedGlyph.hpp"
#include "engine/text/TextMeasure.hpp"
#include "engine/text/TextPixels.hpp"
#include "platform/fonts/GlyphRows.hpp"

#include <algorithm>

namespace sorv {

namespace fonts = platform::fonts;

namespace {

// The coverage (0..255) of bitmap pixel (x, y).
uint32 Sample(const uint8* bits, int32 pitch, int32 format, int32 x, int32 y)
{
    const uint8* row = bits + std::size_t(y) * std::size_t(pitch);
    if (format == fonts::GlyphFormat::Bitmap)
    {
        return (row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
    }
    return uint32(std::min<uint32>(row[x], 64)) * 255 / 64;
}

// Calls fn(pixel, i, j) for every pixel of the w x h box at (x0, y0) that
// lies inside the image, (i, j) being its place in the box.
template <class Fn>
void ForBoxInImage(Image& image, int64 x0, int64 y0, int32 w, int32 h, Fn&& fn)
{
    const int64 left = std::max<int64>(0, x0);
    const int64 top = std::max<int64>(0, y0);
    const int64 right = std::min<int64>(image.width(), x0 + w);
    const int64 bottom = std::min<int64>(image.height(), y0 + h);
    for (int64 y = top; y < bottom; ++y)
    {
        Color* row = image[uint32(y)];
        for (int64 x = left; x < right; ++x)
        {
            fn(row[x], int32(x - x0), int32(y - y0));
        }
    }
}

struct ImageWalk
{
    Point pos;
    int32 lineHeight = 0;
    int32 tab = 0;
    int32 penX = 0;
    int32 penY = 0;
    int32 lineWidth = 0;
    int32 maxWidth = 0;
    int32 trail = 0;
    int32 lines = 1;

    // Moves over a control unit; false for any other unit.
    bool control(char16_t c)
    {
        if (!IsControlUnit(c))
        {
            return false;
        }
        if (c == u'\n')
        {
            penY += lineHeight;
            penX = pos.x;
            lineWidth = 0;
        }
        else if (c == u'\t' && tab > 0)
        {
            const int32 moved = penX + tab - (penX - pos.x) % tab;
            lineWidth += moved - penX;
            penX = moved;
        }
        maxWidth = std::max(maxWidth, lineWidth);
        return true;
    }
    void advance(int32 by)
    {
        penX += by;
        lineWidth += by;
        maxWidth = std::max(maxWidth, lineWidth - trail);
    }
    Rect result() const { return Rect{pos.x, pos.y, maxWidth, lines * lineHeight}; }
};

} // namespace

Rect CFont::blendTextIntoImage(uint32 id, Image& image, const String& text, const Point& pos,
                               const TextDrawOptions& options)
{
    return textIntoImage(id, image, text, pos, options, true);
}

Rect CFont::writeTextIntoImage(uint32 id, Image& image, const String& text, const Point& pos,
                               const TextDrawOptions& options)
{
    return textIntoImage(id, image, text, pos, options, false);
}

Rect CFont::textIntoImage(uint32 id, Image& image, const String& text, const Point& pos,
                          const TextDrawOptions& options, bool blend)
{
    const auto data = font(id);
    if (!data)
    {
        return Rect{pos.x, pos.y, 0, 0};
    }
    FontData& f = *data;
    ImageWalk walk;
    walk.pos = pos;
    walk.lineHeight = LineHeight(f, options.lineSpacing);
    walk.penX = pos.x;
    walk.penY = pos.y;
    if (text.includes(u'\t'))
    {
        walk.tab = TabWidth(f, options.lineSpacing);
    }
    const Color c = options.color;
    const int32 format = f.outlined ? fonts::GlyphFormat::Gray8
                         : f.aliased ? fonts::GlyphFormat::Bitmap
                                     : fonts::GlyphFormat::Gray8;
    const int32 penWidth = OutlinePenWidth(f.outline);
    std::vector<fonts::OutlineMark> marks;
    Image cells;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char16_t ch = text[i];
        if (i > 0 && text[i - 1] == u'\n')
        {
            ++walk.lines;
        }
        if (walk.control(ch))
        {
            continue;
        }
        fonts::GlyphMetrics gm;
        const uint32 size = f.face->glyph(ch, format, gm, 0, nullptr);
        const bool pixels = size != 0 && size != fonts::GlyphError;
        if (f.outlined)
        {
            const OutlinedBox box = OutlinedBoxOf(gm, f.metrics.tmAscent, penWidth);
            if (!pixels || !box.renderable)
            {
                walk.advance(gm.cellIncX / 4);
                continue;
            }
            if (walk.penX == pos.x)
            {
                walk.penX -= box.originX;
                walk.lineWidth -= box.originX;
            }
            RenderOutlinedCells(*f.face, ch, penWidth, box, f.outline, marks, cells);
            ForBoxInImage(image, int64(walk.penX) + box.originX, int64(walk.penY) + box.top, box.w, box.h,
                          [&](Color& pixel, int32 x, int32 y) {
                              const Color cell = cells[uint32(y)][x];
                              blend ? BlendCell(pixel, cell, c) : WriteCell(pixel, cell, c);
                          });
            walk.trail = -(penWidth / 4);
            walk.advance((gm.cellIncX + 3) / 4);
            continue;
        }
        if (!pixels || int64(gm.blackBoxX) * gm.blackBoxY > MaxGlyphCellArea)
        {
            walk.advance(gm.cellIncX);
            continue;
        }
        if (m_glyphBuffer.size() < size)
        {
            m_glyphBuffer.resize(size + size / 2);
        }
        if (f.face->glyph(ch, format, gm, uint32(m_glyphBuffer.size()), m_glyphBuffer.data()) == fonts::GlyphError)
        {
            walk.advance(gm.cellIncX);
            continue;
        }
        if (walk.penX == pos.x)
        {
            walk.penX -= gm.originX;
            walk.lineWidth -= gm.originX;
        }
        const int32 pitch = int32(fonts::GlyphPitch(format, gm.blackBoxX));
        const uint8* bits = m_glyphBuffer.data();
        ForBoxInImage(image, int64(walk.penX) + gm.originX, int64(walk.penY) + f.metrics.tmAscent - gm.originY,
                      int32(gm.blackBoxX), int32(gm.blackBoxY), [&](Color& pixel, int32 x, int32 y) {
                          const uint32 v = Sample(bits, pitch, format, x, y);
                          blend ? BlendCoverage(pixel, c, v) : WriteCoverage(pixel, c, v);
                      });
        walk.trail = gm.cellIncX - int32(gm.blackBoxX) - gm.originX;
        walk.advance(gm.cellIncX);
    }
    return walk.result();
}

} // namespace sorv
