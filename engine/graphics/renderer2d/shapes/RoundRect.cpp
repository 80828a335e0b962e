/*
 * Computes the geometry of rounded rectangles: nine-slice grids, point outlines and fan polygons.
 * CornersOf builds one quarter arc and the four arc centres, and the Append functions mirror that
 * arc into each corner. Their call order, together with the direction in which each one walks the
 * arc, makes the outline run clockwise. Fan then turns an outline into triangles.
 */
#include "engine/graphics/renderer2d/shapes/RoundRect.hpp"

#include <algorithm>
#include <cmath>

namespace sorv {

namespace {

constexpr double QuarterTurn = 1.5707963267948966;

// The arcs' shared geometry for one offset.
struct Corners
{
    // At least 3, the least CornerVertexCount returns; CornersOf divides by count - 1.
    int32 count = 0;
    // From (0, -radius) to (radius, 0), clockwise on screen.
    Array<Vec2> arc;
    // The coordinates of the arc centres, shared between corners: the top-right centre is (right,
    // top).
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
    // The two arcs of a side meet: the side between them has no length.
    bool meetVertically = false;
    bool meetHorizontally = false;
};

Corners CornersOf(const RoundRect& rect, double offset, double scale)
{
    const double clamped = rect.clampedRadius();
    const double radius = clamped + offset;
    Corners corners;
    corners.count = RoundRect::CornerVertexCount(scale * radius);
    corners.arc.reserve(static_cast<std::size_t>(corners.count));
    for (int32 k = 0; k < corners.count; ++k)
    {
        // Dividing by count - 1 puts the last point on the full quarter turn: 5 points lie at 0,
        // 22.5, 45, 67.5 and 90 degrees.
        const double t = k * QuarterTurn / (corners.count - 1);
        corners.arc.push_back({radius * std::sin(t), -radius * std::cos(t)});
    }
    // The centres use the radius without the offset, so an offset grows or shrinks the arcs around
    // fixed centres.
    corners.left = rect.x + clamped;
    corners.right = rect.x + rect.w - clamped;
    corners.top = rect.y + clamped;
    corners.bottom = rect.y + rect.h - clamped;
    corners.meetVertically = rect.h / 2.0 == radius;
    corners.meetHorizontally = rect.w / 2.0 == radius;
    return corners;
}

void AppendTopRight(const Corners& c, Array<Vec2>& points)
{
    // In outline(), a point skipped here is the one AppendBottomRight starts with.
    for (int32 k = 0; k < c.count - int32(c.meetVertically); ++k)
    {
        points.push_back({c.right + c.arc[k].x, c.top + c.arc[k].y});
    }
}

void AppendBottomRight(const Corners& c, Array<Vec2>& points)
{
    // Walks the arc backwards, from the right side down to the bottom, to stay clockwise. Index 0
    // is the lowest point, which AppendBottomLeft starts with when the two arcs meet.
    for (int32 k = c.count - 1; k >= int32(c.meetHorizontally); --k)
    {
        points.push_back({c.right + c.arc[k].x, c.bottom - c.arc[k].y});
    }
}

void AppendBottomLeft(const Corners& c, Array<Vec2>& points)
{
    for (int32 k = 0; k < c.count - int32(c.meetVertically); ++k)
    {
        points.push_back({c.left - c.arc[k].x, c.bottom - c.arc[k].y});
    }
}

void AppendTopLeft(const Corners& c, Array<Vec2>& points)
{
    // Backwards again, from the left side up to the top. Where the top arcs meet, index 0 would
    // repeat the outline's very first point.
    for (int32 k = c.count - 1; k >= int32(c.meetHorizontally); --k)
    {
        points.push_back({c.left - c.arc[k].x, c.top + c.arc[k].y});
    }
}

// Each triangle shares point 0, which works because the outline is convex. Five points give (0, 1,
// 2), (0, 2, 3) and (0, 3, 4).
Polygon Fan(const RoundRect& rect, const Array<Vec2>& outline)
{
    Array<uint32> indices;
    const uint32 count = static_cast<uint32>(outline.size());
    // Adding to k instead of subtracting from the unsigned count avoids wrapping when there are
    // fewer than two points.
    for (uint32 k = 0; k + 2 < count; ++k)
    {
        indices.insert(indices.end(), {0, k + 1, k + 2});
    }
    return Polygon(outline, {}, indices, RectF{rect.x, rect.y, rect.w, rect.h});
}

// Width 100 with a clamped radius of 10 puts the column borders at x, x + 10, x + 90 and x + 100.
// The two inner texture stops are equal, so the middle cells stretch a single spot of the texture.
NineSlice NineSliceOf(const RoundRect& rect, float bottomV)
{
    const double m = rect.clampedRadius();
    return {{rect.x, rect.x + m, rect.x + rect.w - m, rect.x + rect.w},
            {rect.y, rect.y + m, rect.y + rect.h - m, rect.y + rect.h},
            {0.0f, 0.5f, 0.5f, 1.0f},
            {0.0f, 0.5f, 0.5f, bottomV}};
}

} // namespace

double RoundRect::clampedRadius() const
{
    // For w 10, h 6 and r 5 this is 3. A negative r passes through, which is why the polygon forms
    // test for a value not above 0.
    return std::min({w / 2.0, h / 2.0, r});
}

NineSlice RoundRect::nineSlice() const
{
    return NineSliceOf(*this, 1.0f);
}

NineSlice RoundRect::topRoundedNineSlice() const
{
    return NineSliceOf(*this, 0.5f);
}

Array<Vec2> RoundRect::outline(double offset, double scale) const
{
    const Corners corners = CornersOf(*this, offset, scale);
    Array<Vec2> points;
    points.reserve(4 * static_cast<std::size_t>(corners.count));
    AppendTopRight(corners, points);
    AppendBottomRight(corners, points);
    AppendBottomLeft(corners, points);
    AppendTopLeft(corners, points);
    return points;
}

Array<Vec2> RoundRect::topRoundedOutline(double offset, double scale) const
{
    const Corners corners = CornersOf(*this, offset, scale);
    Array<Vec2> points;
    points.reserve(2 * static_cast<std::size_t>(corners.count) + 2);
    AppendTopRight(corners, points);
    points.push_back({x + w, y + h});
    points.push_back({x, y + h});
    AppendTopLeft(corners, points);
    return points;
}

Polygon RoundRect::asPolygon(double scale) const
{
    if (clampedRadius() <= 0.0)
    {
        return {};
    }
    return Fan(*this, outline(0.0, scale));
}

Polygon RoundRect::asTopRoundedPolygon(double scale) const
{
    if (clampedRadius() <= 0.0)
    {
        return {};
    }
    return Fan(*this, topRoundedOutline(0.0, scale));
}

int32 RoundRect::CornerVertexCount(double scaledRadius)
{
    // Written so that NaN takes the first branch: it must never reach the
    // conversion to an integer.
    if (!(scaledRadius > 1.0))
    {
        return 3;
    }
    if (scaledRadius <= 6.0)
    {
        return 5;
    }
    if (scaledRadius <= 12.0)
    {
        return 8;
    }
    // The conversion truncates: 13 gives 8.6, so 8 points. The cap applies from 290 on and also
    // keeps huge radii inside the int32 range.
    return static_cast<int32>(std::min(scaledRadius * 0.2 + 6.0, 64.0));
}

} // namespace sorv
