/*
 * Combines the light's view and its square perspective into one matrix.
 */
#include "engine/render3d/ShadowLight.hpp"

#include "engine/render3d/Vector3.hpp"
#include "engine/render3d/ViewMatrices.hpp"

#include <numbers>

namespace sorv {

std::optional<Mat4x4> ShadowLight::viewProjection() const
{
    const Vec3 direction = Vector3::Subtract(target, position);
    // The cross product has length 0 when the direction is vertical, as (0, -5, 0) is; +y would
    // then be parallel to the view and leave no sideways axis, so +z replaces it.
    const Vec3 up = Vector3::Length(Vector3::Cross(Vec3(0.0, 1.0, 0.0), direction)) > 0.0 ? Vec3(0.0, 1.0, 0.0)
                                                                                          : Vec3(0.0, 0.0, 1.0);
    const std::optional<Mat4x4> view = ViewMatrices::LookTo(position, direction, up);
    const std::optional<Mat4x4> projection =
        ViewMatrices::PerspectiveFov(fovDegrees * std::numbers::pi / 180.0, 1.0, nearClip, FarPlane);
    if (!view || !projection)
    {
        return std::nullopt;
    }
    return Multiply(*view, *projection);
}

} // namespace sorv
