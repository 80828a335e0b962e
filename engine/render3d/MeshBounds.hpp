#pragma once
// MeshBounds: the box around a mesh's vertices, axis-aligned: its
// orientation is always the identity quaternion (x, y, z, w).

#include "engine/core/Float4.hpp"
#include "engine/core/Vec3.hpp"

namespace sorv {

struct MeshBounds
{
    Float4 orientation{0.0f, 0.0f, 0.0f, 1.0f};
    Vec3 center;
    // The full edge lengths along x, y and z.
    Vec3 size;

    friend constexpr bool operator==(const MeshBounds&, const MeshBounds&) = default;
};

} // namespace sorv
