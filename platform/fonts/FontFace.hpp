#pragma once
// One font made for a family, a cell height and a style: its cell metrics
// and its glyphs, queried like GDI's GetGlyphOutlineW.

#include "platform/fonts/FontMetrics.hpp"

#include <cstdint>

namespace sorv::platform::fonts {

class FontFace
{
public:
    virtual ~FontFace() = default;

    virtual const TextMetrics& metrics() const = 0;

    // The glyph of one UTF-16 unit in the format: fills the metrics and
    // returns the bitmap's size in bytes (0 for a glyph without pixels,
    // GlyphError when it cannot be had). With a buffer of at least that size
    // the bitmap is written into it. The metrics are the same whatever the
    // format and whether a buffer is given.
    virtual std::uint32_t glyph(char16_t ch, std::int32_t format, GlyphMetrics& metrics, std::uint32_t bufferSize,
                                std::uint8_t* buffer) = 0;

    // The glyph of ch drawn into width x height marks (row after row from the
    // top) as filled and stroked with a pen `penWidth` pixels wide, its black
    // box (as glyph() reports it) penWidth / 2 pixels from the top-left
    // corner. Interiors follow the non-zero winding rule; a pen width of 0
    // strokes one pixel wide. False when the glyph has no outline to draw.
    [[nodiscard]] virtual bool renderOutlined(char16_t ch, std::int32_t penWidth, std::int32_t width,
                                              std::int32_t height, OutlineMark* marks) = 0;
};

} // namespace sorv::platform::fonts
