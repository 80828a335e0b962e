#pragma once
// Line: a segment from begin to end.

#include "engine/core/Color.hpp"
#include "engine/core/Vec2.hpp"

namespace sorv {

struct Line
{
    Vec2 begin;
    Vec2 end;

    constexpr Line() = default;
    constexpr Line(const Vec2& begin_, const Vec2& end_) : begin(begin_), end(end_) {}
    constexpr Line(double x0, double y0, double x1, double y1) : begin(x0, y0), end(x1, y1) {}

    constexpr Line offsetBy(double dx, double dy) const { return {begin.offsetBy(dx, dy), end.offsetBy(dx, dy)}; }

    // Through the engine's 2D renderer, one colour at both ends, 1 pixel
    // thick unless given; square ends half the thickness beyond both points.
    const Line& draw(const Color& color) const;
    const Line& draw(double thickness, const Color& color) const;

    friend constexpr bool operator==(const Line&, const Line&) = default;
};

} // namespace sorv
