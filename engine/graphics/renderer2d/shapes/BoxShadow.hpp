#pragma once
// BoxShadow: where the soft shadow of a rectangle lies. The shadow is the
// rectangle moved by the offset and grown by half the blur radius plus the
// spread on every side; its outer band, as wide as the blur radius (at
// most half the shadow's side), fades out through the box-shadow texture.
//
// RectF::drawBoxShadow and Rect::drawBoxShadow (BoxShadowDraw.cpp) draw
// nineSlice().quadSet(Color(colour)) with the renderer's box-shadow texture.

#include "engine/core/Optional.hpp"
#include "engine/core/Rect.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/graphics/renderer2d/shapes/NineSlice.hpp"

namespace sorv {

struct BoxShadow
{
    RectF rect;
    // The width of the fading band.
    double band = 0.0;

    // Nothing for a negative blur radius.
    static Optional<BoxShadow> Of(const RectF& rect, const Vec2& offset, double blur, double spread);

    // The band's cells show the texture's rising edge, the middle cell its
    // opaque middle.
    NineSlice nineSlice() const;
};

} // namespace sorv
