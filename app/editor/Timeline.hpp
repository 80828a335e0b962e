#pragma once
// The song's time mapped to the chart plane: the vertical scroll offset
// that puts the chart point of a moment on the judgement line. Built by the
// layout from the usable tempo marks.

#include "engine/core/Array.hpp"

namespace fumenta {

struct TempoMark
{
    double time = 0.0;
    // The mark's y on the chart plane (its integer position).
    double y = 0.0;
    double bpm = 0.0;
};

struct Timeline
{
    // The song time of the chart's start (offset - songOffset).
    double start = 0.0;
    // The tempo before the first mark.
    double bpm = 120.0;
    // Pixels per beat at the zoom of the layout.
    double pixelsPerBeat = 80.0;
    // Usable tempo marks in time order.
    sorv::Array<TempoMark> marks;

    // The chart y that belongs on the judgement line at song time t:
    // straight lines between the marks, the tempo before the first mark
    // below it and the last mark's tempo after it. Always finite.
    double scrollY(double t) const;
};

} // namespace fumenta
