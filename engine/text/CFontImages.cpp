// Text put into the pixels of an Image on the CPU, without the atlas: the
// layout walk in integers, each glyph rendered again and laid into the
// pixels under its box.

#include "engine/image/Image.hpp"
#include "engine/text/CFont.hpp"
#include "engine/text/GlyphUnits.hpp"
#include "engine/text/OutlinedGlyph.hpp"
#include "engine/text/TextMeasure.hpp"
#include "engine/text/TextPen.hpp"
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
        // Eight pixels share a byte, the leftmost in the highest bit: x = 10 is read from byte 1,
        // shifted right by 5.
        return (row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
    }
    // Gray levels run from 0 to 64 and are stretched to 0..255: 32 becomes 127 and 64 becomes 255.
    // The min keeps a larger byte from exceeding 255.
    return uint32(std::min<uint32>(row[x], 64)) * 255 / 64;
}

// Calls fn(pixel, i, j) for every pixel of the w x h box at (x0, y0) that
// lies inside the image, (i, j) being its place in the box.
template <class Fn> void ForBoxInImage(Image& image, int64 x0, int64 y0, int32 w, int32 h, Fn&& fn)
{
    // The box is clipped before the loops, in 64 bits so that a far-off position does not
    // overflow. A box 10 wide at x0 = -3 covers image columns 0 to 6, and its first visible pixel
    // has i = 3. A box wholly outside leaves an empty range.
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

// Both public variants come here and differ only in how a pixel is combined. Each glyph is
// measured, rendered into scratch storage and copied through ForBoxInImage while the pen tracks
// the position; no atlas entry is read or made.
Rect CFont::textIntoImage(uint32 id, Image& image, const String& text, const Point& pos, const TextDrawOptions& options,
                          bool blend)
{
    const auto data = font(id);
    if (!data)
    {
        // With no font the result is still placed at pos, with zero size.
        return Rect{pos.x, pos.y, 0, 0};
    }
    FontData& f = *data;
    TextPen<int32> pen(pos.x, pos.y, LineHeight(f, options.lineSpacing));
    const Color c = options.color;
    // Outlined glyphs are measured in Gray8 even if the font is aliased, as cacheOutlinedGlyphs
    // does.
    const int32 format = f.outlined  ? fonts::GlyphFormat::Gray8
                         : f.aliased ? fonts::GlyphFormat::Bitmap
                                     : fonts::GlyphFormat::Gray8;
    const int32 penWidth = OutlinePenWidth(f.outline);
    // marks and cells are handed to each outlined glyph's rendering in turn, so their storage can
    // be reused along the text.
    std::vector<fonts::OutlineMark> marks;
    Image cells;
    const auto tabWidth = [&] { return TabWidth(f, options.lineSpacing); };
    pen.walk(text, tabWidth,
             [&](std::size_t, char16_t ch)
             {
                 fonts::GlyphMetrics gm;
                 const uint32 size = f.face->glyph(ch, format, gm, 0, nullptr);
                 // Zero bytes means nothing to draw and GlyphError means a failed call; both must
                 // be excluded before size is used as a length.
                 const bool pixels = size != 0 && size != fonts::GlyphError;
                 if (f.outlined)
                 {
                     const OutlinedBox box = OutlinedBoxOf(gm, f.metrics.tmAscent, penWidth);
                     if (!pixels || !box.renderable)
                     {
                         // The face measures an outlined glyph at four times the drawn size, so
                         // its advance is divided by 4.
                         pen.advance(gm.cellIncX / 4);
                         return;
                     }
                     // inkAt is told the ink's left offset before pen.x() is read for the
                     // position, the same order as in WalkCachedGlyphs.
                     pen.inkAt(box.originX);
                     RenderOutlinedCells(*f.face, ch, penWidth, box, f.outline, marks, cells);
                     ForBoxInImage(image, int64(pen.x()) + box.originX, int64(pen.y()) + box.top, box.w, box.h,
                                   [&](Color& pixel, int32 x, int32 y)
                                   {
                                       const Color cell = cells[uint32(y)][x];
                                       blend ? BlendCell(pixel, cell, c) : WriteCell(pixel, cell, c);
                                   });
                     // With pixels the quarter advance is rounded up, without them it is cut: a
                     // cellIncX of 41 gives 11 here but 10 in the branch above.
                     pen.advanceInked((gm.cellIncX + 3) / 4, -(penWidth / 4));
                     return;
                 }
                 // The product is taken in 64 bits so that a huge box cannot wrap round and pass
                 // the limit. A glyph over it still advances the pen, which keeps the rest of the
                 // text in place.
                 if (!pixels || int64(gm.blackBoxX) * gm.blackBoxY > MaxGlyphCellArea)
                 {
                     pen.advance(gm.cellIncX);
                     return;
                 }
                 // The buffer is the one the atlas code uses, and it only grows; bits is therefore
                 // taken after this point, since a resize may move the storage.
                 if (m_glyphBuffer.size() < size)
                 {
                     m_glyphBuffer.resize(size + size / 2);
                 }
                 if (f.face->glyph(ch, format, gm, uint32(m_glyphBuffer.size()), m_glyphBuffer.data()) ==
                     fonts::GlyphError)
                 {
                     pen.advance(gm.cellIncX);
                     return;
                 }
                 pen.inkAt(gm.originX);
                 const int32 pitch = int32(fonts::GlyphPitch(format, gm.blackBoxX));
                 const uint8* bits = m_glyphBuffer.data();
                 // The glyph's top lies ascent - originY below the pen: with ascent 20 and originY
                 // 15, the first row of pixels lands 5 below pen.y().
                 ForBoxInImage(image, int64(pen.x()) + gm.originX, int64(pen.y()) + f.metrics.tmAscent - gm.originY,
                               int32(gm.blackBoxX), int32(gm.blackBoxY),
                               [&](Color& pixel, int32 x, int32 y)
                               {
                                   const uint32 v = Sample(bits, pitch, format, x, y);
                                   blend ? BlendCoverage(pixel, c, v) : WriteCoverage(pixel, c, v);
                               });
                 // The second value is the space between the ink's right edge and the advance: an
                 // advance of 12 with a box 9 wide at offset 1 leaves 2. It is negative when the
                 // ink overhangs.
                 pen.advanceInked(gm.cellIncX, gm.cellIncX - int32(gm.blackBoxX) - gm.originX);
             });
    // The size is the pen's extent over the whole text, including what fell outside the image.
    return Rect{pos.x, pos.y, pen.width(), pen.height()};
}

} // namespace sorv
