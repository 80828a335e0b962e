#pragma once
// Command3DRunner: runs, during a 3D renderer's flush, the commands that
// every vocabulary shares (instance uploads, mesh binds, instanced draws,
// states, samplers, textures, custom shaders and constants); the renderer
// runs its own kinds (camera, shader modes, and the forward renderer's
// extras) itself.

#include "engine/core/Types.hpp"
#include "engine/render3d/Command3DList.hpp"

namespace sorv {

namespace platform::gpu {
class DeviceContext;
}

class InstanceBatch;

class Command3DRunner
{
public:
    Command3DRunner(const Command3DList& list, InstanceBatch& instances, platform::gpu::DeviceContext& context);

    // False for a kind the renderer runs itself.
    bool run(const Command3D& command);

    // The instanced draws run.
    int32 draws() const { return m_draws; }
    // The mesh bound last; 0 before any bind.
    uint32 boundMesh() const { return m_boundMesh; }
    bool hasBoundMesh() const { return m_hasBoundMesh; }

private:
    const Command3DList& m_list;
    const Command3DVocabulary& m_kinds;
    InstanceBatch& m_instances;
    platform::gpu::DeviceContext& m_context;
    uint32 m_firstInstance = 0;
    int32 m_draws = 0;
    uint32 m_boundMesh = 0;
    bool m_hasBoundMesh = false;
    // The next of the list's kept constant buffers.
    uint32 m_constantsRun = 0;
};

} // namespace sorv
