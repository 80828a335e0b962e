/*
 * Shrinks a rectangle by the inner width on each side and sums both widths.
 */
#include "engine/graphics/renderer2d/shapes/RectFrame.hpp"

namespace sorv {

RectFrame RectFrame::Outlining(const RectF& rect, double inner, double outer)
{
    return {{rect.x + inner, rect.y + inner, rect.w - 2.0 * inner, rect.h - 2.0 * inner}, inner + outer};
}

} // namespace sorv
