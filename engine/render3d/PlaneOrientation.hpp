#pragma once
// The plane that a generated plane or disc lies in, and the way its front
// side faces.

#include "engine/core/Types.hpp"

namespace sorv {

enum class PlaneOrientation : uint32
{
    // Front faces +y.
    XZ = 0,
    // Front faces -z, towards the default camera. Values outside 0-2 build
    // this one.
    XY = 1,
    // Front faces +x.
    YZ = 2,
};

} // namespace sorv
