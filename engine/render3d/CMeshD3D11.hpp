#pragma once
// Scaffolding: no 3D rendering is built yet; the engine makes it to keep its component table whole.

#include "engine/render3d/ISorvantMesh.hpp"

namespace sorv {

class CMeshD3D11 : public ISorvantMesh
{
};

} // namespace sorv
