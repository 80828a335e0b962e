#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the 3D rendering subsystem.

#include "engine/render3d/ISorvantModel.hpp"

namespace sorv {

class CModel : public ISorvantModel
{
};

} // namespace sorv
