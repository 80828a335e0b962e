#pragma once
// Vec2: two doubles; positions, sizes and offsets of the 2D API (screen y
// grows downward).

namespace sorv {

struct Vec2
{
    double x = 0.0;
    double y = 0.0;

    constexpr Vec2() = default;
    constexpr Vec2(double x_, double y_) : x(x_), y(y_) {}

    constexpr Vec2 offsetBy(double dx, double dy) const { return {x + dx, y + dy}; }

    friend constexpr bool operator==(const Vec2&, const Vec2&) = default;
};

} // namespace sorv
