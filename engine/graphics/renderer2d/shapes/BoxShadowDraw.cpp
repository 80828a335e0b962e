/*
 * Draws box shadows by turning the shadow's geometry into a vertex list and submitting it with the
 * renderer's box-shadow texture.
 */
#include "engine/core/Color.hpp"
#include "engine/core/Rect.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/renderer2d/ISorvantRenderer2D.hpp"
#include "engine/graphics/renderer2d/Renderer2D.hpp"
#include "engine/graphics/renderer2d/shapes/BoxShadow.hpp"

namespace sorv {

const RectF& RectF::drawBoxShadow(const Vec2& offset, double blur, double spread, const ColorF& color) const
{
    const ISorvantRenderer2D* renderer = SorvantEngine::GetRenderer2D();
    const Optional<BoxShadow> shadow = BoxShadow::Of(*this, offset, blur, spread);
    // Without a renderer, or with a negative blur, nothing is drawn and the call still chains.
    if (renderer != nullptr && shadow.hasValue())
    {
        Renderer2D::DrawVertices(shadow.value().nineSlice().quadSet(Color(color)), renderer->getBoxShadowTexture());
    }
    return *this;
}

const Rect& Rect::drawBoxShadow(const Vec2& offset, double blur, double spread, const ColorF& color) const
{
    RectF(*this).drawBoxShadow(offset, blur, spread, color);
    // Returns this rectangle, not the result of the call above, which refers to a temporary.
    return *this;
}

} // namespace sorv
