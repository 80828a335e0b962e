/*
 * Turns the camera's fields into view and projection matrices and their inverses. Nothing is
 * cached, so changed fields take effect at the next call. An absent matrix at any step makes the
 * results built on it absent too.
 */
#include "engine/render3d/Camera.hpp"

#include "engine/render3d/Vector3.hpp"
#include "engine/render3d/ViewMatrices.hpp"

#include <numbers>

namespace sorv {

namespace {

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

std::optional<Mat4x4> Camera::view() const
{
    return ViewMatrices::LookAt(eye, focus, up);
}

std::optional<Mat4x4> Camera::projection(double aspectRatio) const
{
    // The near and far arguments are swapped: depth runs from 1 at the near
    // clip to 0 at the far one.
    if (perspective)
    {
        return ViewMatrices::PerspectiveFov(Radians(fovDegrees), aspectRatio, farClip, nearClip);
    }
    // The shared fields stand for left, right and bottom here, whatever their names say. orthoFar
    // comes before orthoNear for the reversed depth.
    return ViewMatrices::OrthographicOffCenter(fovDegrees, nearClip, farClip, top, orthoFar, orthoNear);
}

std::optional<Mat4x4> Camera::viewProjection(double aspectRatio) const
{
    const std::optional<Mat4x4> v = view();
    const std::optional<Mat4x4> p = projection(aspectRatio);
    if (!v || !p)
    {
        return std::nullopt;
    }
    // View first, then projection: vectors are rows, multiplied from the left.
    return Multiply(*v, *p);
}

std::optional<Mat4x4> Camera::inverseViewProjection(double aspectRatio) const
{
    const std::optional<Mat4x4> m = viewProjection(aspectRatio);
    return m ? Inverse(*m) : std::nullopt;
}

std::optional<Mat4x4> Camera::cameraMatrix() const
{
    const std::optional<Mat4x4> v = view();
    return v ? Inverse(*v) : std::nullopt;
}

std::optional<std::array<Mat4x4, 2>> Camera::matrices(double aspectRatio) const
{
    const std::optional<Mat4x4> m = viewProjection(aspectRatio);
    if (!m)
    {
        return std::nullopt;
    }
    // Inverts the product already at hand, so both matrices surely belong together and the product
    // is computed once.
    const std::optional<Mat4x4> inverse = Inverse(*m);
    if (!inverse)
    {
        return std::nullopt;
    }
    return std::array<Mat4x4, 2>{*m, *inverse};
}

} // namespace sorv
