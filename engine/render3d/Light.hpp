#pragma once
// Light: one light of the 3D renderers. An all-zero record is a light that
// is off.

#include "engine/core/Color.hpp"
#include "engine/core/Types.hpp"
#include "engine/core/Vec3.hpp"

namespace sorv {

// Any other value counts as off in the deferred renderer and as a point
// light in the forward renderer.
enum class LightType : int32
{
    Off = 0,
    Directional = 1,
    Point = 2,
};

struct Light
{
    ColorF color{1.0, 1.0, 1.0, 1.0};
    // A point light's constant, linear and quadratic coefficients.
    Vec3 attenuation{0.0, 0.0, 0.0};
    // A directional light's, from the lit surfaces towards the light.
    Vec3 direction{0.1, 0.5, -0.9};
    // A point light's.
    Vec3 position{0.0, 0.0, 0.0};
    int32 type = static_cast<int32>(LightType::Directional);

    friend constexpr bool operator==(const Light&, const Light&) = default;
};

} // namespace sorv
