// The glyph atlas: glyphs rendered once per font and atlas generation,
// packed in rows into one texture per font.

#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/ISorvantTexture.hpp"
#include "engine/text/AtlasFill.hpp"
#include "engine/text/CFont.hpp"
#include "engine/text/GlyphUnits.hpp"
#include "platform/fonts/GlyphRows.hpp"

#include <algorithm>
#include <vector>

namespace sorv {

namespace fonts = platform::fonts;

namespace {

DynamicTexture ZeroedAtlas(int32 width, int32 height, TextureFormat format)
{
    // RGBA takes four bytes a pixel and alpha alone one, so a 256 x 128 atlas needs 131072 or
    // 32768 zero bytes. The same factor gives the row pitch passed below.
    const uint32 pixelBytes = format == TextureFormat::R8G8B8A8_Unorm ? 4 : 1;
    const std::vector<uint8> zeros(std::size_t(width) * std::size_t(height) * pixelBytes, 0);
    return DynamicTexture(uint32(width), uint32(height), zeros.data(), zeros.size(), uint32(width) * pixelBytes,
                          format);
}

TextureFormat AtlasFormat(const FontData& font)
{
    return font.outlined ? TextureFormat::R8G8B8A8_Unorm : TextureFormat::A8_Unorm;
}

// The row pitch of the atlas packing: the drawn line's height.
int32 RowHeight(const FontData& font)
{
    // An outlined font's metrics are four times the drawn size: a tmHeight of 96 gives rows 24
    // pixels high.
    return font.outlined ? font.metrics.tmHeight / 4 : font.metrics.tmHeight;
}

} // namespace

void CFont::ensureAtlas(FontData& font)
{
    if (font.atlas.isEmpty())
    {
        font.atlas = ZeroedAtlas(font.atlasWidth, font.atlasHeight, AtlasFormat(font));
    }
}

void CFont::growAtlas(FontData& font)
{
    // The entries name places in the old texture, while the new one starts blank with the pen at
    // its corner. Keeping them would draw empty cells, so each glyph is rendered again when next
    // needed.
    font.glyphs.clear();
    // Half as tall again up to the limit: 256 becomes 384, then 576, as far as AtlasMaxHeight
    // allows.
    font.atlasHeight = std::min(font.atlasHeight + font.atlasHeight / 2, AtlasMaxHeight);
    font.penX = font.penY = font.rowBottom = 0;
    // Slices cut from the old texture keep it alive while they last.
    font.atlas = ZeroedAtlas(font.atlasWidth, font.atlasHeight, AtlasFormat(font));
}

bool CFont::placeCell(FontData& font, int32 w, int32 h, int32 topFromRow, Point& cell)
{
    // A penX of 0 means an empty row, which needs no gap. Otherwise a cell 10 wide at x = 0 has
    // left penX at 11, so the next one starts at 13 with three blank columns between them.
    int32 x = font.penX == 0 ? 0 : font.penX + 2;
    if (int64(x) + w > font.atlasWidth)
    {
        // The next row starts one row height down, or lower if a cell of this row reached further:
        // with penY 0, a row height of 20 and rowBottom 23 it starts at 23.
        font.penY = std::max(font.penY + RowHeight(font), font.rowBottom);
        font.rowBottom = font.penY;
        x = 0;
    }
    // A glyph rising above its row starts at the row's top; one reaching
    // below it pushes the next row down.
    const int32 y = font.penY + std::max(0, topFromRow);
    // A new row may already have been opened when this fails; growAtlas clears that by setting the
    // pen back to zero.
    if (int64(y) + h > font.atlasHeight)
    {
        return false;
    }
    font.penX = x + w + 1;
    font.rowBottom = std::max(font.rowBottom, y + h);
    cell = {x, y};
    return true;
}

bool CFont::uploadGlyph(FontData& font, const Rect& cell, int32 format)
{
    ISorvantTexture* textures = SorvantEngine::GetTexture();
    // The pitch has to follow the row layout that the face used when it filled m_glyphBuffer,
    // which depends on the format as well as the width.
    const int32 pitch = int32(fonts::GlyphPitch(format, uint32(cell.w)));
    return textures && textures->mapFont(font.atlas, cell, m_glyphBuffer.data(), pitch, format);
}

bool CFont::cacheGlyphs(FontData& font, const String& text)
{
    if (font.outlined)
    {
        return cacheOutlinedGlyphs(font, text);
    }
    ensureAtlas(font);
    const int32 format = font.aliased ? fonts::GlyphFormat::Bitmap : fonts::GlyphFormat::Gray8;
    const int32 ascent = font.metrics.tmAscent;
    return FillAtlas(
        font, text, [&] { growAtlas(font); },
        [&](char16_t ch)
        {
            fonts::GlyphMetrics gm;
            // Without a buffer this call only measures: gm receives the glyph's box and the result
            // is the byte count needed for its pixels.
            const uint32 size = font.face->glyph(ch, format, gm, 0, nullptr);
            const int32 w = int32(gm.blackBoxX);
            const int32 h = int32(gm.blackBoxY);
            // A bitmapBytes of 0 marks an entry without pixels; the layout walk then moves the pen
            // by the advance and draws nothing.
            const GlyphInfo blank{font.penX, font.penY, w, h, ascent - gm.originY, 0, gm.cellIncX, gm.originX, {}};
            // A blank entry settles these units, so they are not measured again while the entries
            // last. Cells wider than the atlas or taller than its limit belong here because
            // growing could not make room for them.
            if (IsControlUnit(ch) || size == 0 || size == fonts::GlyphError || int64(w) * h > MaxGlyphCellArea ||
                w > font.atlasWidth || h > AtlasMaxHeight)
            {
                font.glyphs.emplace(ch, blank);
                return UnitCaching::Cached;
            }
            if (m_glyphBuffer.size() < size)
            {
                // Half as much again is reserved so that slightly larger glyphs later on do not
                // each reallocate the shared buffer.
                m_glyphBuffer.resize(size + size / 2);
            }
            if (font.face->glyph(ch, format, gm, uint32(m_glyphBuffer.size()), m_glyphBuffer.data()) ==
                fonts::GlyphError)
            {
                font.glyphs.emplace(ch, blank);
                return UnitCaching::Cached;
            }
            Point cell;
            // ascent - originY is the distance from the line's top to the glyph's top: ascent 20
            // and originY 15 put the cell 5 pixels below the row's top.
            if (!placeCell(font, w, h, ascent - gm.originY, cell))
            {
                return UnitCaching::NoRoom;
            }
            const Rect placed{cell.x, cell.y, w, h};
            font.glyphs.emplace(ch, GlyphInfo{cell.x, cell.y, w, h, ascent - gm.originY, int32(size), gm.cellIncX,
                                              gm.originX, AtlasUV(font, placed)});
            return uploadGlyph(font, placed, format) ? UnitCaching::Cached : UnitCaching::UploadFailed;
        });
}

TextureSlice CFont::glyphSlice(uint32 id, char16_t ch)
{
    const auto data = font(id);
    if (!data)
    {
        return {};
    }
    cacheGlyphs(*data, String(1, ch));
    if (IsControlUnit(ch))
    {
        return data->atlas.region(0, 0, 0, 0);
    }
    // The lookup comes after caching, which may have replaced the atlas and its entries. A unit
    // that could not be cached has no entry and gives an empty slice.
    const GlyphInfo* found = data->glyphs.find(ch);
    if (!found)
    {
        return data->atlas.region(0, 0, 0, 0);
    }
    const GlyphInfo& g = *found;
    // A glyph without pixels, such as a space, gives a slice of zero height whose width is its
    // advance.
    return g.bitmapBytes == 0 ? data->atlas.region(g.x, g.y, g.advance, 0) : data->atlas.region(g.x, g.y, g.w, g.h);
}

} // namespace sorv
