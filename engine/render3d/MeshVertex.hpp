#pragma once
// MeshVertex: the 32-byte vertex of every mesh, the layout of every mesh
// vertex buffer (POSITION, NORMAL, TEXCOORD from slot 0). Texture v grows
// downwards in the image.

#include "engine/core/Float3.hpp"
#include "engine/graphics/renderer2d/Float2.hpp"

#include <cstddef>

namespace sorv {

struct MeshVertex
{
    Float3 position;
    Float3 normal;
    Float2 texcoord;

    friend constexpr bool operator==(const MeshVertex&, const MeshVertex&) = default;
};
static_assert(sizeof(MeshVertex) == 32);
static_assert(offsetof(MeshVertex, normal) == 12);
static_assert(offsetof(MeshVertex, texcoord) == 24);

} // namespace sorv
