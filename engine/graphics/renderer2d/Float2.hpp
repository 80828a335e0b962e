#pragma once
// Float2: a point of the 2D renderer in single precision.

#include "engine/core/Vec2.hpp"

namespace sorv {

struct Float2
{
    float x = 0.0f;
    float y = 0.0f;

    static constexpr Float2 Of(const Vec2& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

    friend constexpr bool operator==(const Float2&, const Float2&) = default;
};

} // namespace sorv
