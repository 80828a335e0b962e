#pragma once
// The colours the interactive widgets share, and the highlight steps of
// their hover animation. h is the widget's highlight, 0..1.

#include "engine/core/Color.hpp"

#include <algorithm>

namespace sorv::WidgetColors {

// White at rest, turning light blue as h grows.
constexpr ColorF Face(double h)
{
    return {1.0 - 0.6 * h, 1.0 - 0.3 * h, 1.0 - 0.05 * h, 1.0};
}
// Grey at rest, turning blue.
constexpr ColorF Edge(double h)
{
    return {0.66 - 0.15 * h, 0.66 + 0.15 * h, 0.66 + 0.3 * h, 1.0};
}

inline constexpr ColorF OnTrack{0.4, 0.7, 0.95, 1.0};
inline constexpr ColorF OffTrack{0.65, 0.65, 0.65, 1.0};
inline constexpr ColorF DisabledOnTrack{0.7, 0.85, 0.95, 1.0};
inline constexpr Color DisabledOffTrack{216, 216, 216, 255};
inline constexpr Color DisabledFace{255, 255, 255, 255};
inline constexpr Color DisabledEdge{192, 192, 192, 255};
inline constexpr Color DisabledText{216, 216, 216, 255};
inline constexpr Color DefaultText{0, 0, 0, 255};

} // namespace sorv::WidgetColors

namespace sorv::Highlight {

// Pressed with the cursor on the widget.
inline double Pressed(double h)
{
    return std::min(h + 0.25, 1.0);
}
// Hovered without a press.
inline double Hovered(double h)
{
    return std::min(h + 0.04, 0.2);
}
// Neither: fades out.
inline double Resting(double h)
{
    return std::max(h - 0.08, 0.0);
}

// A button's or switch's next highlight: 0 when it ignores input; else
// rising while pressed with the cursor on it, capped at 0.2 while hovered,
// sinking toward 0.4 while held with the cursor off it, fading otherwise.
inline double OfPressable(double h, bool live, bool pressedOnIt, bool hovered, bool held)
{
    if (!live)
    {
        return 0.0;
    }
    if (pressedOnIt)
    {
        return Pressed(h);
    }
    if (hovered)
    {
        return Hovered(h);
    }
    return held ? std::max(h - 0.1, 0.4) : Resting(h);
}

} // namespace sorv::Highlight
