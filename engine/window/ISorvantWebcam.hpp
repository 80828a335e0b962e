#pragma once
// Scaffolding: the webcam prompt is not built yet; it holds only what the engine's start-up and frame call.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantWebcam : public ISorvantComponent
{
public:
    virtual void update() = 0;
};

} // namespace sorv
