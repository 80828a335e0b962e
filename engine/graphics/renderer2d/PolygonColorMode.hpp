#pragma once
// PolygonColorMode: how the 2D renderer colours a polygon's vertices from
// the colours it is given.

#include "engine/core/Types.hpp"

namespace sorv {

enum class PolygonColorMode : uint8
{
    // One colour per vertex, in order.
    PerVertex = 0,
    // The first colour for every vertex.
    Single = 1,
};

} // namespace sorv
