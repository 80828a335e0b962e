#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the 3D rendering subsystem.

#include "engine/render3d/IForwardRenderer.hpp"

namespace sorv {

class CD3D11ForwardRenderer : public IForwardRenderer
{
};

} // namespace sorv
