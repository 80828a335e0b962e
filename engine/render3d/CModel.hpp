#pragma once
// Scaffolding: no 3D rendering is built yet; the engine makes it to keep its component table whole.

#include "engine/render3d/ISorvantModel.hpp"

namespace sorv {

class CModel : public ISorvantModel
{
};

} // namespace sorv
