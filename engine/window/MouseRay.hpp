#pragma once
// The 3D ray under a client point, from what the 3D camera hands the input
// (the camera lies above the window, so the hub hands it in as a function).

#include "engine/core/Mat4x4.hpp"
#include "engine/core/Size.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/window/Ray.hpp"

#include <functional>
#include <optional>

namespace sorv {

struct MouseRayFrame
{
    // The render target's size in pixels.
    Size targetSize;
    Vec3 eye;
    Mat4x4 inverseViewProjection = Mat4x4::Identity();
};

using MouseRaySource = std::function<MouseRayFrame()>;

// From the eye through the point's place on the near plane (depth 1),
// normalised in double. Absent for a target without pixels or a point the
// matrix sends to infinity or onto the eye.
std::optional<Ray> RayFromClientPoint(const Vec2& point, const MouseRayFrame& frame);

} // namespace sorv
