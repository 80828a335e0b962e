/*
 * Turns a font file or a font in memory into a FontFace that renders single characters with
 * FreeType. OpenFreeTypeFace opens the face, reads its design units, scales them to the cell
 * height and hands the sized face to a FreeTypeFace, which owns it from then on. Each glyph
 * request goes through the face's one glyph slot: load fills it, renderable checks its extent, and
 * rendering replaces the outline there with a bitmap. A request therefore overwrites what the one
 * before left in the slot, and the code takes no lock around it.
 */
#include "platform/fonts/FreeTypeFace.hpp"

#include "platform/fonts/CellRule.hpp"
#include "platform/fonts/GlyphRows.hpp"

#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <vector>

namespace sorv::platform::fonts {

namespace {

// Picks the vertical extents from the first usable source: the OS/2 Windows values, then hhea,
// then FreeType's own face fields. averageWidth is assigned only in the OS/2 case; otherwise it
// keeps the default of FaceUnits.
FaceUnits UnitsOf(FT_Face face)
{
    FaceUnits units;
    units.unitsPerEm = face->units_per_EM;
    units.maxWidth = std::int32_t(face->bbox.xMax - face->bbox.xMin);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    // FreeType marks an absent OS/2 table with version 0xFFFF. A table whose two Windows extents
    // sum to 0 is passed over too, as it would give a cell without height.
    if (os2 && os2->version != 0xFFFF && std::int32_t(os2->usWinAscent) + os2->usWinDescent > 0)
    {
        units.ascent = os2->usWinAscent;
        units.descent = os2->usWinDescent;
        units.averageWidth = os2->xAvgCharWidth;
    }
    else if (hhea)
    {
        units.ascent = hhea->Ascender;
        // hhea counts the descender as negative below the baseline, while usWinDescent is positive
        // there; -400 becomes 400, so descent has one sign in all branches.
        units.descent = -hhea->Descender;
    }
    else
    {
        units.ascent = face->ascender;
        units.descent = -face->descender;
    }
    return units;
}

// A mono bitmap of width x height for FT_Outline_Get_Bitmap, zeroed.
struct MonoMask
{
    // A row takes whole bytes: width 9 gives a pitch of 2. pitch is declared before bits because
    // it sizes it. bitmap.buffer points into bits, so a copied MonoMask would still refer to the
    // storage of the first.
    MonoMask(std::int32_t width, std::int32_t height)
        : pitch((width + 7) / 8), bits(std::size_t(pitch) * std::size_t(height))
    {
        bitmap.rows = unsigned(height);
        bitmap.width = unsigned(width);
        bitmap.pitch = pitch;
        bitmap.buffer = bits.data();
        bitmap.num_grays = 2;
        bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
    }
    bool at(std::int32_t x, std::int32_t y) const
    {
        // The leftmost pixel is the top bit of its byte: x = 10 reads byte 1, shifted right by 5.
        return (bits[std::size_t(y) * std::size_t(pitch) + std::size_t(x / 8)] >> (7 - x % 8)) & 1;
    }
    std::int32_t pitch;
    std::vector<unsigned char> bits;
    FT_Bitmap bitmap{};
};

// Owns an FT_Face that already has its size set, together with what that face depends on: the
// library and, for a memory font, the bytes.
class FreeTypeFace final : public FontFace
{
public:
    FreeTypeFace(SharedLibrary library, FT_Face face, std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                 const FaceStyle& style, const TextMetrics& metrics)
        : m_library(std::move(library)), m_face(face), m_bytes(std::move(bytes)), m_style(style), m_metrics(metrics)
    {
    }
    // The body runs before the members are destroyed, so the library and the font bytes still
    // exist when FreeType closes the face.
    ~FreeTypeFace() override { FT_Done_Face(m_face); }

    const TextMetrics& metrics() const override { return m_metrics; }

    // Renders first and looks at the buffer afterwards, so a call with a null buffer costs a full
    // rendering but returns the size and the metrics. A buffer that is too small gives GlyphError,
    // with the metrics already filled.
    std::uint32_t glyph(char16_t ch, std::int32_t format, GlyphMetrics& metrics, std::uint32_t bufferSize,
                        std::uint8_t* buffer) override
    {
        metrics = {};
        if (format != GlyphFormat::Bitmap && GlyphLevels(format) == 0)
        {
            return GlyphError;
        }
        if (!load(ch, m_style.aliased, true))
        {
            return GlyphError;
        }
        const FT_GlyphSlot slot = m_face->glyph;
        if (!renderable(slot))
        {
            return GlyphError;
        }
        if (FT_Render_Glyph(slot, m_style.aliased ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
        {
            return GlyphError;
        }
        const FT_Bitmap& bitmap = slot->bitmap;
        metrics.blackBoxX = bitmap.width;
        metrics.blackBoxY = bitmap.rows;
        metrics.originX = slot->bitmap_left;
        metrics.originY = slot->bitmap_top;
        // The advance is in 26.6 fixed point; adding 32 rounds it to the nearest pixel: 610 (9.53
        // pixels) becomes 642 >> 6 = 10.
        metrics.cellIncX = std::int16_t((slot->advance.x + 32) >> 6);
        if (bitmap.width == 0 || bitmap.rows == 0)
        {
            // A blank glyph such as a space has no rows to write, but its advance has been
            // reported.
            return 0;
        }
        const std::uint32_t pitch = GlyphPitch(format, bitmap.width);
        const std::uint32_t size = pitch * bitmap.rows;
        if (!buffer)
        {
            return size;
        }
        if (bufferSize < size)
        {
            return GlyphError;
        }
        std::vector<std::uint8_t> coverage(bitmap.width);
        for (unsigned y = 0; y < bitmap.rows; ++y)
        {
            const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
            for (unsigned x = 0; x < bitmap.width; ++x)
            {
                // Mono bits are widened to 0 or 255, so WriteGlyphRow gets the same kind of
                // coverage row from both render modes.
                coverage[x] =
                    bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0) : row[x];
            }
            WriteGlyphRow(format, coverage.data(), bitmap.width, buffer + std::size_t(y) * pitch);
        }
        return size;
    }

    // Draws the glyph and its stroked edge into two masks and merges them into marks, which must
    // hold width * height entries. When it returns false, marks is untouched.
    bool renderOutlined(char16_t ch, std::int32_t penWidth, std::int32_t width, std::int32_t height,
                        OutlineMark* marks) override
    {
        GlyphMetrics box;
        // This call only measures: it supplies the black box origin and applies the size limit of
        // renderable. A blank glyph returns 0 and passes.
        if (width <= 0 || height <= 0 || glyph(ch, GlyphFormat::Gray8, box, 0, nullptr) == GlyphError)
        {
            return false;
        }
        // The measuring call left a bitmap in the slot, so the outline has to be loaded again,
        // this time without synthesis.
        if (!load(ch, false, false) || m_face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        {
            return false;
        }
        FT_Glyph fill = nullptr;
        if (FT_Get_Glyph(m_face->glyph, &fill) != 0)
        {
            return false;
        }
        FT_Glyph stroke = nullptr;
        FT_Glyph_Copy(fill, &stroke);
        FT_Stroker stroker = nullptr;
        bool done = stroke && FT_Stroker_New(m_library.get(), &stroker) == 0;
        if (done)
        {
            // The radius in 26.6 pixels: half the pen, and half a pixel for the thinnest pen.
            const FT_Fixed radius = penWidth > 0 ? FT_Fixed(penWidth) * 32 : 32;
            // A pen of 3 gives a radius of 96, which is 1.5 pixels.
            FT_Stroker_Set(stroker, radius, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            // The stroker replaces the glyph it is given and frees the old one, which is why it
            // works on the copy and leaves fill intact.
            done = FT_Glyph_Stroke(&stroke, stroker, 1) == 0;
        }
        MonoMask fillMask(width, height);
        MonoMask strokeMask(width, height);
        if (done)
        {
            // The black box's top-left corner goes to (pen / 2, pen / 2), y down.
            const FT_Pos dx = FT_Pos(penWidth / 2 - box.originX) * 64;
            // Outline y runs upwards from the bottom of the mask. With height 20, pen 4 and
            // originY 14 the shift is 4 pixels, so the glyph's top lands at 18, two rows below the
            // mask's top.
            const FT_Pos dy = FT_Pos(height - penWidth / 2 - box.originY) * 64;
            FT_Outline* fillOutline = &reinterpret_cast<FT_OutlineGlyph>(fill)->outline;
            FT_Outline* strokeOutline = &reinterpret_cast<FT_OutlineGlyph>(stroke)->outline;
            for (FT_Outline* outline : {fillOutline, strokeOutline})
            {
                // Without this flag the nonzero winding rule applies, so contours that overlap in
                // the same direction stay filled instead of cutting holes.
                outline->flags &= ~FT_OUTLINE_EVEN_ODD_FILL;
                FT_Outline_Translate(outline, dx, dy);
            }
            done = FT_Outline_Get_Bitmap(m_library.get(), fillOutline, &fillMask.bitmap) == 0 &&
                   FT_Outline_Get_Bitmap(m_library.get(), strokeOutline, &strokeMask.bitmap) == 0;
        }
        if (done)
        {
            for (std::int32_t y = 0; y < height; ++y)
            {
                for (std::int32_t x = 0; x < width; ++x)
                {
                    // The stroke goes over the fill.
                    marks[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                        strokeMask.at(x, y) ? OutlineMark::Stroke
                        : fillMask.at(x, y) ? OutlineMark::Fill
                                            : OutlineMark::Background;
                }
            }
        }
        // Success and failure of the steps above meet here, so everything is freed once;
        // FT_Done_Glyph accepts the null stroke of a failed copy.
        if (stroker)
        {
            FT_Stroker_Done(stroker);
        }
        FT_Done_Glyph(stroke);
        FT_Done_Glyph(fill);
        return done;
    }

private:
    // A broken face can claim outlines of any size: a glyph larger than
    // any cell the engine asks for is refused before it is rendered.
    static bool renderable(FT_GlyphSlot slot)
    {
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        {
            return true;
        }
        FT_BBox box;
        // The control box encloses all points of the outline, control points included, so it is
        // never smaller than the shape and needs no curve evaluation.
        FT_Outline_Get_CBox(&slot->outline, &box);
        constexpr FT_Pos limit = FT_Pos(4096) * 64;
        return box.xMax - box.xMin <= limit && box.yMax - box.yMin <= limit;
    }

    // Fills the face's slot with the glyph for ch. A character the font lacks maps to index 0, the
    // missing-glyph shape, and still loads. FT_LOAD_NO_BITMAP skips embedded bitmaps, which could
    // be neither synthesised nor stroked.
    bool load(char16_t ch, bool mono, bool synthesise)
    {
        const FT_UInt index = FT_Get_Char_Index(m_face, ch);
        const FT_Int32 flags = FT_LOAD_NO_BITMAP | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
        if (FT_Load_Glyph(m_face, index, flags) != 0)
        {
            return false;
        }
        // Synthesis reshapes the outline in the slot, so it has to happen before the glyph is
        // rendered.
        if (synthesise && m_face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        {
            if (m_style.synthBold)
            {
                FT_GlyphSlot_Embolden(m_face->glyph);
            }
            if (m_style.synthItalic)
            {
                FT_GlyphSlot_Oblique(m_face->glyph);
            }
        }
        return true;
    }

    // Declared first: the face goes before the library.
    SharedLibrary m_library;
    FT_Face m_face;
    // FreeType reads a memory font in place, so the bytes must outlive m_face; null for a face
    // opened from a path.
    std::shared_ptr<const std::vector<std::uint8_t>> m_bytes;
    FaceStyle m_style;
    TextMetrics m_metrics;
};

} // namespace

// In-memory bytes take precedence over the path. The caller owns the returned face, must close it
// with FT_Done_Face, and must keep the bytes alive until then.
FT_Face OpenFace(FT_Library library, const FaceSource& source)
{
    FT_Face face = nullptr;
    const FT_Error error = source.bytes ? FT_New_Memory_Face(library, source.bytes->data(),
                                                             FT_Long(source.bytes->size()), source.index, &face)
                                        : FT_New_Face(library, source.path.c_str(), source.index, &face);
    return error == 0 ? face : nullptr;
}

SharedLibrary MakeLibrary()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        return nullptr;
    }
    // The deleter runs when the last holder lets go, so a face that holds a SharedLibrary keeps
    // FreeType running.
    return SharedLibrary(library, [](FT_Library made) { FT_Done_FreeType(made); });
}

std::unique_ptr<FontFace> OpenFreeTypeFace(const SharedLibrary& library, const FaceSource& source,
                                           std::int32_t cellHeight, const FaceStyle& style)
{
    FT_Face face = OpenFace(library.get(), source);
    if (!face)
    {
        return nullptr;
    }
    const CellScale cell = ScaleToCell(UnitsOf(face), cellHeight, style.bold, style.italic);
    const double ppem = cell.pixelsPerUnit * face->units_per_EM;
    // The range test is written so that a NaN fails it as well. At 72 dpi a point is a pixel, and
    // a width of 0 means the same as the height: 0.01 pixels per unit at 2048 units gives 20.48,
    // set as 1311 in 26.6.
    if (!FT_IS_SCALABLE(face) || cell.pixelsPerUnit <= 0.0 || !(ppem >= 1.0 && ppem < 16384.0) ||
        FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(ppem * 64.0)), 72, 72) != 0)
    {
        // No FreeTypeFace owns the face yet, so it is closed here.
        FT_Done_Face(face);
        return nullptr;
    }
    return std::make_unique<FreeTypeFace>(library, face, source.bytes, style, cell.metrics);
}

} // namespace sorv::platform::fonts
