/*
 * Sizes an outlined glyph's cell, then fills it. OutlinedBoxOf brings four-times metrics down to
 * drawn scale; RenderOutlinedCells has the face mark the pixels of that box and reduces them to
 * colours. The box comes first, and one that is not renderable keeps its sizes at 0.
 */
#include "engine/text/OutlinedGlyph.hpp"

#include "engine/image/Image.hpp"
#include "engine/text/GlyphUnits.hpp"
#include "engine/text/TextPixels.hpp"

#include <algorithm>

namespace sorv {

namespace fonts = platform::fonts;

OutlinedBox OutlinedBoxOf(const fonts::GlyphMetrics& gm, int32 ascent, int32 penWidth)
{
    OutlinedBox box;
    // Rounded up in 64 bits, so a huge claimed box cannot overflow before the area test: 21 wide
    // with a pen of 4 gives 28, or 7 cells.
    const int64 pw = (int64(gm.blackBoxX) + penWidth + 3) / 4 * 4;
    const int64 ph = (int64(gm.blackBoxY) + penWidth + 3) / 4 * 4;
    box.originX = gm.originX / 4;
    box.top = ascent / 4 - gm.originY / 4;
    box.renderable = (pw / 4) * (ph / 4) <= MaxGlyphCellArea;
    if (box.renderable)
    {
        box.pw = int32(pw);
        box.ph = int32(ph);
        box.w = box.pw / 4;
        box.h = box.ph / 4;
    }
    return box;
}

void RenderOutlinedCells(fonts::FontFace& face, char16_t ch, int32 penWidth, const OutlinedBox& box,
                         const FontOutline& outline, std::vector<fonts::OutlineMark>& marks, Image& cells)
{
    marks.assign(std::size_t(box.pw) * std::size_t(box.ph), fonts::OutlineMark::Background);
    if (!face.renderOutlined(ch, penWidth, box.pw, box.ph, marks.data()))
    {
        // A failed call may have left some marks behind; all Background reduces to alpha 0.
        std::fill(marks.begin(), marks.end(), fonts::OutlineMark::Background);
    }
    ReduceOutlined(marks.data(), box.pw, box.ph, outline, cells);
}

} // namespace sorv
