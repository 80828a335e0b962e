#pragma once
// Size: a Point used as a pixel size (x = width, y = height).

#include "engine/core/Point.hpp"

namespace sorv {

using Size = Point;

} // namespace sorv
