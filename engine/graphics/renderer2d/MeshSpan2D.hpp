#pragma once
// MeshSpan2D: where the tessellation of one 2D shape is written, room for
// exactly its vertices and indices, and the number every written index
// adds (indices count from the start of the renderer's open batch).
// MeshSize2D: how much room a shape takes.

#include "engine/core/Types.hpp"
#include "engine/graphics/renderer2d/Vertex2D.hpp"

#include <span>

namespace sorv {

struct MeshSize2D
{
    uint32 vertices = 0;
    uint32 indices = 0;

    friend constexpr bool operator==(const MeshSize2D&, const MeshSize2D&) = default;
};

struct MeshSpan2D
{
    std::span<Vertex2D> vertices;
    std::span<uint32> indices;
    uint32 baseVertex = 0;
};

} // namespace sorv
