#pragma once
// Scaffolding. The interface holds only what the engine's start-up and frame
// call. The full interface comes with the text and GUI subsystem, which
// replaces this file.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantGUI : public ISorvantComponent
{
public:
    virtual bool init() = 0;
    virtual void updateAll() = 0;
    virtual void drawAll() = 0;
};

} // namespace sorv
