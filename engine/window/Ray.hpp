#pragma once
// A ray in 3D: where it starts and where it points.

#include "engine/core/Vec3.hpp"

namespace sorv {

struct Ray
{
    Vec3 origin;
    Vec3 direction;
};

} // namespace sorv
