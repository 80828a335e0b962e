#pragma once
// Where the chart plane lies in the window: the scroll offset sits on the
// judgement line, judgeLineOffset pixels above the window's bottom edge.

#include "app/editor/ChartGeometry.hpp"

#include <cmath>

namespace fumenta {

// Drawing truncates the scroll offset so that the chart lands on whole
// pixels; reading the cursor takes it as it is.
enum class ScrollRounding
{
    Exact,
    Truncated,
};

struct ChartPlacement
{
    double clientHeight = 0.0;
    double judgeLineOffset = 0.0;
    // The chart y on the judgement line.
    double scroll = 0.0;

    // The judgement line's window y.
    double judgeY() const { return clientHeight - judgeLineOffset; }
    // What takes a chart y to its window y.
    double chartToWindow() const { return judgeY() - scroll; }
    double chartY(double windowY) const { return windowY + scroll + judgeLineOffset - clientHeight; }
};

inline ChartPlacement PlaceChart(const ChartGeometry& geometry, double clientHeight, double scrollY,
                                 ScrollRounding rounding)
{
    const double scroll = rounding == ScrollRounding::Truncated ? std::trunc(scrollY) : scrollY;
    return {clientHeight, static_cast<double>(geometry.judgeLineOffset), scroll};
}

} // namespace fumenta
