#pragma once
// The left-handed view and projection matrices of the 3D renderers, in the
// row-vector form (p x M), computed in double and stored as floats. Each is
// absent when its arguments describe no frustum (a zero direction, an up
// along the direction, equal planes, a field of view outside (0, 180)
// degrees, an aspect ratio that is not positive), so that a caller keeps
// the matrices it had instead of drawing with NaNs.

#include "engine/core/Mat4x4.hpp"
#include "engine/core/Vec3.hpp"

#include <optional>

namespace sorv::ViewMatrices {

// The view from eye along direction; rows 0-2 hold the right, up and
// forward axes in their columns.
std::optional<Mat4x4> LookTo(const Vec3& eye, const Vec3& direction, const Vec3& up);
std::optional<Mat4x4> LookAt(const Vec3& eye, const Vec3& focus, const Vec3& up);
// Depth nearPlane / farPlane map to 0 / 1; the renderers pass them swapped
// for a reversed depth range.
std::optional<Mat4x4> PerspectiveFov(double fovRadians, double aspect, double nearPlane, double farPlane);
std::optional<Mat4x4> OrthographicOffCenter(double left, double right, double bottom, double top, double nearPlane,
                                            double farPlane);

} // namespace sorv::ViewMatrices
