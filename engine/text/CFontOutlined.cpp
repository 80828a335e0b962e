// Outlined fonts: each glyph rendered four times larger, filled and
// stroked, reduced 4 x 4 into the finished colours of an RGBA atlas.

#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/ISorvantTexture.hpp"
#include "engine/image/Image.hpp"
#include "engine/text/AtlasFill.hpp"
#include "engine/text/CFont.hpp"
#include "engine/text/GlyphUnits.hpp"
#include "engine/text/OutlinedGlyph.hpp"
#include "engine/text/TextPixels.hpp"

namespace sorv {

namespace fonts = platform::fonts;

// The counterpart of cacheGlyphs for outlined fonts, with the same fill loop and cell placement.
// The colours are computed on the CPU into cells and uploaded from there, so m_glyphBuffer is not
// used.
bool CFont::cacheOutlinedGlyphs(FontData& font, const String& text)
{
    ensureAtlas(font);
    // One width serves the whole atlas, because setOutline refuses changes once ensureAtlas has
    // made it.
    const int32 penWidth = OutlinePenWidth(font.outline);
    const int32 ascent = font.metrics.tmAscent;
    std::vector<fonts::OutlineMark> marks;
    Image cells;
    return FillAtlas(
        font, text, [&] { growAtlas(font); },
        [&](char16_t ch)
        {
            fonts::GlyphMetrics gm;
            // This call only measures; the pixels are made by RenderOutlinedCells once a place is
            // known.
            const uint32 size = font.face->glyph(ch, fonts::GlyphFormat::Gray8, gm, 0, nullptr);
            const OutlinedBox box = OutlinedBoxOf(gm, ascent, penWidth);
            // The limits apply to the reduced box, which is what the atlas stores. A box that
            // exceeds them would not fit after growing either, so it gets an entry without pixels.
            if (IsControlUnit(ch) || size == 0 || size == fonts::GlyphError || !box.renderable ||
                box.w > font.atlasWidth || box.h > AtlasMaxHeight)
            {
                // The measures come at four times the drawn size and are brought down here: a
                // cellIncX of 50 becomes an advance of 12. The 0 in the byte count makes the
                // layout advance without drawing.
                font.glyphs.emplace(ch, GlyphInfo{font.penX,
                                                  font.penY,
                                                  int32(gm.blackBoxX >> 2),
                                                  int32(gm.blackBoxY >> 2),
                                                  box.top,
                                                  0,
                                                  gm.cellIncX / 4,
                                                  box.originX,
                                                  {}});
                return UnitCaching::Cached;
            }
            Point cell;
            // Placing comes before rendering, so a glyph that finds no room costs only its
            // measuring.
            if (!placeCell(font, box.w, box.h, box.top, cell))
            {
                return UnitCaching::NoRoom;
            }
            const Rect placed{cell.x, cell.y, box.w, box.h};
            // size is the byte count of the measured glyph, not of the stored RGBA cell; the
            // layout and glyphSlice only test it against zero.
            font.glyphs.emplace(ch, GlyphInfo{cell.x, cell.y, box.w, box.h, box.top, int32(size), gm.cellIncX / 4,
                                              box.originX, AtlasUV(font, placed)});
            RenderOutlinedCells(*font.face, ch, penWidth, box, font.outline, marks, cells);
            ISorvantTexture* textures = SorvantEngine::GetTexture();
            return textures && textures->mapOutlineFont(font.atlas, placed, cells) ? UnitCaching::Cached
                                                                                   : UnitCaching::UploadFailed;
        });
}

} // namespace sorv
