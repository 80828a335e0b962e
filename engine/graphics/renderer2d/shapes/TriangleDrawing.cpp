/*
 * Hands the three corners to the engine's 2D renderer, which must exist when draw is called.
 */
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/renderer2d/ISorvantRenderer2D.hpp"
#include "engine/graphics/renderer2d/shapes/Triangle.hpp"

namespace sorv {

const Triangle& Triangle::draw(const Color& color) const
{
    SorvantEngine::GetRenderer2D()->drawTriangle(p0, p1, p2, color);
    return *this;
}

} // namespace sorv
