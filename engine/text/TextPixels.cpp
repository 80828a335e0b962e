/*
 * Turns glyph coverage and outline marks into image colours using integer arithmetic. The Blend
 * functions mix into the existing pixel through Mix and keep its alpha, while the Write functions
 * replace the pixel whole. For outlined glyphs, ReduceOutlined first makes finished cells, which
 * BlendCell or WriteCell then tint and place.
 */
#include "engine/text/TextPixels.hpp"

#include "engine/image/Image.hpp"

namespace sorv {

using platform::fonts::OutlineMark;

namespace {

// k is a product of two bytes, so 65025 (255 x 255) is full weight. White over black at k = 128 x
// 255 gives 128. A larger k would make the bottom's weight negative.
uint8 Mix(int64 top, int64 bottom, int64 k)
{
    return uint8((top * k + bottom * (65025 - k)) / 65025);
}

} // namespace

void BlendCoverage(Color& pixel, const Color& c, uint32 v)
{
    if (v == 0)
    {
        return;
    }
    const int64 k = int64(c.a) * v;
    pixel.r = Mix(c.r, pixel.r, k);
    pixel.g = Mix(c.g, pixel.g, k);
    pixel.b = Mix(c.b, pixel.b, k);
}

void WriteCoverage(Color& pixel, const Color& c, uint32 v)
{
    pixel = Color(c.r, c.g, c.b, uint8(v * c.a / 255));
}

Color OutlinedCell(const OutlineMark* marks, int32 pw, int32 i, int32 j, const FontOutline& outline)
{
    int32 blue = 0;
    int32 green = 0;
    int32 red = 0;
    for (int32 y = 4 * j; y < 4 * j + 4; ++y)
    {
        for (int32 x = 4 * i; x < 4 * i + 4; ++x)
        {
            switch (marks[std::size_t(y) * std::size_t(pw) + std::size_t(x)])
            {
            case OutlineMark::Background:
                blue += 255;
                break;
            case OutlineMark::Stroke:
                green += 255;
                break;
            case OutlineMark::Fill:
                red += 255;
                break;
            }
        }
    }
    const Color& o = outline.outline;
    const Color& f = outline.fill;
    // Each mark adds 255, so a single Background mark is enough to come here. The cell then takes
    // the outline's colour alone, even if it has Fill marks, and only alpha shows the coverage: 4
    // Background marks give 1020 / 16 = 63 and, with an opaque outline, alpha 192.
    if (blue >= 16)
    {
        return Color(o.r, o.g, o.b, uint8(o.a * (255 - blue / 16) / 255));
    }
    // With no Background, r and g share the cell and sum to at most 255, so each channel fits a
    // byte. Eight marks of each kind give 127 and 127.
    const int32 r = red / 16;
    const int32 g = green / 16;
    return Color(uint8((f.r * r + o.r * g) / 255), uint8((f.g * r + o.g * g) / 255), uint8((f.b * r + o.b * g) / 255),
                 uint8((f.a * r + o.a * g) / 255));
}

// marks must hold pw x ph entries, row by row; cells is resized to a quarter of each side.
void ReduceOutlined(const OutlineMark* marks, int32 pw, int32 ph, const FontOutline& outline, Image& cells)
{
    const int32 w = pw / 4;
    const int32 h = ph / 4;
    cells.resize(uint32(w), uint32(h));
    for (int32 j = 0; j < h; ++j)
    {
        for (int32 i = 0; i < w; ++i)
        {
            cells[uint32(j)][i] = OutlinedCell(marks, pw, i, j, outline);
        }
    }
}

void BlendCell(Color& pixel, const Color& cell, const Color& c)
{
    const int64 k = int64(cell.a) * c.a;
    if (k == 0)
    {
        return;
    }
    // The tint scales the colour only; both alphas are already in k.
    pixel.r = Mix(cell.r * c.r / 255, pixel.r, k);
    pixel.g = Mix(cell.g * c.g / 255, pixel.g, k);
    pixel.b = Mix(cell.b * c.b / 255, pixel.b, k);
}

void WriteCell(Color& pixel, const Color& cell, const Color& c)
{
    pixel = Color(uint8(cell.r * c.r / 255), uint8(cell.g * c.g / 255), uint8(cell.b * c.b / 255),
                  uint8(cell.a * c.a / 255));
}

int32 OutlinePenWidth(const FontOutline& outline)
{
    // A NaN thickness fails the comparison too and counts as 0. The product below is truncated:
    // 1.5 gives a pen of 6, 0.2 gives 0.
    const double thickness = outline.thickness > 0.0 ? outline.thickness : 0.0;
    // Far beyond any glyph; keeps the product inside int32.
    return thickness < 1.0e6 ? int32(thickness * 4.0) : 4000000;
}

} // namespace sorv
