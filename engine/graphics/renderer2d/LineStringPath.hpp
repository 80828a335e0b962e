#pragma once
// LineStringPath: the geometry of a thick polyline, apart from the renderer
// so that it can be checked on its own. A line string is cleaned of points
// too close together, given an extra join point at every sharp corner, and
// drawn as a band of two vertices per join point with mitred joins.

#include "engine/core/Array.hpp"
#include "engine/core/Color.hpp"
#include "engine/core/Types.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/graphics/renderer2d/Float2.hpp"
#include "engine/graphics/renderer2d/Vertex2D.hpp"

namespace sorv::LineStringPath {

// The points as floats, each kept only when its squared distance to the
// last kept point is at least minSquaredDistance, so that a dense path of
// many tiny steps still keeps a point whenever it has moved far enough and
// no two neighbours coincide. Points that are not finite are left out. A
// closed string also drops its last point when it comes back onto the
// first. Fewer than two points means nothing to draw.
Array<Float2> Cleaned(const Vec2* points, uint32 count, float minSquaredDistance, bool closed);

// The cleaned points with an extra point cornerOffset from every sharp
// corner (one turning back by more than about 123 degrees), so that the
// corner is joined twice instead of by one mitre reaching far out. A
// corner that turns straight back gets its extra point 0.001 along the
// left normal of the segment coming in.
Array<Float2> JoinPoints(const Array<Float2>& cleaned, float cornerOffset, bool closed);

// Two vertices per join point, into `out` (2 x join count): an open string
// ends flat at its end points, every other point is a mitred join.
void WriteVertices(const Array<Float2>& joins, float halfThickness, bool closed, const Float2& offset,
                   const Color& color, Vertex2D* out);

// Two triangles per segment between join points; a closed string has one
// more segment back to its start.
uint32 IndexCount(uint32 joinCount, bool closed);
void WriteIndices(uint32 joinCount, bool closed, uint32 baseVertex, uint32* out);

} // namespace sorv::LineStringPath
