#pragma once
// CurveTessellation: the triangles of the 2D renderer's curves, without a
// device. Angles are radians; a point at angle a on a circle of centre c
// and radius r is (c.x + r cos a, c.y - r sin a), so angles run
// anticlockwise on screen from 3 o'clock. Pies and arcs take their start
// clockwise from 12 o'clock instead. Each Write function fills a MeshSpan2D
// of the matching Size exactly; the segment counts come from CircleQuality.hpp.

#include "engine/core/Color.hpp"
#include "engine/graphics/renderer2d/Float2.hpp"
#include "engine/graphics/renderer2d/MeshSpan2D.hpp"

namespace sorv::CurveTessellation {

// A fan around the centre: the centre, then one vertex per segment.
constexpr MeshSize2D FanSize(uint32 segments)
{
    return {segments + 1, 3 * segments};
}
// A closed band: an inner and an outer vertex per segment.
constexpr MeshSize2D RingSize(uint32 segments)
{
    return {2 * segments, 6 * segments};
}
// The centre and the rim's vertices (at least 2), a triangle between two neighbours.
constexpr MeshSize2D PieSize(uint32 rimVertices)
{
    return {rimVertices + 1, 3 * (rimVertices - 1)};
}
// An open band of steps (at least 2) inner and outer vertex pairs.
constexpr MeshSize2D ArcSize(uint32 steps)
{
    return {2 * steps, 6 * (steps - 1)};
}

// An ellipse (a circle when both radii are equal) as a fan.
void WriteEllipseFan(const MeshSpan2D& mesh, uint32 segments, Float2 center, float radiusX, float radiusY, Color color);

// The band from the radii (rx, ry) out to (rx + t, ry + t) all round.
void WriteEllipseRing(const MeshSpan2D& mesh, uint32 segments, Float2 center, float radiusX, float radiusY,
                      float thickness, Color color);

// The sector from startAngle over sweepAngle, clockwise for a positive
// sweep; beyond a full turn either way, one full turn.
void WritePie(const MeshSpan2D& mesh, uint32 rimVertices, Float2 center, float radius, float startAngle,
              float sweepAngle, Color color);

// The band from radius out to radius + thickness over the same angles as a pie.
void WriteArc(const MeshSpan2D& mesh, uint32 steps, Float2 center, float radius, float startAngle, float sweepAngle,
              float thickness, Color color);

} // namespace sorv::CurveTessellation
