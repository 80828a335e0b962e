#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the graphics subsystem.

#include "engine/graphics/ISorvantTexture.hpp"

namespace sorv {

class CTextureD3D11 : public ISorvantTexture
{
};

} // namespace sorv
