#pragma once
// What the texture component keeps under each texture id (GL textures,
// through platform/gpu): the texture, its views and its description, and
// for dynamic textures the staging copy through which the CPU writes. One
// make function per kind; a kind that cannot be made logs why and gives no
// data (the raw, dynamic and image-levels kinds refuse data that cannot
// fill them without a line).

#include "engine/core/Array.hpp"
#include "engine/core/Color.hpp"
#include "engine/core/FilePath.hpp"
#include "engine/core/Optional.hpp"
#include "engine/core/Rect.hpp"
#include "engine/core/Size.hpp"
#include "engine/graphics/D3D11MultiSample.hpp"
#include "engine/graphics/TextureFormat.hpp"
#include "engine/graphics/TextureOption.hpp"
#include "platform/gpu/Device.hpp"
#include "platform/gpu/SwapChain.hpp"

#include <cstddef>
#include <memory>

namespace sorv {

class Image;
class IWriter;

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
    // data may be null (no initial contents; a raw texture then cannot be
    // made); given data must hold height x pitch bytes.
    static std::shared_ptr<TextureData11> MakeRaw(platform::gpu::Device& device, uint32 width, uint32 height,
                                                  const void* data, std::size_t dataSize, uint32 pitch,
                                                  TextureFormat format);
    static std::shared_ptr<TextureData11> MakeDynamic(platform::gpu::Device& device, uint32 width, uint32 height,
                                                      const void* data, std::size_t dataSize, uint32 pitch,
                                                      TextureFormat format);
    // Options 2 and 3 build the mip chain by halving.
    static std::shared_ptr<TextureData11> MakeFromImage(platform::gpu::Device& device, const Image& image,
                                                        TextureOption option);
    // One image a mip level, level 0 first; each level must have the size
    // halving gives (options 0 and 1 take level 0 only).
    static std::shared_ptr<TextureData11> MakeFromImages(platform::gpu::Device& device, const Array<Image>& levels,
                                                         TextureOption option);

    // sRGB targets get red, green and blue raised to the power 2.2 first.
    void clearRenderTarget(platform::gpu::DeviceContext& context, const ColorF& color) const;
    // Clears what is given; nothing when neither is.
    void clearDepthStencil(platform::gpu::DeviceContext& context, const Optional<float>& depth,
                           const Optional<uint8>& stencil) const;

    // Drops the texture and its views; the data stays, empty.
    void release();
    // In place: the id keeps naming this data. False leaves it empty.
    [[nodiscard]] bool recreateBackBuffer(platform::gpu::Device& device, platform::gpu::SwapChain& swapChain);
    [[nodiscard]] bool recreateRenderTexture(platform::gpu::Device& device, const Size& size, TextureFormat format,
                                             const D3D11MultiSample& samples);
    [[nodiscard]] bool recreateDepthStencil(platform::gpu::Device& device, const Size& size, TextureFormat format,
                                            const D3D11MultiSample& samples);
    [[nodiscard]] bool recreateDepthTexture(platform::gpu::Device& device, const Size& size,
                                            TextureFormat textureFormat, TextureFormat depthViewFormat,
                                            TextureFormat shaderViewFormat);

    // CPU writes into a dynamic texture: they go to the staging copy, which
    // keeps what was written before, and one copy moves them to the texture.
    // False (nothing written) without a staging copy, for data that does
    // not fit, and when wait is false and the staging copy is still in use.
    //
    // The whole texture from rows pitch bytes apart (at least a row of
    // texels); data holds at least pitch x height bytes of the format. When
    // it waits, it is written to the texture straight from data.
    [[nodiscard]] bool update(platform::gpu::DeviceContext& context, const void* data, std::size_t dataSize,
                              uint32 pitch, TextureFormat format, bool wait);
    // Every texel set to the value of pixelSize bytes (the texel's size).
    [[nodiscard]] bool fill(platform::gpu::DeviceContext& context, const void* value, uint32 pixelSize, bool wait);
    // The rectangle, clamped to the texture, from data that describes the
    // whole texture (pitch = width x pixelSize, dataSize / pitch = height).
    // A rectangle with nothing inside the texture writes nothing: true.
    [[nodiscard]] bool updateRegion(platform::gpu::DeviceContext& context, const void* data, std::size_t dataSize,
                                    uint32 pixelSize, uint32 pitch, const Rect& rect, bool wait);
    [[nodiscard]] bool fillRegion(platform::gpu::DeviceContext& context, const void* value, uint32 pixelSize,
                                  const Rect& rect, bool wait);
    // Glyph transfers into an atlas page; they always wait. The rectangle
    // must lie inside the texture. A glyph of glyphFormat (GlyphCoverage.hpp)
    // into an A8 texture, source rows sourcePitch bytes apart.
    [[nodiscard]] bool mapFont(platform::gpu::DeviceContext& context, const Rect& rect, const uint8* bits,
                               int32 sourcePitch, int32 glyphFormat);
    // Row i of the rectangle from row i of the image, into an R8G8B8A8
    // texture; the image must be at least the rectangle's size.
    [[nodiscard]] bool mapOutlineFont(platform::gpu::DeviceContext& context, const Rect& rect, const Image& image);

    // Level 0 as a DDS file of the format's own layout, written whole or not
    // at all. False when there is no texture, the format or a multisampled
    // texture cannot be saved (logged), or the file cannot be written.
    [[nodiscard]] bool saveDDS(platform::gpu::Device& device, platform::gpu::DeviceContext& context,
                               const FilePath& path) const;

    std::shared_ptr<platform::gpu::Texture2D> texture;
    std::shared_ptr<platform::gpu::Texture2D> staging;
    std::shared_ptr<platform::gpu::RenderTargetView> renderTargetView;
    std::shared_ptr<platform::gpu::DepthStencilView> depthStencilView;
    std::shared_ptr<platform::gpu::ShaderResourceView> shaderResourceView;
    platform::gpu::Texture2DDesc desc;
    bool initialized = false;

private:
    [[nodiscard]] bool replaceWith(std::shared_ptr<TextureData11> fresh);
    uint32 texelBytes() const;
};

// The levels of an image's mip chain: it stops at the first level with a
// side of 1 (256 x 128 gives 8 levels, down to 2 x 1).
uint32 MipChainLength(uint32 width, uint32 height);

// The linear colour an sRGB target is cleared with for a stored colour.
ColorF ClearColorFor(TextureFormat format, const ColorF& color);

} // namespace sorv
