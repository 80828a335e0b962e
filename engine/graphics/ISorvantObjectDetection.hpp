#pragma once
// Scaffolding: object detection is not built yet; nothing calls it.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantObjectDetection : public ISorvantComponent
{
};

} // namespace sorv
