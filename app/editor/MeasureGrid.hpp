#pragma once
// The snap grid: where each measure lies on the chart plane, where its grid
// lines are, and which grid line a chart y belongs to. One pure function of
// the measure lengths, the zoom and the division, read by drawing and by
// mouse placement alike, so a click always meets the grid that is shown.
// No work here grows with a measure's line count: a rhythm the reader
// accepts may hold billions of lines.

#include "engine/core/Array.hpp"
#include "engine/core/Types.hpp"

#include <optional>

namespace fumenta {

using sorv::int32;
using sorv::int64;

// A measure's extent: y of its start (bottom) and of its end (top, the
// next measure's bottom); later ticks have smaller y.
struct MeasureSpan
{
    double bottomY = 0.0;
    double topY = 0.0;
    // In whole notes, as laid out (never negative, always finite).
    double length = 0.0;
};

// The spans of measures of these lengths, from y = 0 upward.
sorv::Array<MeasureSpan> MeasureSpans(const sorv::Array<double>& lengths, double pixelsPerBeat);

// The grid lines of one measure for a division (lines per whole note).
struct MeasureGrid
{
    double bottomY = 0.0;
    double topY = 0.0;
    // Lines at bottomY - j x step for j = 0 .. lineCount - 1: the division
    // times the length, rounded up, at least 1.
    int64 lineCount = 1;
    double step = 0.0;
    // Ticks from one line to the next.
    int32 ticksPerLine = 0;
    // Lines per beat: every such line is a beat line.
    int32 linesPerBeat = 1;

    double lineY(int64 j) const { return bottomY - static_cast<double>(j) * step; }
    double lastLineY() const { return lineY(lineCount - 1); }
    // The band of line j reaches up to upperEdgeOf(j) (inclusive) and down
    // to upperEdgeOf(j - 1) (exclusive). Between two lines the edge lies
    // half a step from each; above the last line it lies halfway to the
    // measure's end.
    double upperEdgeOf(int64 j) const;
};

MeasureGrid GridOf(const MeasureSpan& span, int32 division, double pixelsPerBeat);

// A grid point: a measure and one of its lines.
struct GridPoint
{
    std::size_t measure = 0;
    int64 line = 0;
    // line x ticksPerLine; may lie beyond the int32 ticks of a note.
    int64 tick = 0;

    friend bool operator==(const GridPoint&, const GridPoint&) = default;
};

// The grid line whose band holds y, if any. The bands partition the chart
// from half a step below the first measure's start to halfway between the
// last measure's last line and its end, so that a y belongs to at most one
// line of one measure. The first line of a measure reaches down halfway to
// the last line of the measure before.
std::optional<GridPoint> SnapToGrid(const sorv::Array<MeasureSpan>& spans, int32 division, double pixelsPerBeat,
                                    double y);

// The measure whose extent holds y (topY <= y < bottomY), if any.
std::optional<std::size_t> MeasureAt(const sorv::Array<MeasureSpan>& spans, double y);

// The index range [first, last) of the measures whose extent meets
// [top, bottom] on the chart plane.
struct MeasureRange
{
    std::size_t first = 0;
    std::size_t last = 0;
};
MeasureRange MeasuresMeeting(const sorv::Array<MeasureSpan>& spans, double top, double bottom);

} // namespace fumenta
