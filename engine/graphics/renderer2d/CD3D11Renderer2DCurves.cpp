// The 2D renderer's curves: circles, rings, pies, arcs and ellipses. The
// segment counts follow the radius after the current transform, so a curve
// drawn magnified gets more of them; small filled circles are one quad of
// the mipmapped circle texture.
#include "engine/graphics/renderer2d/CD3D11Renderer2D.hpp"

#include "engine/graphics/renderer2d/CircleQuality.hpp"
#include "engine/graphics/renderer2d/CurveTessellation.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace sorv {

namespace {

// Radius in target pixels up to which an Auto circle takes the texture.
constexpr float TexturedCircleLimit = 64.0f;

// A curve with a coordinate, radius, thickness or angle that is not finite
// has no shape to draw; it is dropped before any of it becomes a count.
bool AllFinite(const Float2& center, std::initializer_list<float> values)
{
    if (!std::isfinite(center.x) || !std::isfinite(center.y))
    {
        return false;
    }
    for (const float value : values)
    {
        if (!std::isfinite(value))
        {
            return false;
        }
    }
    return true;
}

} // namespace

void CD3D11Renderer2D::drawCircle(const Float2& center, float radius, CircleDrawMode mode, const Color& color)
{
    if (!AllFinite(center, {radius}))
    {
        return;
    }
    const float scaledRadius = getScale() * std::abs(radius);
    if (mode == CircleDrawMode::Texture || (mode == CircleDrawMode::Auto && scaledRadius <= TexturedCircleLimit))
    {
        drawTexturedCircle(center, radius, color);
        return;
    }
    const uint32 segments = FilledCurveSegments(scaledRadius);
    drawColourMesh(CurveTessellation::FanSize(segments), [&](const MeshSpan2D& room)
                   { CurveTessellation::WriteEllipseFan(room, segments, center, radius, radius, color); });
}

void CD3D11Renderer2D::drawTexturedCircle(const Float2& center, float radius, const Color& color)
{
    const float r = std::abs(radius);
    setTexture(1, 0, m_circleTexture);
    drawCorners({Vertex2D{center.x - r, center.y - r, 0.0f, 0.0f, color},
                 Vertex2D{center.x + r, center.y - r, 1.0f, 0.0f, color},
                 Vertex2D{center.x - r, center.y + r, 0.0f, 1.0f, color},
                 Vertex2D{center.x + r, center.y + r, 1.0f, 1.0f, color}},
                Renderer2DPixelMode::Texture);
}

void CD3D11Renderer2D::drawCircleOutline(const Float2& center, float radius, float thickness, const Color& color)
{
    if (!AllFinite(center, {radius, thickness}))
    {
        return;
    }
    const uint32 segments = OutlineCurveSegments(getScale() * (radius + thickness));
    drawColourMesh(CurveTessellation::RingSize(segments), [&](const MeshSpan2D& room)
                   { CurveTessellation::WriteEllipseRing(room, segments, center, radius, radius, thickness, color); });
}

void CD3D11Renderer2D::drawPie(const Float2& center, float radius, float startAngle, float sweepAngle,
                               const Color& color)
{
    if (sweepAngle == 0.0f || !AllFinite(center, {radius, startAngle, sweepAngle}))
    {
        return;
    }
    // A sweep beyond half a turn already takes the full count, so the
    // clamping of the sweep to one turn is left to the tessellation.
    const uint32 rimVertices = CircleQuality(getScale() * radius, sweepAngle);
    drawColourMesh(CurveTessellation::PieSize(rimVertices), [&](const MeshSpan2D& room)
                   { CurveTessellation::WritePie(room, rimVertices, center, radius, startAngle, sweepAngle, color); });
}

void CD3D11Renderer2D::drawArc(const Float2& center, float radius, float startAngle, float sweepAngle, float thickness,
                               const Color& color)
{
    if (!AllFinite(center, {radius, startAngle, sweepAngle, thickness}))
    {
        return;
    }
    // The band stays as fine as a full ring of its radius, whatever the sweep.
    const uint32 steps = OutlineCurveSegments(getScale() * (radius + thickness));
    drawColourMesh(
        CurveTessellation::ArcSize(steps), [&](const MeshSpan2D& room)
        { CurveTessellation::WriteArc(room, steps, center, radius, startAngle, sweepAngle, thickness, color); });
}

void CD3D11Renderer2D::drawEllipse(const Float2& center, float radiusX, float radiusY, const Color& color)
{
    if (!AllFinite(center, {radiusX, radiusY}))
    {
        return;
    }
    const uint32 segments = FilledCurveSegments(getScale() * std::max(std::abs(radiusX), std::abs(radiusY)));
    drawColourMesh(CurveTessellation::FanSize(segments), [&](const MeshSpan2D& room)
                   { CurveTessellation::WriteEllipseFan(room, segments, center, radiusX, radiusY, color); });
}

void CD3D11Renderer2D::drawEllipseOutline(const Float2& center, float radiusX, float radiusY, float thickness,
                                          const Color& color)
{
    if (!AllFinite(center, {radiusX, radiusY, thickness}))
    {
        return;
    }
    const float outer = std::max(std::abs(radiusX + thickness), std::abs(radiusY + thickness));
    const uint32 segments = OutlineCurveSegments(getScale() * outer);
    drawColourMesh(CurveTessellation::RingSize(segments),
                   [&](const MeshSpan2D& room) {
                       CurveTessellation::WriteEllipseRing(room, segments, center, radiusX, radiusY, thickness, color);
                   });
}

} // namespace sorv
