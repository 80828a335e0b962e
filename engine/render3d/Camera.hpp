#pragma once
// Camera: where the 3D scene is seen from. A perspective camera uses the
// first three doubles after `up` as field of view and clip distances; an
// orthographic one reads the same places as the left, right and bottom of
// its box, followed by its top and its depth range.

#include "engine/core/Vec3.hpp"

namespace sorv {

struct Camera
{
    Vec3 eye{0.0, 4.0, -16.0};
    Vec3 focus{0.0, 1.0, 0.0};
    Vec3 up{0.0, 1.0, 0.0};
    // The vertical field of view in degrees; orthographic: left.
    double fovDegrees = 45.0;
    // Orthographic: right.
    double nearClip = 0.1;
    // Orthographic: bottom.
    double farClip = 1000000.0;
    double top = 0.0;
    double orthoNear = 0.0;
    double orthoFar = 0.0;
    bool perspective = true;

    friend constexpr bool operator==(const Camera&, const Camera&) = default;
};

} // namespace sorv
