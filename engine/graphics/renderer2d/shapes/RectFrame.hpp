#pragma once
// RectFrame: the frame Rect::drawOutline asks of the 2D renderer, whose
// frame grows outward from the rectangle it is given. Handing it the
// rectangle shrunk by the inner thickness, with the width inner + outer,
// makes the band reach the inner thickness inside the edges and the outer
// thickness outside.

#include "engine/core/Rect.hpp"

namespace sorv {

struct RectFrame
{
    RectF rect;
    double thickness = 0.0;

    static RectFrame Outlining(const RectF& rect, double inner, double outer);
};

} // namespace sorv
