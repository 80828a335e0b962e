#pragma once
// Scaffolding. Nothing calls this component yet. The full interface comes
// with object detection in the graphics subsystem, which replaces this file.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantObjectDetection : public ISorvantComponent
{
};

} // namespace sorv
