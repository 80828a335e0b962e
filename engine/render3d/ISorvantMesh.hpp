#pragma once
// The mesh component: device meshes under ids of its handle manager, id 0
// the null mesh (a 3 x 3 x 3 box), so that a failed creation still draws.
// An id the component does not hold answers as the null mesh.

#include "engine/core/Array.hpp"
#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Types.hpp"
#include "engine/render3d/MeshBounds.hpp"
#include "engine/render3d/MeshVertex.hpp"

namespace sorv {

struct MeshData;

class ISorvantMesh : public ISorvantComponent
{
public:
    // Takes the graphics component's device and makes the null mesh; false
    // when it cannot be made.
    [[nodiscard]] virtual bool init() = 0;
    // The new id, or 0 (logged) for empty data, an index outside the
    // vertices or buffers that cannot be made. A dynamic mesh may be
    // rewritten, never resized.
    [[nodiscard]] virtual uint32 create(const MeshData& data, bool dynamic) = 0;
    // Id 0 is ignored; the device mesh goes with the last reference to it.
    virtual void release(uint32 id) = 0;
    virtual uint32 vertexCount(uint32 id) = 0;
    virtual uint32 indexCount(uint32 id) = 0;
    virtual MeshBounds bounds(uint32 id) = 0;
    // Rewrite a dynamic mesh whole; false, nothing written, for a mesh that
    // is not dynamic, another element count, an index outside the vertices,
    // or a map that fails (without wait, also one that would have to wait
    // for the GPU).
    virtual bool updateIndices(uint32 id, const Array<uint32>& indices, bool wait) = 0;
    virtual bool updateVertices(uint32 id, const Array<MeshVertex>& vertices, bool wait) = 0;
    // The mesh's vertex buffer in slot 0 (stride 32) and its 32-bit index
    // buffer on the immediate context.
    virtual void bind(uint32 id) = 0;
};

} // namespace sorv
