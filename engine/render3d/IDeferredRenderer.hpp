#pragma once
// Scaffolding. Nothing calls this component yet. The full interface comes
// with the 3D rendering subsystem, which replaces this file.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class IDeferredRenderer : public ISorvantComponent
{
};

} // namespace sorv
