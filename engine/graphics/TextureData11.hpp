#pragma once
// What the texture component keeps under each texture id: the texture,
// its views and its description. One make function per kind; a kind that
// cannot be made logs why and gives no data.
//
// Not built yet (they come with the textures work): the raw, dynamic and
// image-array kinds with their staging copies, the CPU transfers (update,
// fill, regions, glyphs) and saving as DDS.

#include "engine/core/Color.hpp"
#include "engine/core/Optional.hpp"
#include "engine/core/Size.hpp"
#include "engine/graphics/D3D11MultiSample.hpp"
#include "engine/graphics/TextureFormat.hpp"
#include "engine/graphics/TextureOption.hpp"
#include "platform/gpu/Device.hpp"
#include "platform/gpu/SwapChain.hpp"

#include <memory>

namespace sorv
{

class Image;

class TextureData11
{
public:
    static std::shared_ptr<TextureData11> MakeBackBuffer(platform::gpu::Device& device,
                                                         platform::gpu::SwapChain& swapChain);
    static std::shared_ptr<TextureData11> MakeRenderTexture(platform::gpu::Device& device, const Size& size,
                                                            TextureFormat format, const D3D11MultiSample& samples);
    static std::shared_ptr<TextureData11> MakeDepthStencil(platform::gpu::Device& device, const Size& size,
                                                           TextureFormat format, const D3D11MultiSample& samples);
    static std::shared_ptr<TextureData11> MakeDepthTexture(platform::gpu::Device& device, const Size& size,
                                                           TextureFormat textureFormat, TextureFormat depthViewFormat,
                                                           TextureFormat shaderViewFormat);
    static std::shared_ptr<TextureData11> MakeFromImage(platform::gpu::Device& device, const Image& image,
                                                        TextureOption option);

    // sRGB targets get red, green and blue raised to the power 2.2 first.
    void clearRenderTarget(platform::gpu::DeviceContext& context, const ColorF& color) const;
    // Clears what is given; nothing when neither is.
    void clearDepthStencil(platform::gpu::DeviceContext& context, const Optional<float>& depth,
                           const Optional<uint8>& stencil) const;

    // Drops the texture and its views; the data stays, empty.
    void release();
    // In place: the id keeps naming this data. False leaves it empty.
    bool recreateBackBuffer(platform::gpu::Device& device, platform::gpu::SwapChain& swapChain);
    bool recreateRenderTexture(platform::gpu::Device& device, const Size& size, TextureFormat format,
                               const D3D11MultiSample& samples);
    bool recreateDepthStencil(platform::gpu::Device& device, const Size& size, TextureFormat format,
                              const D3D11MultiSample& samples);
    bool recreateDepthTexture(platform::gpu::Device& device, const Size& size, TextureFormat textureFormat,
                              TextureFormat depthViewFormat, TextureFormat shaderViewFormat);

    std::shared_ptr<platform::gpu::Texture2D> texture;
    std::shared_ptr<platform::gpu::RenderTargetView> renderTargetView;
    std::shared_ptr<platform::gpu::DepthStencilView> depthStencilView;
    std::shared_ptr<platform::gpu::ShaderResourceView> shaderResourceView;
    platform::gpu::Texture2DDesc desc;
    bool initialized = false;

private:
    bool replaceWith(std::shared_ptr<TextureData11> fresh);
};

// The levels of an image's mip chain: it stops at the first level with a
// side of 1 (256 x 128 gives 8 levels, down to 2 x 1).
uint32 MipChainLength(uint32 width, uint32 height);

// The linear colour an sRGB target is cleared with for a stored colour.
ColorF ClearColorFor(TextureFormat format, const ColorF& color);

} // namespace sorv
