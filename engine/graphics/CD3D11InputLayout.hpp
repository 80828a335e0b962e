#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the graphics subsystem.

#include "engine/graphics/ISorvantInputLayout.hpp"

namespace sorv {

class CD3D11InputLayout : public ISorvantInputLayout
{
};

} // namespace sorv
