#pragma once
// Scaffolding. The interface holds only what the engine's start-up and frame
// call. The full interface comes with the image bridge of the graphics
// subsystem, which replaces this file.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantGDIPlus : public ISorvantComponent
{
public:
    [[nodiscard]] virtual bool init() = 0;
};

} // namespace sorv
