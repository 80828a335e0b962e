#pragma once
// Scaffolding. The interface holds only what the engine's start-up and frame
// call. The full interface comes with the add-ons of the text and GUI
// subsystem, which replaces this file.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantAddon : public ISorvantComponent
{
public:
    virtual bool updateAll() = 0;
};

} // namespace sorv
