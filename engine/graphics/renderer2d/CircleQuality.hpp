#pragma once
// How many segments a curve of the 2D renderer is cut into, from its radius
// in target pixels after the transform (the renderer's scale times the
// radius). Every count lies between 3 and 255 whatever the radius, a NaN or
// an infinity included, so a count can always be turned into an integer.

#include "engine/core/Types.hpp"

namespace sorv {

// Filled circles and ellipses: 18 segments plus one for every 4.44 pixels
// of radius, at most 255.
uint32 FilledCurveSegments(float scaledRadius);

// Rings and arcs, which stay visible as thin lines: 4, 7 and 11 segments up
// to 1, 6 and 8 pixels of radius, then as for filled curves.
uint32 OutlineCurveSegments(float scaledRadius);

// Pies: the outline count for the radius, reduced in proportion to the
// sweep (radians) below half a turn, never fewer than 3.
uint32 CircleQuality(float scaledRadius, float sweepAngle);

} // namespace sorv
