// The 2D renderer's straight-edged drawing operations: triangles, lines,
// rectangle frames and quads.
#include "engine/graphics/renderer2d/CD3D11Renderer2D.hpp"

#include "engine/graphics/renderer2d/StraightTessellation.hpp"

namespace sorv {

// The three vertices and three indices go into a reservation of its own, outside the quad path
// that drawLine and drawQuad take through drawCorners. The draw is recorded only once both are
// written, so a refused reservation leaves no command behind.
void CD3D11Renderer2D::drawTriangle(const Vec2& p0, const Vec2& p1, const Vec2& p2, const std::array<Color, 3>& colors)
{
    const auto room = reserveMesh({3, 3});
    if (!room)
    {
        return;
    }
    const std::array<Vec2, 3> corners{p0, p1, p2};
    for (uint32 i = 0; i < 3; ++i)
    {
        // Indices count from the start of the batch, not of this triangle: with a baseVertex of 12
        // they become 12, 13 and 14.
        room->vertices[i] = {static_cast<float>(corners[i].x), static_cast<float>(corners[i].y), 0.0f, 0.0f, colors[i]};
        room->indices[i] = room->baseVertex + i;
    }
    m_commands.recordDraw(3, Renderer2DVertexMode::Sprite, Renderer2DPixelMode::Colour);
}

void CD3D11Renderer2D::drawTriangle(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Color& color)
{
    drawTriangle(p0, p1, p2, {color, color, color});
}

// Draws the line as one quad. The first two corners from LineCorners take beginColor and the last
// two endColor, so their order decides which end gets which colour.
void CD3D11Renderer2D::drawLine(const Float2& begin, const Float2& end, float thickness, const Color& beginColor,
                                const Color& endColor)
{
    const auto corners = StraightTessellation::LineCorners(begin, end, thickness);
    // No corners means there is no quad to draw, and nothing is recorded.
    if (!corners)
    {
        return;
    }
    const auto& c = *corners;
    drawCorners({Vertex2D{c[0].x, c[0].y, 0.0f, 0.0f, beginColor}, Vertex2D{c[1].x, c[1].y, 0.0f, 0.0f, beginColor},
                 Vertex2D{c[2].x, c[2].y, 0.0f, 0.0f, endColor}, Vertex2D{c[3].x, c[3].y, 0.0f, 0.0f, endColor}},
                Renderer2DPixelMode::Colour);
}

// The frame's mesh size is a constant, so unlike the curves it needs no count from the scale.
void CD3D11Renderer2D::drawRectOutline(const RectEdges& rect, float thickness, const Color& color)
{
    drawColourMesh(StraightTessellation::RectFrameSize,
                   [&](const MeshSpan2D& room) { StraightTessellation::WriteRectFrame(room, rect, thickness, color); });
}

// The colours follow the caller's numbering, so they swap places together with p2 and p3. A square
// (0,0), (1,0), (1,1), (0,1) is sent as (0,0), (1,0), (0,1), (1,1).
void CD3D11Renderer2D::drawQuad(const Float2& p0, const Float2& p1, const Float2& p2, const Float2& p3,
                                const std::array<Color, 4>& colors)
{
    // Around the quad p0 to p3 is, in the order of the quad index pattern,
    // p0, p1, p3, p2: triangles (p0, p1, p3) and (p3, p1, p2).
    drawCorners({Vertex2D{p0.x, p0.y, 0.0f, 0.0f, colors[0]}, Vertex2D{p1.x, p1.y, 0.0f, 0.0f, colors[1]},
                 Vertex2D{p3.x, p3.y, 0.0f, 0.0f, colors[3]}, Vertex2D{p2.x, p2.y, 0.0f, 0.0f, colors[2]}},
                Renderer2DPixelMode::Colour);
}

void CD3D11Renderer2D::drawQuad(const Float2& p0, const Float2& p1, const Float2& p2, const Float2& p3,
                                const Color& color)
{
    drawQuad(p0, p1, p2, p3, {color, color, color, color});
}

} // namespace sorv
