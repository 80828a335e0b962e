#pragma once
// Scaffolding. The interface holds only what the engine's start-up and frame
// call. The full interface comes with the IME support of the window
// subsystem, which replaces this file.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantIME : public ISorvantComponent
{
public:
    virtual bool init() = 0;
};

} // namespace sorv
