#pragma once
// ShadowLight: the light that casts the shadow map, always copied whole.

#include "engine/core/Types.hpp"
#include "engine/core/Vec3.hpp"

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

    friend constexpr bool operator==(const ShadowLight&, const ShadowLight&) = default;
};

} // namespace sorv
