#pragma once
// Triangle: three corners p0, p1, p2.

#include "engine/core/Color.hpp"
#include "engine/core/Vec2.hpp"

namespace sorv {

struct Triangle
{
    Vec2 p0;
    Vec2 p1;
    Vec2 p2;

    constexpr Triangle() = default;
    constexpr Triangle(const Vec2& p0_, const Vec2& p1_, const Vec2& p2_) : p0(p0_), p1(p1_), p2(p2_) {}
    // An equilateral triangle around the centre. At angle 0 (radians) the
    // first corner is straight above the centre; the others follow
    // clockwise on screen, where y grows downward.
    Triangle(const Vec2& center, double sideLength, double angle);
    Triangle(double x, double y, double sideLength, double angle);

    // Through the engine's 2D renderer, in one colour.
    const Triangle& draw(const Color& color) const;

    friend constexpr bool operator==(const Triangle&, const Triangle&) = default;
};

} // namespace sorv
