#pragma once
// Float3: three floats; positions and directions as the GPU reads them.

#include "engine/core/Vec3.hpp"

namespace sorv {

struct Float3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Float3() = default;
    constexpr Float3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Float3 Of(const Vec3& v)
    {
        return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
    }

    friend constexpr bool operator==(const Float3&, const Float3&) = default;
};

} // namespace sorv
