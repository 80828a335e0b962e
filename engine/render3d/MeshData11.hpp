#pragma once
// MeshData11: the device mesh behind one id of the mesh component.

#include "engine/core/Types.hpp"
#include "engine/render3d/MeshBounds.hpp"

#include <memory>

namespace sorv {

namespace platform::gpu {
class Buffer;
} // namespace platform::gpu

struct MeshData11
{
    MeshBounds bounds;
    std::shared_ptr<platform::gpu::Buffer> vertexBuffer;
    std::shared_ptr<platform::gpu::Buffer> indexBuffer;
    uint32 vertexCount = 0;
    uint32 indexCount = 0;
    uint32 stride = 32;
    // Both buffers were made.
    bool initialized = false;
    bool dynamic = false;
};

} // namespace sorv
