#pragma once
// Rect and RectF: left, top, width and height. Containment is half-open:
// the left and top edges belong to the rectangle, the right and bottom
// edges do not, so an empty or negative size contains nothing.
//
// The mouse tests read the current frame of the input hub and are defined
// with it (engine/window/RectMouse.cpp): a program that calls them links
// the window library. Each tests the left button first and reads the
// cursor (Mouse::PosVec) only when that holds.
//
// The draws go through the engine's 2D renderer and are defined with the
// 2D shapes (engine/graphics/renderer2d/shapes/RectDrawing.cpp,
// BoxShadowDraw.cpp): a program that calls them links the shapes library.
// Each returns the rectangle.

#include "engine/core/Color.hpp"
#include "engine/core/Point.hpp"
#include "engine/core/Types.hpp"
#include "engine/core/Vec2.hpp"

#include <array>

namespace sorv {

struct ColorF;

struct Rect
{
    int32 x = 0;
    int32 y = 0;
    int32 w = 0;
    int32 h = 0;

    constexpr Rect() = default;
    constexpr Rect(int32 x_, int32 y_, int32 w_, int32 h_) : x(x_), y(y_), w(w_), h(h_) {}

    // The far edges are computed in 64 bits: a rectangle near the end of
    // the int32 range must not overflow into containing everything.
    constexpr bool contains(const Point& p) const
    {
        return x <= p.x && int64(p.x) < int64(x) + w && y <= p.y && int64(p.y) < int64(y) + h;
    }

    // The cursor, tested against this rectangle as a RectF.
    bool cursorInside() const;
    bool leftDownInside() const;
    bool leftHeldInside() const;
    bool leftUpInside() const;

    const Rect& draw(const Color& color) const;
    // Corner colours top-left, top-right, bottom-right, bottom-left.
    const Rect& draw(const std::array<Color, 4>& colors) const;
    // A frame reaching `inner` inside the edges and `outer` outside them.
    const Rect& drawOutline(double inner, double outer, const Color& color) const;
    // The shadow of this rectangle as a RectF (RectF::drawBoxShadow).
    const Rect& drawBoxShadow(const Vec2& offset, double blur, double spread, const ColorF& color) const;

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct RectF
{
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;

    constexpr RectF() = default;
    constexpr RectF(double x_, double y_, double w_, double h_) : x(x_), y(y_), w(w_), h(h_) {}
    constexpr explicit RectF(const Rect& r) : x(r.x), y(r.y), w(r.w), h(r.h) {}

    // A NaN coordinate fails every comparison and is never contained.
    constexpr bool contains(const Vec2& p) const { return x <= p.x && p.x < x + w && y <= p.y && p.y < y + h; }

    bool cursorInside() const;
    bool leftDownInside() const;
    bool leftUpInside() const;

    const RectF& draw(const Color& color) const;
    // A soft shadow: the rectangle moved by the offset, grown by half the
    // blur radius plus the spread, fading out over the blur radius. Nothing
    // for a negative blur radius. Drawn through the engine's 2D renderer.
    const RectF& drawBoxShadow(const Vec2& offset, double blur, double spread, const ColorF& color) const;

    friend constexpr bool operator==(const RectF&, const RectF&) = default;
};

} // namespace sorv
