#pragma once
// A depth-stencil buffer.

#include "engine/graphics/D3D11MultiSample.hpp"
#include "engine/graphics/Texture.hpp"

namespace sorv {

class DepthStencilTexture : public Texture
{
public:
    DepthStencilTexture() = default;
    DepthStencilTexture(const Size& size, TextureFormat format, const D3D11MultiSample& samples);

    // Recreates it in place; the id stays.
    [[nodiscard]] bool resize(const Size& size, TextureFormat format, const D3D11MultiSample& samples);
};

} // namespace sorv
