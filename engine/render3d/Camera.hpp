#pragma once
// Camera: where the 3D scene is seen from. A perspective camera uses the
// first three doubles after `up` as field of view and clip distances; an
// orthographic one reads the same places as the left, right and bottom of
// its box, followed by its top and its depth range. Both kinds project with
// reversed depth: 1 at the near plane, 0 at the far one.

#include "engine/core/Mat4x4.hpp"
#include "engine/core/Vec3.hpp"

#include <array>
#include <optional>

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

    // Each is absent when the camera describes no frustum (ViewMatrices).
    std::optional<Mat4x4> view() const;
    std::optional<Mat4x4> projection(double aspectRatio) const;
    std::optional<Mat4x4> viewProjection(double aspectRatio) const;
    std::optional<Mat4x4> inverseViewProjection(double aspectRatio) const;
    // The inverse of the view: rows right, up, forward and the eye.
    std::optional<Mat4x4> cameraMatrix() const;
    // The view-projection and its inverse, as the renderers keep them.
    std::optional<std::array<Mat4x4, 2>> matrices(double aspectRatio) const;

    friend constexpr bool operator==(const Camera&, const Camera&) = default;
};

} // namespace sorv
