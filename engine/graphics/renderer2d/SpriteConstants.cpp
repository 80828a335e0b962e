/*
 * Folds the 2D transform and the pixel to clip space mapping into one set of shader constants.
 */
#include "engine/graphics/renderer2d/SpriteConstants.hpp"

namespace sorv {

ShaderConstants::Sprite SpriteConstants(const Mat3x2& m, uint16 depth, const Size& targetSize)
{
    // For an 800 x 600 target and the identity transform, pixel (800, 600) maps to (1, -1); the
    // negative y scale turns y upwards.
    const float sx = 2.0f / static_cast<float>(targetSize.x);
    const float sy = -2.0f / static_cast<float>(targetSize.y);
    ShaderConstants::Sprite sprite{};
    sprite.transform[0][0] = m._11 * sx;
    sprite.transform[0][1] = m._12 * sy;
    sprite.transform[0][2] = m._31 * sx - 1.0f;
    sprite.transform[0][3] = m._32 * sy + 1.0f;
    sprite.transform[1][0] = m._21 * sx;
    sprite.transform[1][1] = m._22 * sy;
    sprite.transform[1][2] = static_cast<float>(depth) / 65535.0f;
    sprite.transform[1][3] = 1.0f;
    return sprite;
}

} // namespace sorv
