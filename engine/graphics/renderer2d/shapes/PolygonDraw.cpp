#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/renderer2d/ISorvantRenderer2D.hpp"
#include "engine/graphics/renderer2d/shapes/Polygon.hpp"

namespace sorv {

const Polygon& Polygon::draw(const Color& color) const
{
    ISorvantRenderer2D* renderer = SorvantEngine::GetRenderer2D();
    if (renderer == nullptr || isEmpty())
    {
        return *this;
    }
    const std::span<const Color> colors(&color, 1);
    if (holes().empty())
    {
        renderer->drawPolygon(outer(), Optional<Float2>{}, indices(), colors, PolygonColorMode::Single);
    }
    else
    {
        // The indices number the holes' vertices after the outer ones: only
        // the references list them all in that order.
        renderer->drawPolygon(vertexReferences(), Optional<Float2>{}, indices(), colors, PolygonColorMode::Single);
    }
    return *this;
}

} // namespace sorv
