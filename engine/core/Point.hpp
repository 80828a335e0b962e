#pragma once
// Point: two int32; a position, or a size in pixels (x = width, y = height).

#include "engine/core/Types.hpp"

namespace sorv {

struct Rect;

struct Point
{
    int32 x = 0;
    int32 y = 0;

    constexpr Point() = default;
    constexpr Point(int32 x_, int32 y_) : x(x_), y(y_) {}

    // True when the rectangle contains the point (Rect::contains).
    bool intersects(const Rect& rect) const;

    friend constexpr bool operator==(const Point&, const Point&) = default;
};

} // namespace sorv
