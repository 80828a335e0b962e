#pragma once
// StraightTessellation: the vertices of the 2D renderer's straight-edged
// shapes that are more than their corner points, without a device.

#include "engine/core/Color.hpp"
#include "engine/graphics/renderer2d/Float2.hpp"
#include "engine/graphics/renderer2d/MeshSpan2D.hpp"
#include "engine/graphics/renderer2d/RectEdges.hpp"

#include <array>
#include <optional>

namespace sorv::StraightTessellation {

// A line as a quad with square ends, reaching half the thickness beyond
// both end points: two corners at the begin, then two at the end, in the
// quad order (triangles 0, 1, 2 and 2, 1, 3). Nothing for a line of zero
// length, which has no direction, or with a coordinate or thickness that
// is not finite.
std::optional<std::array<Float2, 4>> LineCorners(Float2 begin, Float2 end, float thickness);

// A frame of the width outside the rectangle: four trapezoids between the
// rectangle's corners and the corners moved out by the width.
inline constexpr MeshSize2D RectFrameSize{8, 24};
void WriteRectFrame(const MeshSpan2D& mesh, const RectEdges& rect, float width, Color color);

} // namespace sorv::StraightTessellation
