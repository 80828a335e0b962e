/*
 * Connects mesh handles to the engine's mesh component, which is looked up anew on each call, so a
 * handle that outlives the engine releases nothing and reports 0 indices.
 */
#include "engine/render3d/Mesh.hpp"

#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/render3d/ISorvantMesh.hpp"

namespace sorv {

namespace {

// Null once the engine or its mesh component is gone.
ISorvantMesh* Meshes()
{
    return SorvantEngine::Instance() ? SorvantEngine::GetMesh() : nullptr;
}

uint32 CreateImmutable(const MeshData& data)
{
    ISorvantMesh* meshes = Meshes();
    // Without a component the id is 0, so the handle becomes the null mesh instead of failing.
    const uint32 id = meshes ? meshes->create(data, false) : 0;
    if (ISorvantProfiler* profiler = SorvantEngine::Instance() ? SorvantEngine::GetProfiler() : nullptr)
    {
        profiler->reportAssetCreation();
    }
    return id;
}

} // namespace

void Mesh::Handle::Release(uint32 id)
{
    if (ISorvantMesh* meshes = Meshes())
    {
        meshes->release(id);
    }
}

Mesh::Mesh(const MeshData& data) : m_handle(CreateImmutable(data))
{
}

uint32 Mesh::indexCount() const
{
    ISorvantMesh* meshes = Meshes();
    return meshes ? meshes->indexCount(id()) : 0;
}

} // namespace sorv
