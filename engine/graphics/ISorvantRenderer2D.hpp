#pragma once
// Scaffolding. Nothing calls this component yet. The full interface comes
// with the 2D renderer of the graphics subsystem, which replaces this file.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantRenderer2D : public ISorvantComponent
{
};

} // namespace sorv
