#pragma once
// VertexList2D: vertices and the indices of their triangles, numbered from
// the first vertex of the list.

#include "engine/core/Array.hpp"
#include "engine/core/Types.hpp"
#include "engine/graphics/renderer2d/Vertex2D.hpp"

namespace sorv {

struct VertexList2D
{
    Array<Vertex2D> vertices;
    Array<uint32> indices;
};

} // namespace sorv
