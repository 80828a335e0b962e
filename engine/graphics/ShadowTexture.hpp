#pragma once
// A depth buffer that shaders can also read (the shadow map).

#include "engine/graphics/Texture.hpp"

namespace sorv {

class ShadowTexture : public Texture
{
public:
    ShadowTexture() = default;
    ShadowTexture(const Size& size, TextureFormat textureFormat, TextureFormat depthViewFormat,
                  TextureFormat shaderViewFormat);
};

} // namespace sorv
