#pragma once
// The question whether the application may use a camera: asked on
// request, answered in a window of the engine's GUI, polled every frame.
// Application thread.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Optional.hpp"

namespace sorv {

class ISorvantWebcam : public ISorvantComponent
{
public:
    // The frame's poll of the question.
    virtual void update() = 0;
    // Absent until answered; true for allowed.
    virtual Optional<bool> getDecision() const = 0;
    // Shows the question unless it is open or the use is already allowed.
    virtual void ask() = 0;
};

} // namespace sorv
