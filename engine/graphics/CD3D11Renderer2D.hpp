#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the 2D renderer of the graphics subsystem.

#include "engine/graphics/ISorvantRenderer2D.hpp"

namespace sorv {

class CD3D11Renderer2D : public ISorvantRenderer2D
{
};

} // namespace sorv
