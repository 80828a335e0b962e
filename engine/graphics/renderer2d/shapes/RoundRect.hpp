#pragma once
// RoundRect: a rectangle (x, y, w, h) with corner radius r. The radius is
// kept as given; every operation uses min(w / 2, h / 2, r).
//
// Curves follow the scale of the 2D renderer's current transform
// (CD3D11Renderer2D::getScale): the same shape gets more vertices when drawn
// magnified. The geometry takes the scale as an argument; the draws and the
// forms without one read the renderer's.

#include "engine/core/Array.hpp"
#include "engine/core/Color.hpp"
#include "engine/core/Types.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/graphics/renderer2d/shapes/NineSlice.hpp"
#include "engine/graphics/renderer2d/shapes/Polygon.hpp"

namespace sorv {

struct RoundRect
{
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;
    double r = 0.0;

    constexpr RoundRect() = default;
    constexpr RoundRect(double x_, double y_, double w_, double h_, double r_) : x(x_), y(y_), w(w_), h(h_), r(r_) {}

    // min(w / 2, h / 2, r).
    double clampedRadius() const;

    // Corners up to 64 pixels after scaling are drawn from the circle
    // texture; larger ones are tessellated.
    bool drawsAsNineSlice(double scale) const { return scale * r <= 64.0; }

    // Each corner cell shows a quarter of the circle texture's disc, every
    // other cell its opaque middle.
    NineSlice nineSlice() const;
    // The bottom row samples the disc's middle: square bottom corners.
    NineSlice topRoundedNineSlice() const;

    // The boundary with every arc grown by the offset, clockwise on screen
    // from the top of the top-right arc. Where two arcs meet (a side as
    // long as the two radii) the shared point is given once.
    Array<Vec2> outline(double offset, double scale) const;
    // The same with square bottom corners.
    Array<Vec2> topRoundedOutline(double offset, double scale) const;

    // The outline as a triangle fan; empty when the clamped radius is not
    // above 0.
    Polygon asPolygon(double scale) const;
    Polygon asTopRoundedPolygon(double scale) const;
    // At the scale of the 2D renderer's current transform.
    Polygon asPolygon() const;
    Polygon asTopRoundedPolygon() const;

    // Through the engine's 2D renderer: small corners as one nine-slice draw
    // with the circle texture, large ones as the polygon.
    const RoundRect& draw(const Color& color) const;
    const RoundRect& drawTopRounded(const Color& color) const;
    // A band from inner inside the boundary to outer outside it; nothing
    // when w and h are both 0.
    const RoundRect& drawOutline(double inner, double outer, const Color& color) const;

    // The points of one quarter arc for a radius of this many pixels after
    // scaling: 3 up to 1, 5 up to 6, 8 up to 12, then one more per 5 pixels
    // up to 64.
    static int32 CornerVertexCount(double scaledRadius);

    friend constexpr bool operator==(const RoundRect&, const RoundRect&) = default;
};

} // namespace sorv
