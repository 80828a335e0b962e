#pragma once
// A shared handle on a mesh of the mesh component; id 0 is the null mesh
// (a 3 x 3 x 3 box). Copies share the id; the last copy releases it while
// the engine and its mesh component exist. Meshes are built once and kept:
// the profiler's guard stops a program that makes and drops assets in every
// frame.

#include "engine/core/SorvantHandle.hpp"

namespace sorv {

struct MeshData;

class Mesh
{
public:
    struct Handle
    {
        static void Release(uint32 id);
    };

    // The null mesh.
    Mesh() = default;
    // An immutable mesh, the null mesh when it cannot be made (logged);
    // counted as an asset creation either way.
    explicit Mesh(const MeshData& data);
    virtual ~Mesh() = default;
    Mesh(const Mesh&) = default;
    Mesh& operator=(const Mesh&) = default;

    uint32 indexCount() const;
    uint32 id() const { return m_handle.id(); }

private:
    SharedHandle<Handle> m_handle;
};

} // namespace sorv
