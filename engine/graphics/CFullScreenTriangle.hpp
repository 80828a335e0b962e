#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the full-screen passes of the graphics
// subsystem.

#include "engine/graphics/ISorvantFullScreenTriangle.hpp"

namespace sorv {

class CFullScreenTriangle : public ISorvantFullScreenTriangle
{
};

} // namespace sorv
