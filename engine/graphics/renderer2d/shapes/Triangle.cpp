/*
 * Places the corners of an equilateral triangle on its circumscribed circle, a third of a turn
 * apart.
 */
#include "engine/graphics/renderer2d/shapes/Triangle.hpp"

#include <cmath>

namespace sorv {

namespace {

constexpr double InverseSqrt3 = 0.5773502691896258;
constexpr double OneThirdTurn = 2.0943951023931953;
constexpr double TwoThirdsTurn = 4.1887902047863905;

// Subtracting the cosine makes angle 0 point up, as y grows downward.
Vec2 OnCircle(const Vec2& center, double radius, double angle)
{
    return {center.x + radius * std::sin(angle), center.y - radius * std::cos(angle)};
}

} // namespace

Triangle::Triangle(const Vec2& center, double sideLength, double angle)
{
    // The circumradius is the side divided by the square root of 3: side 3 gives about 1.732.
    const double circumradius = sideLength * InverseSqrt3;
    p0 = OnCircle(center, circumradius, angle);
    p1 = OnCircle(center, circumradius, angle + OneThirdTurn);
    p2 = OnCircle(center, circumradius, angle + TwoThirdsTurn);
}

Triangle::Triangle(double x, double y, double sideLength, double angle) : Triangle(Vec2{x, y}, sideLength, angle)
{
}

} // namespace sorv
