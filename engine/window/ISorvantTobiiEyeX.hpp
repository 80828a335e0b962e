#pragma once
// Scaffolding. The interface holds only what the engine's start-up and frame
// call. The full interface comes with the eye tracker of the window
// subsystem, which replaces this file.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantTobiiEyeX : public ISorvantComponent
{
public:
    virtual void update() = 0;
};

} // namespace sorv
