// The 2D renderer's path-like drawing: line strings, polygons and vertex
// lists. Each reserves its room in the batch, writes there and records one
// draw; the geometry itself is LineStringPath's and IndexRange's.
#include "engine/core/LogOnceIds.hpp"
#include "engine/core/Logger.hpp"
#include "engine/graphics/renderer2d/CD3D11Renderer2D.hpp"
#include "engine/graphics/renderer2d/IndexRange.hpp"
#include "engine/graphics/renderer2d/LineStringPath.hpp"
#include "engine/graphics/renderer2d/TexturePixelMode.hpp"

#include <algorithm>

namespace sorv {

namespace {

// One index out of range refuses the whole draw: with 4 vertices, index 3 passes and index 4 does
// not. The warning goes through WriteOnce under a single id, shared by polygons and vertex lists.
bool IndicesFit(std::span<const uint32> indices, std::size_t vertexCount)
{
    if (AllIndicesBelow(indices, vertexCount))
    {
        return true;
    }
    Logger::WriteOnce(LogLevel::Warning, LogOnceId::Renderer2DIndexOutOfRange,
                      u"2D Renderer: 頂点の数を超えるインデックスを含む描画は行いません。");
    return false;
}

// The colour of vertex i; the caller has made sure there are enough.
const Color& ColorOf(std::span<const Color> colors, PolygonColorMode mode, std::size_t i)
{
    return mode == PolygonColorMode::Single ? colors[0] : colors[i];
}

// Makes the unchecked access in ColorOf valid. Single needs one colour, while the per-vertex case
// needs at least one for each vertex and ignores any surplus.
bool ColorsCover(std::span<const Color> colors, PolygonColorMode mode, std::size_t vertexCount)
{
    return mode == PolygonColorMode::Single ? !colors.empty() : colors.size() >= vertexCount;
}

// The two overloads let DrawPolygonPoints read arrays of points and arrays of pointers with the
// same code.
const Vec2& PointOf(const Vec2& point)
{
    return point;
}

// Dereferenced without a check, so an array of pointers must hold no null.
const Vec2& PointOf(const Vec2* point)
{
    return *point;
}

// One vertex per point, placed by `place`, and the indices as given, in
// the room that `reserve` hands out.
template <class Reserve, class Points, class Place>
void DrawPolygonPoints(Reserve reserve, Renderer2DCommandList& commands, const Points& points,
                       const Array<uint32>& indices, std::span<const Color> colors, PolygonColorMode mode, Place place)
{
    // These checks come before the reservation, so a refused polygon takes no room in the batch.
    // An empty point array ends here too, since no index lies below zero.
    if (indices.empty() || !ColorsCover(colors, mode, points.size()) || !IndicesFit(indices, points.size()))
    {
        return;
    }
    const auto room = reserve(MeshSize2D{static_cast<uint32>(points.size()), static_cast<uint32>(indices.size())});
    if (!room)
    {
        return;
    }
    // Each point is converted to Float2 before it is placed, so rotation and offset are computed
    // on Float2 values.
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const Float2 p = place(Float2::Of(PointOf(points[i])));
        room->vertices[i] = Vertex2D{p.x, p.y, 0.0f, 0.0f, ColorOf(colors, mode, i)};
    }
    // The caller's indices start at 0 for the polygon's first point. Adding baseVertex moves them
    // to where its vertices lie in the batch: 0, 1, 2 become 40, 41, 42 for a base of 40.
    std::transform(indices.begin(), indices.end(), room->indices.begin(),
                   [base = room->baseVertex](uint32 index) { return base + index; });
    commands.recordDraw(static_cast<uint32>(indices.size()), Renderer2DVertexMode::Sprite, Renderer2DPixelMode::Colour);
}

// Rotates about the origin first and adds the offset afterwards, so the offset itself is not
// rotated. With sin 1 and cos 0 the point (1, 0) goes to (0, 1) plus the offset. The lambda holds
// copies, because it outlives this call's parameters.
auto Rotation(float sin, float cos, const Float2& offset)
{
    return [=](const Float2& p) { return Float2{p.x * cos - p.y * sin + offset.x, p.x * sin + p.y * cos + offset.y}; };
}

// The optional is resolved once here, so the lambda run for each point has no case to decide.
auto Translation(const Optional<Float2>& offset)
{
    const Float2 by = offset.hasValue() ? offset.value() : Float2{};
    return [=](const Float2& p) { return Float2{p.x + by.x, p.y + by.y}; };
}

} // namespace

// The points pass through two stages, cleaning and joining, before any room is reserved, because
// only the resulting join count tells how large the mesh is. Cleaning and joining share the
// tolerance e, which shrinks as the scale grows: 0.01 at scale 1, 0.005 at scale 2.
void CD3D11Renderer2D::drawLineString(const Vec2* points, uint32 count, const Optional<Float2>& offset, float thickness,
                                      const Color& color, bool closed)
{
    if (points == nullptr || count < 2)
    {
        return;
    }
    // A tenth of a pixel on screen, whatever the transform (the squared
    // distance is compared with it, as the corner offset is measured in it).
    const float e = 0.01f / getScale();
    const Array<Float2> cleaned = LineStringPath::Cleaned(points, count, e, closed);
    // Cleaning can leave fewer points than were passed in, so the minimum of two is tested again.
    if (cleaned.size() < 2)
    {
        return;
    }
    const Array<Float2> joins = LineStringPath::JoinPoints(cleaned, e, closed);
    const uint32 joinCount = static_cast<uint32>(joins.size());
    const uint32 indexCount = LineStringPath::IndexCount(joinCount, closed);
    // Each join takes two vertices, so 5 joins reserve 10. The writers below get bare pointers
    // without a length, so these sizes must agree with the joinCount and closed values handed to
    // them.
    const auto room = reserveMesh({2 * joinCount, indexCount});
    if (!room)
    {
        return;
    }
    const Float2 by = offset.hasValue() ? offset.value() : Float2{};
    LineStringPath::WriteVertices(joins, thickness / 2.0f, closed, by, color, room->vertices.data());
    LineStringPath::WriteIndices(joinCount, closed, room->baseVertex, room->indices.data());
    m_commands.recordDraw(indexCount, Renderer2DVertexMode::Sprite, Renderer2DPixelMode::Colour);
}

// The four overloads differ only in how points are stored and placed. This one and the next rotate
// and shift, the last two only shift; the checks and the draw are shared in DrawPolygonPoints.
void CD3D11Renderer2D::drawPolygon(const Array<const Vec2*>& points, float sin, float cos, const Float2& offset,
                                   const Array<uint32>& indices, std::span<const Color> colors,
                                   PolygonColorMode colorMode)
{
    DrawPolygonPoints([this](MeshSize2D size) { return reserveMesh(size); }, m_commands, points, indices, colors,
                      colorMode, Rotation(sin, cos, offset));
}

void CD3D11Renderer2D::drawPolygon(const Array<Vec2>& points, float sin, float cos, const Float2& offset,
                                   const Array<uint32>& indices, std::span<const Color> colors,
                                   PolygonColorMode colorMode)
{
    DrawPolygonPoints([this](MeshSize2D size) { return reserveMesh(size); }, m_commands, points, indices, colors,
                      colorMode, Rotation(sin, cos, offset));
}

void CD3D11Renderer2D::drawPolygon(const Array<const Vec2*>& points, const Optional<Float2>& offset,
                                   const Array<uint32>& indices, std::span<const Color> colors,
                                   PolygonColorMode colorMode)
{
    DrawPolygonPoints([this](MeshSize2D size) { return reserveMesh(size); }, m_commands, points, indices, colors,
                      colorMode, Translation(offset));
}

void CD3D11Renderer2D::drawPolygon(const Array<Vec2>& points, const Optional<Float2>& offset,
                                   const Array<uint32>& indices, std::span<const Color> colors,
                                   PolygonColorMode colorMode)
{
    DrawPolygonPoints([this](MeshSize2D size) { return reserveMesh(size); }, m_commands, points, indices, colors,
                      colorMode, Translation(offset));
}

// Draws a range of the list's indices but copies its whole vertex array, since the indices count
// from the list's first vertex. For 6 indices out of a list of 100 vertices it reserves 100
// vertices and 6 indices.
void CD3D11Renderer2D::drawVertices(const Optional<Texture>& texture, const VertexList2D& list, uint32 indexStart,
                                    uint32 indexCount, const Optional<Float2>& offset, const Optional<Color>& color)
{
    const IndexRange range = IndexRange::Within(list.indices.size(), indexStart, indexCount);
    if (range.count == 0)
    {
        return;
    }
    // Only the indices in the range are checked, so a bad one elsewhere in the list does not stop
    // this draw.
    const std::span<const uint32> drawn(list.indices.data() + range.start, range.count);
    if (!IndicesFit(drawn, list.vertices.size()))
    {
        return;
    }
    // The texture is bound before the room is taken, as every textured draw
    // does, so that its command precedes the draw.
    if (texture.hasValue())
    {
        setTexture(1, 0, texture.value());
    }
    const auto room = reserveMesh({static_cast<uint32>(list.vertices.size()), range.count});
    if (!room)
    {
        return;
    }
    const Float2 by = offset.hasValue() ? offset.value() : Float2{};
    for (std::size_t i = 0; i < list.vertices.size(); ++i)
    {
        // Changes are made on a copy, which leaves the caller's list as it was. A given color
        // replaces the vertex colour; it is not multiplied with it.
        Vertex2D vertex = list.vertices[i];
        vertex.x += by.x;
        vertex.y += by.y;
        if (color.hasValue())
        {
            vertex.color = color.value();
        }
        room->vertices[i] = vertex;
    }
    std::transform(drawn.begin(), drawn.end(), room->indices.begin(),
                   [base = room->baseVertex](uint32 index) { return base + index; });
    // The pixel mode of a textured draw depends on the texture, so it is asked for here and not
    // fixed as it is for polygons.
    const Renderer2DPixelMode pixelMode =
        texture.hasValue() ? PixelModeFor(texture.value()) : Renderer2DPixelMode::Colour;
    m_commands.recordDraw(range.count, Renderer2DVertexMode::Sprite, pixelMode);
}

// Passes the full index range on, so the checks of the ranged overload apply here as well.
void CD3D11Renderer2D::drawVertices(const Optional<Texture>& texture, const VertexList2D& list,
                                    const Optional<Float2>& offset, const Optional<Color>& color)
{
    drawVertices(texture, list, 0, static_cast<uint32>(list.indices.size()), offset, color);
}

} // namespace sorv
