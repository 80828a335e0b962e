/*
 * Forwards lines to the engine's 2D renderer, with the short form passing a thickness of 1 to the
 * full one.
 */
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/renderer2d/ISorvantRenderer2D.hpp"
#include "engine/graphics/renderer2d/shapes/Line.hpp"

namespace sorv {

const Line& Line::draw(const Color& color) const
{
    return draw(1.0, color);
}

const Line& Line::draw(double thickness, const Color& color) const
{
    // The thickness narrows to float here.
    SorvantEngine::GetRenderer2D()->drawLine(Float2::Of(begin), Float2::Of(end), static_cast<float>(thickness), color,
                                             color);
    return *this;
}

} // namespace sorv
