/*
 * Computes corner points and triangle indices for thick lines and rectangle frames using plain
 * arithmetic. Line corners are returned to the caller, while a frame is written straight into a
 * mesh span.
 */
#include "engine/graphics/renderer2d/StraightTessellation.hpp"

#include <cmath>

namespace sorv::StraightTessellation {

std::optional<std::array<Float2, 4>> LineCorners(Float2 begin, Float2 end, float thickness)
{
    const float dx = end.x - begin.x;
    const float dy = end.y - begin.y;
    const float length = std::hypot(dx, dy);
    if (length == 0.0f || !std::isfinite(length) || !std::isfinite(thickness))
    {
        return std::nullopt;
    }
    const float half = thickness / 2.0f;
    // u runs along the line and v across it, both half the thickness long. From (0, 0) to (10, 0)
    // with thickness 2, the corners are (-1, -1), (-1, 1), (11, -1) and (11, 1).
    const Float2 u{dx / length * half, dy / length * half};
    const Float2 v{u.y, -u.x};
    return std::array<Float2, 4>{
        Float2{begin.x - u.x + v.x, begin.y - u.y + v.y}, Float2{begin.x - u.x - v.x, begin.y - u.y - v.y},
        Float2{end.x + u.x + v.x, end.y + u.y + v.y}, Float2{end.x + u.x - v.x, end.y + u.y - v.y}};
}

void WriteRectFrame(const MeshSpan2D& mesh, const RectEdges& rect, float width, Color color)
{
    const float l = rect.left;
    const float t = rect.top;
    const float r = rect.right;
    const float b = rect.bottom;
    const float w = width;
    // Even entries are outer corners and odd ones the inner corner beside them, in the order
    // top-left, bottom-left, top-right, bottom-right; the index table relies on this.
    const std::array<Float2, 8> points{Float2{l - w, t - w}, Float2{l, t}, Float2{l - w, b + w}, Float2{l, b},
                                       Float2{r + w, t - w}, Float2{r, t}, Float2{r + w, b + w}, Float2{r, b}};
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        mesh.vertices[i] = {points[i].x, points[i].y, 0.0f, 0.0f, color};
    }
    // Left, top, right and bottom bands, two triangles each.
    constexpr std::array<uint32, 24> Frame{0, 1, 2, 3, 2, 1, 0, 4, 1, 5, 1, 4, 5, 4, 7, 6, 7, 4, 3, 7, 2, 6, 2, 7};
    for (std::size_t i = 0; i < Frame.size(); ++i)
    {
        // Frame counts from 0, so the base vertex shifts it to where the span's vertices lie.
        mesh.indices[i] = mesh.baseVertex + Frame[i];
    }
}

} // namespace sorv::StraightTessellation
