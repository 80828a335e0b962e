#pragma once
// ShadowLight: the light that casts the shadow map, always copied whole.

#include "engine/core/Mat4x4.hpp"
#include "engine/core/Types.hpp"
#include "engine/core/Vec3.hpp"

#include <optional>

namespace sorv {

struct ShadowLight
{
    Vec3 position{5.0, 25.0, -45.0};
    Vec3 target{0.0, 0.0, 0.0};
    double nearClip = 1.0;
    // Stored and copied; nothing reads it.
    double mapSize = 1024.0;
    double fovDegrees = 45.0;
    int32 enabled = 1;

    // The far plane of the shadow frustum.
    static constexpr double FarPlane = 8192.0;

    // The light's square frustum with ordinary depth (0 at the near plane),
    // looking at the target with up (0, 1, 0), or (0, 0, 1) for a light
    // straight above or below it. Absent for a light at its target or
    // another degenerate frustum.
    std::optional<Mat4x4> viewProjection() const;

    friend constexpr bool operator==(const ShadowLight&, const ShadowLight&) = default;
};

} // namespace sorv
