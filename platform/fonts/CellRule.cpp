/*
 * Turns a face's design units into pixels for a requested cell height, deriving the cell metrics
 * from one scale factor.
 */
#include "platform/fonts/CellRule.hpp"

#include <algorithm>
#include <cmath>

namespace sorv::platform::fonts {

CellScale ScaleToCell(const FaceUnits& units, std::int32_t cellHeight, bool bold, bool italic)
{
    CellScale cell;
    const std::int64_t designCell = std::int64_t(units.ascent) + units.descent;
    if (cellHeight <= 0 || designCell <= 0 || units.ascent < 0 || units.descent < 0)
    {
        return cell;
    }
    cell.pixelsPerUnit = double(cellHeight) / double(designCell);
    TextMetrics& m = cell.metrics;
    m.tmHeight = cellHeight;
    m.tmAscent = std::int32_t(std::lround(units.ascent * cell.pixelsPerUnit));
    // Taken as the remainder so that both parts add up to the height: 1024 and 1024 units at
    // height 5 give 3 and 2, where rounding each would give 6.
    m.tmDescent = m.tmHeight - m.tmAscent;
    // An em taller than the cell would make this negative, so it stops at 0.
    m.tmInternalLeading =
        std::max<std::int32_t>(0, cellHeight - std::int32_t(std::lround(units.unitsPerEm * cell.pixelsPerUnit)));
    m.tmAveCharWidth = std::int32_t(std::lround(units.averageWidth * cell.pixelsPerUnit));
    m.tmMaxCharWidth = std::int32_t(std::lround(units.maxWidth * cell.pixelsPerUnit));
    m.tmWeight = bold ? 700 : 400;
    m.tmItalic = italic ? 1 : 0;
    return cell;
}

} // namespace sorv::platform::fonts
