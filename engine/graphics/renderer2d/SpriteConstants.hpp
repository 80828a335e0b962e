#pragma once
// The constants of built-in vertex shader 0: the 2D transform followed by
// the mapping of target pixels to clip space (pixel (0, 0) the top-left
// corner), and the depth.

#include "engine/core/Mat3x2.hpp"
#include "engine/core/Size.hpp"
#include "engine/graphics/ShaderConstants.hpp"

namespace sorv {

ShaderConstants::Sprite SpriteConstants(const Mat3x2& transform, uint16 depth, const Size& targetSize);

} // namespace sorv
