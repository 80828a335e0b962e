#pragma once
// Scaffolding. The interface holds only what the engine's start-up and frame
// call. The full interface comes with the graphics subsystem, which replaces
// this file.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantGraphics : public ISorvantComponent
{
public:
    virtual bool init() = 0;
    virtual bool flush() = 0;
    virtual bool present() = 0;
    virtual void clear() = 0;
};

} // namespace sorv
