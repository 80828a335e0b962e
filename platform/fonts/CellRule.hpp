#pragma once
// GDI's cell rule: a font asked for a cell height h scales the face so that
// its Windows ascent plus descent (the hhea ones without an OS/2 table)
// fill h pixels exactly.

#include "platform/fonts/FontMetrics.hpp"

#include <cstdint>

namespace sorv::platform::fonts {

// A face's numbers in its own design units.
struct FaceUnits
{
    std::int32_t unitsPerEm = 0;
    std::int32_t ascent = 0;  // usWinAscent (or hhea ascender)
    std::int32_t descent = 0; // usWinDescent (or -hhea descender), positive
    std::int32_t averageWidth = 0;
    std::int32_t maxWidth = 0;
};

struct CellScale
{
    // Pixels per design unit; 0 when the face's numbers give no cell.
    double pixelsPerUnit = 0.0;
    TextMetrics metrics;
};

// bold and italic are what the font shows (a face's own or synthesised).
CellScale ScaleToCell(const FaceUnits& units, std::int32_t cellHeight, bool bold, bool italic);

} // namespace sorv::platform::fonts
