#pragma once
// The texture component: textures under ids of its handle manager, id 0
// the 16 x 16 yellow null texture. Ids come from live handles; an id the
// component does not hold stands for the null texture.

#include "engine/core/Array.hpp"
#include "engine/core/Color.hpp"
#include "engine/core/FilePath.hpp"
#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Optional.hpp"
#include "engine/core/Rect.hpp"
#include "engine/core/Size.hpp"
#include "engine/graphics/D3D11MultiSample.hpp"
#include "engine/graphics/TextureFormat.hpp"
#include "engine/graphics/TextureOption.hpp"

#include <cstddef>
#include <memory>

namespace sorv {

class Image;
class Texture;

namespace platform::gpu {
class Texture2D;
class RenderTargetView;
class DepthStencilView;
class ShaderResourceView;
} // namespace platform::gpu

class ISorvantTexture : public ISorvantComponent
{
public:
    // Makes the null texture; false when it cannot be made.
    [[nodiscard]] virtual bool init() = 0;
    // The create operations give the new id, or 0 (logged).
    [[nodiscard]] virtual uint32 createBackBuffer() = 0;
    [[nodiscard]] virtual uint32 createRenderTexture(const Size& size, TextureFormat format,
                                                     const D3D11MultiSample& samples) = 0;
    [[nodiscard]] virtual uint32 createDepthStencil(const Size& size, TextureFormat format,
                                                    const D3D11MultiSample& samples) = 0;
    [[nodiscard]] virtual uint32 createDepthTexture(const Size& size, TextureFormat textureFormat,
                                                    TextureFormat depthViewFormat, TextureFormat shaderViewFormat) = 0;
    // An immutable texture; data holds height rows of pitch bytes.
    [[nodiscard]] virtual uint32 createFromRaw(uint32 width, uint32 height, const void* data, std::size_t dataSize,
                                               uint32 pitch, TextureFormat format) = 0;
    // One image a mip level, level 0 first.
    [[nodiscard]] virtual uint32 createFromImages(const Array<Image>& levels, TextureOption option) = 0;
    [[nodiscard]] virtual uint32 createFromImage(const Image& image, TextureOption option) = 0;
    // A texture the CPU rewrites; data may be null (no initial contents).
    [[nodiscard]] virtual uint32 createDynamic(uint32 width, uint32 height, const void* data, std::size_t dataSize,
                                               uint32 pitch, TextureFormat format) = 0;
    // Id 0 is ignored.
    virtual void release(uint32 id) = 0;
    virtual Size getSize(uint32 id) = 0;
    virtual bool hasMipmaps(uint32 id) = 0;
    virtual TextureFormat getFormat(uint32 id) = 0;
    virtual void clearRenderTarget(uint32 id, const ColorF& color) = 0;
    virtual void clearDepthStencil(uint32 id, const Optional<float>& depth, const Optional<uint8>& stencil) = 0;
    // Frees the GPU objects; the id stays.
    virtual void releaseResources(uint32 id) = 0;
    [[nodiscard]] virtual bool recreateBackBuffer(uint32 id) = 0;
    [[nodiscard]] virtual bool recreateRenderTexture(uint32 id, const Size& size, TextureFormat format,
                                                     const D3D11MultiSample& samples) = 0;
    [[nodiscard]] virtual bool recreateDepthStencil(uint32 id, const Size& size, TextureFormat format,
                                                    const D3D11MultiSample& samples) = 0;
    [[nodiscard]] virtual bool recreateDepthTexture(uint32 id, const Size& size, TextureFormat textureFormat,
                                                    TextureFormat depthViewFormat, TextureFormat shaderViewFormat) = 0;
    // Null for a texture without that object.
    virtual std::shared_ptr<platform::gpu::Texture2D> getTexture(uint32 id) = 0;
    virtual std::shared_ptr<platform::gpu::RenderTargetView> getRenderTargetView(uint32 id) = 0;
    virtual std::shared_ptr<platform::gpu::DepthStencilView> getDepthStencilView(uint32 id) = 0;
    virtual std::shared_ptr<platform::gpu::ShaderResourceView> getShaderResourceView(uint32 id) = 0;
    // The stored view itself, an array of one view to bind; it stays valid
    // while the id does.
    virtual const std::shared_ptr<platform::gpu::ShaderResourceView>* getShaderResourceViewAddress(uint32 id) = 0;
    // One shader resource of the stage's slot gets the texture's view.
    virtual void setPS(uint32 slot, uint32 id) = 0;
    virtual void setVS(uint32 slot, uint32 id) = 0;

    // CPU writes into dynamic textures (TextureData11.hpp has the rules);
    // false when nothing was written. With wait false a staging copy still
    // in use by the GPU fails the write instead of blocking.
    [[nodiscard]] virtual bool update(uint32 id, const void* data, std::size_t dataSize, uint32 pitch,
                                      TextureFormat format, bool wait) = 0;
    [[nodiscard]] virtual bool fill(uint32 id, const void* value, uint32 pixelSize, bool wait) = 0;
    [[nodiscard]] virtual bool updateRegion(uint32 id, const void* data, std::size_t dataSize, uint32 pixelSize,
                                            uint32 pitch, const Rect& rect, bool wait) = 0;
    [[nodiscard]] virtual bool fillRegion(uint32 id, const void* value, uint32 pixelSize, const Rect& rect,
                                          bool wait) = 0;
    // A glyph into a dynamic A8_Unorm atlas page (glyph formats in
    // GlyphCoverage.hpp), and an outlined glyph into an R8G8B8A8_Unorm one;
    // other textures are refused with a log line.
    [[nodiscard]] virtual bool mapFont(const Texture& texture, const Rect& rect, const uint8* bits, int32 sourcePitch,
                                       int32 glyphFormat) = 0;
    [[nodiscard]] virtual bool mapOutlineFont(const Texture& texture, const Rect& rect, const Image& image) = 0;
    // Level 0 as a DDS file at the path.
    [[nodiscard]] virtual bool saveDDS(uint32 id, const FilePath& path) = 0;
};

} // namespace sorv
