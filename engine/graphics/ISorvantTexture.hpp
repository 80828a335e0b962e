#pragma once
// The texture component: textures under ids of its handle manager, id 0
// the 16 x 16 yellow null texture.
//
// Not built yet (they come with the textures work): textures made from raw
// data, from image arrays and as dynamic textures, the CPU updates and
// glyph transfers, and saving as DDS.

#include "engine/core/Color.hpp"
#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Optional.hpp"
#include "engine/core/Size.hpp"
#include "engine/graphics/D3D11MultiSample.hpp"
#include "engine/graphics/TextureFormat.hpp"
#include "engine/graphics/TextureOption.hpp"

#include <memory>

namespace sorv
{

class Image;

namespace platform::gpu
{
class Texture2D;
class RenderTargetView;
class DepthStencilView;
class ShaderResourceView;
} // namespace platform::gpu

class ISorvantTexture : public ISorvantComponent
{
public:
    // Makes the null texture; false when it cannot be made.
    virtual bool init() = 0;
    // The create operations give the new id, or 0 (logged).
    virtual uint32 createBackBuffer() = 0;
    virtual uint32 createRenderTexture(const Size& size, TextureFormat format, const D3D11MultiSample& samples) = 0;
    virtual uint32 createDepthStencil(const Size& size, TextureFormat format, const D3D11MultiSample& samples) = 0;
    virtual uint32 createDepthTexture(const Size& size, TextureFormat textureFormat, TextureFormat depthViewFormat,
                                      TextureFormat shaderViewFormat) = 0;
    virtual uint32 createFromImage(const Image& image, TextureOption option) = 0;
    // Id 0 is ignored.
    virtual void release(uint32 id) = 0;
    virtual Size getSize(uint32 id) = 0;
    virtual bool hasMipmaps(uint32 id) = 0;
    virtual TextureFormat getFormat(uint32 id) = 0;
    virtual void clearRenderTarget(uint32 id, const ColorF& color) = 0;
    virtual void clearDepthStencil(uint32 id, const Optional<float>& depth, const Optional<uint8>& stencil) = 0;
    // Frees the GPU objects; the id stays.
    virtual void releaseResources(uint32 id) = 0;
    virtual bool recreateBackBuffer(uint32 id) = 0;
    virtual bool recreateRenderTexture(uint32 id, const Size& size, TextureFormat format,
                                       const D3D11MultiSample& samples) = 0;
    virtual bool recreateDepthStencil(uint32 id, const Size& size, TextureFormat format,
                                      const D3D11MultiSample& samples) = 0;
    virtual bool recreateDepthTexture(uint32 id, const Size& size, TextureFormat textureFormat,
                                      TextureFormat depthViewFormat, TextureFormat shaderViewFormat) = 0;
    // Null for a texture without that object.
    virtual std::shared_ptr<platform::gpu::Texture2D> getTexture(uint32 id) = 0;
    virtual std::shared_ptr<platform::gpu::RenderTargetView> getRenderTargetView(uint32 id) = 0;
    virtual std::shared_ptr<platform::gpu::DepthStencilView> getDepthStencilView(uint32 id) = 0;
    virtual std::shared_ptr<platform::gpu::ShaderResourceView> getShaderResourceView(uint32 id) = 0;
    // One shader resource of the stage's slot gets the texture's view.
    virtual void setPS(uint32 slot, uint32 id) = 0;
    virtual void setVS(uint32 slot, uint32 id) = 0;
};

} // namespace sorv
