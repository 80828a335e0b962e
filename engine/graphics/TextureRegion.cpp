/*
 * Turns a signed rectangle into unsigned texel bounds inside a texture, either cut to the edges or
 * accepted only whole. Values are narrowed to uint32 after the checks have shown them non-negative
 * and within the sides.
 */
#include "engine/graphics/TextureRegion.hpp"

#include <algorithm>

namespace sorv {

std::optional<TextureRegion> ClampRegion(const Rect& rect, uint32 width, uint32 height)
{
    // In 64 bits: x + w must not wrap for rectangles near the int32 limits.
    const int64 left = std::max<int64>(0, rect.x);
    const int64 top = std::max<int64>(0, rect.y);
    const int64 right = std::min<int64>(width, int64{rect.x} + rect.w);
    const int64 bottom = std::min<int64>(height, int64{rect.y} + rect.h);
    // With width 16, x -5 and w 20 give left 0 and right 15, so 15 texels; x 16 gives right equal
    // to left, so nothing.
    if (right <= left || bottom <= top)
    {
        return std::nullopt;
    }
    return TextureRegion{static_cast<uint32>(left), static_cast<uint32>(top), static_cast<uint32>(right - left),
                         static_cast<uint32>(bottom - top)};
}

std::optional<TextureRegion> RegionInside(const Rect& rect, uint32 width, uint32 height)
{
    // Negative sides must go first: the casts below would wrap them to huge sizes.
    if (rect.x < 0 || rect.y < 0 || rect.w < 0 || rect.h < 0 || int64{rect.x} + rect.w > width ||
        int64{rect.y} + rect.h > height)
    {
        return std::nullopt;
    }
    return TextureRegion{static_cast<uint32>(rect.x), static_cast<uint32>(rect.y), static_cast<uint32>(rect.w),
                         static_cast<uint32>(rect.h)};
}

} // namespace sorv
