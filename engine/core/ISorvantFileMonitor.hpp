#pragma once
// Scaffolding. The interface holds only what the engine's start-up and frame
// call. The full interface comes with the file monitor, which replaces this
// file.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantFileMonitor : public ISorvantComponent
{
public:
    virtual bool init() = 0;
    virtual void update() = 0;
};

} // namespace sorv
