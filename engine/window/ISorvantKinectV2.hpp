#pragma once
// Scaffolding: the sensor is not built yet; it holds only what the engine's start-up and frame call.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantKinectV2 : public ISorvantComponent
{
public:
    [[nodiscard]] virtual bool init() = 0;
    virtual void update() = 0;
};

} // namespace sorv
