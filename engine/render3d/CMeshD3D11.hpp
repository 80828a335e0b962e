#pragma once
// The mesh component on the graphics layer.

#include "engine/core/HandleManager.hpp"
#include "engine/render3d/ISorvantMesh.hpp"
#include "engine/render3d/MeshData11.hpp"

namespace sorv {

class D3D11Device;

class CMeshD3D11 : public ISorvantMesh
{
public:
    CMeshD3D11();
    ~CMeshD3D11() override;

    [[nodiscard]] bool init() override;
    [[nodiscard]] uint32 create(const MeshData& data, bool dynamic) override;
    void release(uint32 id) override;
    uint32 vertexCount(uint32 id) override;
    uint32 indexCount(uint32 id) override;
    MeshBounds bounds(uint32 id) override;
    bool updateIndices(uint32 id, const Array<uint32>& indices, bool wait) override;
    bool updateVertices(uint32 id, const Array<MeshVertex>& vertices, bool wait) override;
    void bind(uint32 id) override;

private:
    // Null when the buffers cannot be made (nothing logged).
    std::shared_ptr<MeshData11> makeDeviceMesh(const MeshData& data, bool dynamic);
    bool rewrite(platform::gpu::Buffer& buffer, const void* data, std::size_t bytes, bool wait);

    // The graphics component's device, taken at init.
    D3D11Device* m_device = nullptr;
    HandleManager<MeshData11> m_meshes{u"Mesh"};
};

} // namespace sorv
