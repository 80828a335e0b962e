/*
 * Draws a line through the engine's 2D renderer, which must exist by then.
 */
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/ISorvantRenderer2D.hpp"
#include "engine/graphics/shapes/Line.hpp"

namespace sorv {

namespace {

// Narrowing to float drops digits of large coordinates: 16777217 becomes 16777216.
Float2 ToFloat2(const Vec2& p)
{
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

} // namespace

const Line& Line::draw(const Color& color) const
{
    return draw(1.0, color);
}

const Line& Line::draw(double thickness, const Color& color) const
{
    SorvantEngine::GetRenderer2D()->drawLine(ToFloat2(begin), ToFloat2(end), static_cast<float>(thickness), color,
                                             color);
    return *this;
}

} // namespace sorv
