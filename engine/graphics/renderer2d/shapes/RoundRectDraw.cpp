/*
 * Draws rounded rectangles through the engine's 2D renderer and supplies its scale to the polygon
 * forms that take none. Fills choose between a textured nine-slice and a polygon by the scaled
 * radius, while outlines go out as a line string. Without a renderer the draws do nothing.
 */
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/renderer2d/ISorvantRenderer2D.hpp"
#include "engine/graphics/renderer2d/Renderer2D.hpp"
#include "engine/graphics/renderer2d/shapes/RoundRect.hpp"

namespace sorv {

namespace {

// 1 when no engine runs: the geometry is then what an untransformed
// target would get.
double RendererScale()
{
    const ISorvantRenderer2D* renderer = SorvantEngine::GetRenderer2D();
    return renderer != nullptr ? renderer->getScale() : 1.0;
}

} // namespace

Polygon RoundRect::asPolygon() const
{
    return asPolygon(RendererScale());
}

Polygon RoundRect::asTopRoundedPolygon() const
{
    return asTopRoundedPolygon(RendererScale());
}

const RoundRect& RoundRect::draw(const Color& color) const
{
    const ISorvantRenderer2D* renderer = SorvantEngine::GetRenderer2D();
    if (renderer == nullptr)
    {
        return *this;
    }
    const double scale = renderer->getScale();
    // The radius as given decides, not the clamped one: a 20 by 20 shape with r 100 at scale 1
    // becomes a polygon, although its arcs have radius 10.
    if (drawsAsNineSlice(scale))
    {
        Renderer2D::DrawVertices(nineSlice().quadSet(color), renderer->getCircleTexture());
    }
    else
    {
        // Reuses the scale that made the choice, so both agree. A shape without width or height
        // gives an empty polygon, which draws nothing.
        asPolygon(scale).draw(color);
    }
    return *this;
}

const RoundRect& RoundRect::drawTopRounded(const Color& color) const
{
    const ISorvantRenderer2D* renderer = SorvantEngine::GetRenderer2D();
    if (renderer == nullptr)
    {
        return *this;
    }
    const double scale = renderer->getScale();
    if (drawsAsNineSlice(scale))
    {
        Renderer2D::DrawVertices(topRoundedNineSlice().quadSet(color), renderer->getCircleTexture());
    }
    else
    {
        asTopRoundedPolygon(scale).draw(color);
    }
    return *this;
}

const RoundRect& RoundRect::drawOutline(double inner, double outer, const Color& color) const
{
    ISorvantRenderer2D* renderer = SorvantEngine::GetRenderer2D();
    // Both sides must be 0 to skip: a shape with only one zero side still gets its band.
    if (renderer == nullptr || (w == 0.0 && h == 0.0))
    {
        return *this;
    }
    // The line string is centred on its points: moving the boundary by half
    // the difference makes the band reach inner inside and outer outside.
    const Array<Vec2> points = outline((outer - inner) / 2.0, renderer->getScale());
    // With inner 2 and outer 4 the boundary has moved out by 1 and the width is 6, covering 2
    // inside to 4 outside.
    renderer->drawLineString(points.data(), static_cast<uint32>(points.size()), {}, static_cast<float>(inner + outer),
                             color, true);
    return *this;
}

} // namespace sorv
