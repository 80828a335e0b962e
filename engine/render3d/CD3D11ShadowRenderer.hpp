#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the 3D rendering subsystem.

#include "engine/render3d/IShadowRenderer.hpp"

namespace sorv {

class CD3D11ShadowRenderer : public IShadowRenderer
{
};

} // namespace sorv
