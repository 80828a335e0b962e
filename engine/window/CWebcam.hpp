#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the webcam prompt of the window subsystem.
// Until then its start succeeds and its per-frame calls do nothing.

#include "engine/window/ISorvantWebcam.hpp"

namespace sorv {

class CWebcam : public ISorvantWebcam
{
public:
    void update() override {}
};

} // namespace sorv
