#pragma once
// Scaffolding: no webcam prompt is built yet; the engine makes it to keep its component table whole.

#include "engine/window/ISorvantWebcam.hpp"

namespace sorv {

class CWebcam : public ISorvantWebcam
{
public:
    void update() override {}
};

} // namespace sorv
