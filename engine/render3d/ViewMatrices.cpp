/*
 * Builds view and projection matrices by testing the arguments, computing in double, and narrowing
 * to float only as Row stores each element. LookAt turns its focus into a direction and hands over
 * to LookTo, while both projections put their depth offset into the last row.
 */
#include "engine/render3d/ViewMatrices.hpp"

#include "engine/render3d/Vector3.hpp"

#include <cmath>
#include <numbers>

namespace sorv::ViewMatrices {

namespace {

Float4 Row(double x, double y, double z, double w)
{
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)};
}

bool Finite(std::initializer_list<double> values)
{
    for (double v : values)
    {
        if (!std::isfinite(v))
        {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<Mat4x4> LookTo(const Vec3& eye, const Vec3& direction, const Vec3& up)
{
    using namespace Vector3;
    const Vec3 z = Normalised(direction);
    // An up along the direction gives a zero cross product, which Normalised keeps at zero for the
    // test below. With up (0, 1, 0) and z (0, 0, 1), x is (1, 0, 0).
    const Vec3 x = Normalised(Cross(up, z));
    if (Length(z) == 0.0 || Length(x) == 0.0 || !Finite({eye.x, eye.y, eye.z}))
    {
        return std::nullopt;
    }
    // Of unit length already, as z and x are perpendicular unit vectors.
    const Vec3 y = Cross(z, x);
    // The last row is the eye measured along each axis and negated, so the eye itself maps to the
    // origin.
    return Mat4x4{{Row(x.x, y.x, z.x, 0.0), Row(x.y, y.y, z.y, 0.0), Row(x.z, y.z, z.z, 0.0),
                   Row(-Dot(x, eye), -Dot(y, eye), -Dot(z, eye), 1.0)}};
}

std::optional<Mat4x4> LookAt(const Vec3& eye, const Vec3& focus, const Vec3& up)
{
    return LookTo(eye, Vector3::Subtract(focus, eye), up);
}

std::optional<Mat4x4> PerspectiveFov(double fovRadians, double aspect, double nearPlane, double farPlane)
{
    if (!Finite({fovRadians, aspect, nearPlane, farPlane}) || !(fovRadians > 0.0) || !(fovRadians < std::numbers::pi) ||
        !(aspect > 0.0) || !(nearPlane > 0.0) || !(farPlane > 0.0) || nearPlane == farPlane)
    {
        return std::nullopt;
    }
    const double yScale = 1.0 / std::tan(fovRadians * 0.5);
    const double xScale = yScale / aspect;
    // Planes 1 and 100 give 100/99: z = 1 ends at 0, and z = 100 ends at 100, which the division
    // by w = 100 brings to 1.
    const double range = farPlane / (farPlane - nearPlane);
    return Mat4x4{{Row(xScale, 0.0, 0.0, 0.0), Row(0.0, yScale, 0.0, 0.0), Row(0.0, 0.0, range, 1.0),
                   Row(0.0, 0.0, -range * nearPlane, 0.0)}};
}

std::optional<Mat4x4> OrthographicOffCenter(double left, double right, double bottom, double top, double nearPlane,
                                            double farPlane)
{
    if (!Finite({left, right, bottom, top, nearPlane, farPlane}) || left == right || bottom == top ||
        nearPlane == farPlane)
    {
        return std::nullopt;
    }
    const double width = 1.0 / (right - left);
    const double height = 1.0 / (top - bottom);
    // Planes 1 and 3 give 0.5, so z = 3 lands on 1.5 - 0.5 = 1 with w left at 1.
    const double range = 1.0 / (farPlane - nearPlane);
    return Mat4x4{{Row(2.0 * width, 0.0, 0.0, 0.0), Row(0.0, 2.0 * height, 0.0, 0.0), Row(0.0, 0.0, range, 0.0),
                   Row(-(left + right) * width, -(top + bottom) * height, -range * nearPlane, 1.0)}};
}

} // namespace sorv::ViewMatrices
