#pragma once
// Line: a segment from begin to end.
//
// Line::draw (colour, and thickness with colour; 1.0 when not given) comes
// with the 2D renderer: it hands begin and end as floats to
// CD3D11Renderer2D::drawLine with the colour at both ends.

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

    friend constexpr bool operator==(const Line&, const Line&) = default;
};

} // namespace sorv
