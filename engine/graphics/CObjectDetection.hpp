#pragma once
// Scaffolding: no object detection is built yet; the engine makes it to keep its component table whole.

#include "engine/graphics/ISorvantObjectDetection.hpp"

namespace sorv {

class CObjectDetection : public ISorvantObjectDetection
{
};

} // namespace sorv
