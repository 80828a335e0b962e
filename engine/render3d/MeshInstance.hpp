#pragma once
// The first steps of every renderer's drawMesh: the asked index range
// clipped to the mesh, one instance reserved and its world matrix written.
// The caller writes the instance colour, binds the mesh and records the
// draw.

#include "engine/core/Float4.hpp"
#include "engine/core/Mat4x4.hpp"
#include "engine/render3d/Command3DList.hpp"
#include "engine/render3d/InstanceBatch.hpp"
#include "engine/render3d/Mesh.hpp"
#include "engine/render3d/MeshIndexRange.hpp"

#include <optional>

namespace sorv {

struct MeshInstance
{
    MeshIndexRange range;
    Float4* color = nullptr;
};

// Absent, nothing reserved, for a start at or past the mesh's indices or a
// reservation the batch refuses.
inline std::optional<MeshInstance> ReserveMeshInstance(const Mesh& mesh, uint32 startIndex, uint32 indexCount,
                                                       const Mat4x4& world, InstanceBatch& instances,
                                                       Command3DList& commands)
{
    const std::optional<MeshIndexRange> range = ClipToMesh(commands.indexCountOf(mesh), startIndex, indexCount);
    Mat4x4* matrix = nullptr;
    Float4* color = nullptr;
    if (!range || !instances.reserve(1, commands, &matrix, &color))
    {
        return std::nullopt;
    }
    *matrix = world;
    return MeshInstance{*range, color};
}

} // namespace sorv
