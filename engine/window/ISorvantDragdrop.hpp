#pragma once
// Scaffolding. The interface holds only what the engine's start-up and frame
// call. The full interface comes with drag and drop in the window subsystem,
// which replaces this file.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantDragdrop : public ISorvantComponent
{
public:
    virtual bool init() = 0;
};

} // namespace sorv
