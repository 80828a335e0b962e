#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the full-screen passes of the graphics
// subsystem.

#include "engine/graphics/ISorvantPostEffect.hpp"

namespace sorv {

class CPostEffect : public ISorvantPostEffect
{
};

} // namespace sorv
