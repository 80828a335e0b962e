#include "app/editor/Timeline.hpp"

#include <algorithm>
#include <cmath>

namespace fumenta {

namespace {

// Far beyond any chart y (those are int32), small enough to stay exact
// through the chart transform's arithmetic.
constexpr double ScrollLimit = 1e15;

double Finite(double y)
{
    if (std::isnan(y))
    {
        return 0.0;
    }
    return std::clamp(y, -ScrollLimit, ScrollLimit);
}

} // namespace

double Timeline::scrollY(double t) const
{
    if (std::isnan(t))
    {
        return 0.0;
    }
    const double pixelsPerSecond = pixelsPerBeat / 60.0;
    if (marks.empty())
    {
        return Finite(-(t - start) * bpm * pixelsPerSecond);
    }
    const TempoMark& first = marks.front();
    const TempoMark& last = marks.back();
    if (t < first.time)
    {
        // The line through the first mark at the chart's own tempo: the same
        // line as through (0 s, start's y), with no division by the mark's
        // time, which may be 0.
        return Finite(first.y - (t - first.time) * bpm * pixelsPerSecond);
    }
    if (t >= last.time)
    {
        return Finite(last.y - (t - last.time) * last.bpm * pixelsPerSecond);
    }
    // The last mark at or before t; the next one lies strictly after it.
    const auto after = std::upper_bound(marks.begin(), marks.end(), t,
                                        [](double time, const TempoMark& mark) { return time < mark.time; });
    const TempoMark& a = *(after - 1);
    const TempoMark& b = *after;
    return Finite(a.y + (b.y - a.y) * ((t - a.time) / (b.time - a.time)));
}

} // namespace fumenta
