#pragma once
// Float2: a point of the 2D renderer in single precision.

namespace sorv {

struct Float2
{
    float x = 0.0f;
    float y = 0.0f;

    friend constexpr bool operator==(const Float2&, const Float2&) = default;
};

} // namespace sorv
