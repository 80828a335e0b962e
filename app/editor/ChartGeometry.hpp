#pragma once
// Where the chart sits in the window: the lanes and the tempo column side by
// side, the judgement line near the bottom, and how tall a beat is.

#include "engine/core/Types.hpp"

namespace fumenta {

using sorv::int32;

struct ChartGeometry
{
    // Pixels per beat at zoom 1.
    int32 beatHeight = 80;
    // The centre of lane 0; lane i is centred laneWidth x i to its right.
    int32 laneOriginX = 125;
    int32 laneWidth = 70;
    // Note lanes; the tempo column is the lane after the last one.
    int32 laneCount = 5;
    // The judgement line's distance above the window's bottom edge.
    int32 judgeLineOffset = 60;

    // The left edge of lane 0 (90) and the right edge of the tempo column (510).
    int32 leftEdge() const { return laneOriginX - laneWidth / 2; }
    int32 rightEdge() const { return leftEdge() + (laneCount + 1) * laneWidth; }
    int32 laneCentre(int32 lane) const { return laneOriginX + lane * laneWidth; }
    int32 tempoCentre() const { return laneCentre(laneCount); }
    double pixelsPerBeat(double zoom) const { return static_cast<double>(beatHeight) * zoom; }
};

} // namespace fumenta
