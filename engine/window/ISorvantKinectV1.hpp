#pragma once
// Scaffolding. The interface holds only what the engine's start-up and frame
// call. The full interface comes with the sensors of the window subsystem,
// which replaces this file.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantKinectV1 : public ISorvantComponent
{
public:
    [[nodiscard]] virtual bool init() = 0;
    virtual void update() = 0;
};

} // namespace sorv
