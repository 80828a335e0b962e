/*
 * Unprojects a client pixel through the inverse view-projection matrix and returns the unit ray
 * from the eye through it.
 */
#include "engine/window/MouseRay.hpp"

#include <cmath>

namespace sorv {

std::optional<Ray> RayFromClientPoint(const Vec2& point, const MouseRayFrame& frame)
{
    if (frame.targetSize.x < 1 || frame.targetSize.y < 1)
    {
        return std::nullopt;
    }
    // Pixels map to -1..1 with y flipped, as client y grows downward: in 800 x 600, (400, 0)
    // becomes (0, 1).
    const double x = point.x / (frame.targetSize.x * 0.5) - 1.0;
    const double y = -(point.y / (frame.targetSize.y * 0.5) - 1.0);
    const Float4 q =
        Transform(Float4(static_cast<float>(x), static_cast<float>(y), 1.0f, 1.0f), frame.inverseViewProjection);
    if (q.w == 0.0f)
    {
        return std::nullopt;
    }
    const Vec3 onNearPlane{static_cast<double>(q.x / q.w), static_cast<double>(q.y / q.w),
                           static_cast<double>(q.z / q.w)};
    const Vec3 d{onNearPlane.x - frame.eye.x, onNearPlane.y - frame.eye.y, onNearPlane.z - frame.eye.z};
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Written as a negation so that a NaN length is refused too.
    if (!(length > 0.0) || !std::isfinite(length))
    {
        return std::nullopt;
    }
    return Ray{frame.eye, {d.x / length, d.y / length, d.z / length}};
}

} // namespace sorv
