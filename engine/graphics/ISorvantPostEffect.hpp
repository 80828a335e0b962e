#pragma once
// Scaffolding. Nothing calls this component yet. The full interface comes
// with the full-screen passes of the graphics subsystem, which replaces this
// file.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantPostEffect : public ISorvantComponent
{
};

} // namespace sorv
