/*
 * Converts between measures, grid lines and y on the chart plane. MeasureSpans stacks the
 * measures, GridOf derives one measure's lines from its span, and the three lookups search the
 * spans by bisection. That relies on bottomY and topY never rising along the array, so
 * pixelsPerBeat must not be negative, and SnapToGrid needs the value the spans were built with.
 */
#include "app/editor/MeasureGrid.hpp"

#include "app/chart/Ticks.hpp"

#include <algorithm>
#include <cmath>

namespace fumenta {

namespace {

// Line counts stay exact in a double below this.
constexpr double MostLines = 9007199254740992.0;

// 0 for a length that is not a finite positive number.
double UsableLength(double length)
{
    return std::isfinite(length) && length > 0.0 ? length : 0.0;
}

} // namespace

sorv::Array<MeasureSpan> MeasureSpans(const sorv::Array<double>& lengths, double pixelsPerBeat)
{
    sorv::Array<MeasureSpan> spans;
    spans.reserve(lengths.size());
    double y = 0.0;
    for (const double length : lengths)
    {
        MeasureSpan span;
        span.length = UsableLength(length);
        span.bottomY = y;
        // A whole note is four beats: at 100 pixels per beat a first measure of length 0.75 runs
        // from y = 0 to -300. An unusable length leaves y where it is and gives an empty span.
        y -= pixelsPerBeat * 4.0 * span.length;
        span.topY = y;
        spans.push_back(span);
    }
    return spans;
}

double MeasureGrid::upperEdgeOf(int64 j) const
{
    if (j >= lineCount - 1)
    {
        // The end may be nearer than a full step: with the last line at -100 and topY at -150 the
        // edge is -125.
        const double last = lastLineY();
        return last - (last - topY) * 0.5;
    }
    return bottomY - (static_cast<double>(j) + 0.5) * step;
}

MeasureGrid GridOf(const MeasureSpan& span, int32 division, double pixelsPerBeat)
{
    const int32 d = std::max(division, 1);
    MeasureGrid grid;
    grid.bottomY = span.bottomY;
    grid.topY = span.topY;
    grid.step = pixelsPerBeat * 4.0 / d;
    // Rounding up counts a line that starts inside the measure though its step runs past the end:
    // division 4 and length 0.375 give 1.5, so 2 lines. The upper clamp keeps the cast within
    // int64.
    grid.lineCount = static_cast<int64>(std::clamp(std::ceil(d * span.length), 1.0, MostLines));
    // The floor of 1 keeps the next statement from dividing by zero.
    grid.linesPerBeat = std::max(d / 4, 1);
    grid.ticksPerLine = sorv::TicksPerBeat / grid.linesPerBeat;
    return grid;
}

std::optional<GridPoint> SnapToGrid(const sorv::Array<MeasureSpan>& spans, int32 division, double pixelsPerBeat,
                                    double y)
{
    if (spans.empty() || std::isnan(y))
    {
        return std::nullopt;
    }
    // Measure k's bands end above at its last line's upper edge; these
    // edges fall from measure to measure, and each is the lower edge of the
    // next measure's first band.
    const auto upperEdge = [&](std::size_t k)
    {
        const MeasureGrid grid = GridOf(spans[k], division, pixelsPerBeat);
        return grid.upperEdgeOf(grid.lineCount - 1);
    };
    // Finds the first measure whose upper edge is not greater than y; [low, high) holds the
    // undecided ones.
    std::size_t low = 0;
    std::size_t high = spans.size();
    while (low < high)
    {
        const std::size_t mid = low + (high - low) / 2;
        if (upperEdge(mid) > y)
        {
            low = mid + 1;
        }
        else
        {
            high = mid;
        }
    }
    if (low == spans.size())
    {
        return std::nullopt;
    }
    const MeasureGrid grid = GridOf(spans[low], division, pixelsPerBeat);
    const double lowerEdge = low == 0 ? grid.bottomY + grid.step * 0.5 : upperEdge(low - 1);
    // Takes effect for the first measure, as for a later one the search already found the previous
    // edge greater than y.
    if (y >= lowerEdge)
    {
        return std::nullopt;
    }
    const auto below = [&](int64 j) { return j == 0 ? lowerEdge : grid.upperEdgeOf(j - 1); };
    // An estimate from the distance, then the exact edges decide.
    const double estimate = grid.step > 0.0 ? std::floor((grid.bottomY - y) / grid.step + 0.5) : 0.0;
    // With bottomY 0 and step 100, y = -130 gives floor(1.8) = 1, the line at -100. The last
    // band's shorter reach or rounding can make the estimate miss, and the two loops then move it.
    int64 j = static_cast<int64>(std::clamp(estimate, 0.0, static_cast<double>(grid.lineCount - 1)));
    while (j > 0 && y >= below(j))
    {
        --j;
    }
    while (j < grid.lineCount - 1 && y < grid.upperEdgeOf(j))
    {
        ++j;
    }
    return GridPoint{low, j, j * grid.ticksPerLine};
}

std::optional<std::size_t> MeasureAt(const sorv::Array<MeasureSpan>& spans, double y)
{
    const auto it = std::partition_point(spans.begin(), spans.end(), [y](const MeasureSpan& s) { return s.topY > y; });
    // A NaN y stops the search at the first measure, and the negated comparison turns it away; y
    // >= bottomY would let it through.
    if (it == spans.end() || !(y < it->bottomY))
    {
        return std::nullopt;
    }
    return static_cast<std::size_t>(it - spans.begin());
}

MeasureRange MeasuresMeeting(const sorv::Array<MeasureSpan>& spans, double top, double bottom)
{
    const auto first =
        std::partition_point(spans.begin(), spans.end(), [bottom](const MeasureSpan& s) { return s.topY > bottom; });
    // Starting at first keeps the range ordered, with first == last when nothing meets. A measure
    // that only touches top or bottom is included.
    const auto last =
        std::partition_point(first, spans.end(), [top](const MeasureSpan& s) { return s.bottomY >= top; });
    return {static_cast<std::size_t>(first - spans.begin()), static_cast<std::size_t>(last - spans.begin())};
}

} // namespace fumenta
