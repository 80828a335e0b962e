#pragma once
// Float4: four floats, aligned as one row of a shader constant buffer.

#include "engine/core/Color.hpp"

namespace sorv {

struct alignas(16) Float4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Float4() = default;
    constexpr Float4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Float4 Of(const ColorF& c)
    {
        return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), static_cast<float>(c.a)};
    }

    friend constexpr bool operator==(const Float4&, const Float4&) = default;
};
static_assert(sizeof(Float4) == 16);

} // namespace sorv
