#pragma once
// The primitive component on the mesh component.

#include "engine/render3d/ISorvantPrimitive.hpp"
#include "engine/render3d/Mesh.hpp"

#include <array>

namespace sorv {

class CPrimitive : public ISorvantPrimitive
{
public:
    static constexpr uint32 MeshCount = 7;

    bool init() override;
    const Mesh& getMesh(uint32 index) const override;

private:
    std::array<Mesh, MeshCount> m_meshes;
    Mesh m_null;
};

} // namespace sorv
