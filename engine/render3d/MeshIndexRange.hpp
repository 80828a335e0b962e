#pragma once
// The part of a mesh's index range a draw asks for that the mesh has.

#include "engine/core/Types.hpp"

#include <optional>

namespace sorv {

struct MeshIndexRange
{
    uint32 start = 0;
    uint32 count = 0;
};

// Absent when start lies at or past the mesh's indexCount; a count past
// the end is cut to it (compared as count > indexCount - start, so that a
// count near 2^32 cannot wrap).
inline std::optional<MeshIndexRange> ClipToMesh(uint32 indexCount, uint32 start, uint32 count)
{
    if (start >= indexCount)
    {
        return std::nullopt;
    }
    return MeshIndexRange{start, count > indexCount - start ? indexCount - start : count};
}

} // namespace sorv
