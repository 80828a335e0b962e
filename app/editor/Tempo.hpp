#pragma once
// Which tempos the layout can use. A tempo of 0, a negative one (what "abc"
// or a minus sign in a chart reads as) or one that is not finite would make
// times infinite or run backwards; so would one so small that a beat lasts
// ages (1e-300 turns a chart's seconds into infinity). Such a tempo mark is
// kept, listed and drawn, but changes nothing; such a chart tempo counts as
// the default.

#include <cmath>

namespace fumenta {

inline constexpr double DefaultTempo = 120.0;
// A beat of about 2,000 years; below it a tempo counts as unusable.
inline constexpr double SlowestTempo = 1e-9;

inline bool IsUsableTempo(double bpm)
{
    return std::isfinite(bpm) && bpm >= SlowestTempo;
}

inline double ChartTempo(double bpm)
{
    return IsUsableTempo(bpm) ? bpm : DefaultTempo;
}

} // namespace fumenta
