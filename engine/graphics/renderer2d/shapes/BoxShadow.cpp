/*
 * Works out a shadow's rectangle and fading band, then cuts it into a nine-slice grid.
 */
#include "engine/graphics/renderer2d/shapes/BoxShadow.hpp"

#include <algorithm>

namespace sorv {

Optional<BoxShadow> BoxShadow::Of(const RectF& rect, const Vec2& offset, double blur, double spread)
{
    if (blur < 0.0)
    {
        return {};
    }
    // A 100 x 40 rectangle with blur 8 and spread 2 grows by 6 on each side to 112 x 52, with a
    // band of min(56, 26, 8) = 8.
    const double grow = blur / 2.0 + spread;
    BoxShadow shadow;
    shadow.rect = {rect.x + offset.x - grow, rect.y + offset.y - grow, rect.w + 2.0 * grow, rect.h + 2.0 * grow};
    shadow.band = std::min({shadow.rect.w / 2.0, shadow.rect.h / 2.0, blur});
    return shadow;
}

NineSlice BoxShadow::nineSlice() const
{
    const RectF& r = rect;
    return {{r.x, r.x + band, r.x + r.w - band, r.x + r.w},
            {r.y, r.y + band, r.y + r.h - band, r.y + r.h},
            {0.0f, 0.5f, 0.5f, 1.0f},
            {0.0f, 0.5f, 0.5f, 1.0f}};
}

} // namespace sorv
