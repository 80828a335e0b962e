#pragma once
// CircleDrawMode: how CD3D11Renderer2D::drawCircle draws a filled circle.
// Auto takes the mipmapped circle texture while the circle is small on
// screen (64 pixels of radius after the transform) and a triangle fan
// above; Geometry always tessellates, Texture always takes the texture.

#include "engine/core/Types.hpp"

namespace sorv {

enum class CircleDrawMode : uint8
{
    Auto = 0,
    Geometry = 1,
    Texture = 2,
};

} // namespace sorv
