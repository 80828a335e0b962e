/*
 * Draws a texture slice unscaled in a given colour and returns the rectangle it covered, so
 * callers can place things beside it.
 */
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/TextureSlice.hpp"
#include "engine/graphics/renderer2d/ISorvantRenderer2D.hpp"

namespace sorv {

RectF TextureSlice::draw(const Vec2& position, const Color& color) const
{
    const RectF rect{position.x, position.y, width, height};
    SorvantEngine::GetRenderer2D()->drawTexturedRect(texture, RectEdges::Of(rect), {uvLeft, uvTop, uvRight, uvBottom},
                                                     color);
    return rect;
}

RectF TextureSlice::drawCentered(const Vec2& center, const Color& color) const
{
    // A slice of 5 x 16 centred on (100, 50) starts at (97.5, 42); halves are not rounded.
    return draw({center.x - width / 2.0, center.y - height / 2.0}, color);
}

} // namespace sorv
