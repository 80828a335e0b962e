#pragma once
// RectEdges: a rectangle as the 2D renderer takes it, its four edges in
// single precision (left, top, right, bottom); also a uv rectangle (uMin,
// vMin, uMax, vMax).

#include "engine/core/Rect.hpp"

namespace sorv {

struct RectEdges
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    // The far edges are summed in double: a rectangle made from an int32
    // one near the end of its range must not wrap.
    static RectEdges Of(const RectF& rect)
    {
        return {static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.x + rect.w),
                static_cast<float>(rect.y + rect.h)};
    }
};

} // namespace sorv
