#pragma once
// A texture that can be drawn into and sampled.

#include "engine/core/Color.hpp"
#include "engine/graphics/D3D11MultiSample.hpp"
#include "engine/graphics/Texture.hpp"

namespace sorv {

class RenderTexture : public Texture
{
public:
    RenderTexture() = default;
    RenderTexture(const Size& size, TextureFormat format, const D3D11MultiSample& samples);

    void clear(const ColorF& color);
    // Recreates it in place; the id stays. False leaves it without GPU objects.
    [[nodiscard]] bool resize(const Size& size, TextureFormat format, const D3D11MultiSample& samples);
    // Frees the GPU objects; the id stays.
    void releaseResources();

protected:
    explicit RenderTexture(uint32 id) : Texture(id) {}
};

} // namespace sorv
