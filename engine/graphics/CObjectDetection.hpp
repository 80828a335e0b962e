#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with object detection in the graphics subsystem.

#include "engine/graphics/ISorvantObjectDetection.hpp"

namespace sorv {

class CObjectDetection : public ISorvantObjectDetection
{
};

} // namespace sorv
