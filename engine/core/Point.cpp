/*
 * Leaves the test to the rectangle, so Rect::contains alone decides about edges.
 */
#include "engine/core/Point.hpp"

#include "engine/core/Rect.hpp"

namespace sorv {

bool Point::intersects(const Rect& rect) const
{
    return rect.contains(*this);
}

} // namespace sorv
