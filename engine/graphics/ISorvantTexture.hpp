#pragma once
// Scaffolding. Nothing calls this component yet. The full interface comes
// with the graphics subsystem, which replaces this file.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantTexture : public ISorvantComponent
{
};

} // namespace sorv
