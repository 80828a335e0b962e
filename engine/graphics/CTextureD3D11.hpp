#pragma once
// The texture component on the graphics layer.

#include "engine/core/HandleManager.hpp"
#include "engine/graphics/ISorvantTexture.hpp"
#include "engine/graphics/TextureData11.hpp"

namespace sorv
{

class CTextureD3D11 : public ISorvantTexture
{
public:
    CTextureD3D11();
    ~CTextureD3D11() override;

    bool init() override;
    uint32 createBackBuffer() override;
    uint32 createRenderTexture(const Size& size, TextureFormat format, const D3D11MultiSample& samples) override;
    uint32 createDepthStencil(const Size& size, TextureFormat format, const D3D11MultiSample& samples) override;
    uint32 createDepthTexture(const Size& size, TextureFormat textureFormat, TextureFormat depthViewFormat,
                              TextureFormat shaderViewFormat) override;
    uint32 createFromImage(const Image& image, TextureOption option) override;
    void release(uint32 id) override;
    Size getSize(uint32 id) override;
    bool hasMipmaps(uint32 id) override;
    TextureFormat getFormat(uint32 id) override;
    void clearRenderTarget(uint32 id, const ColorF& color) override;
    void clearDepthStencil(uint32 id, const Optional<float>& depth, const Optional<uint8>& stencil) override;
    void releaseResources(uint32 id) override;
    bool recreateBackBuffer(uint32 id) override;
    bool recreateRenderTexture(uint32 id, const Size& size, TextureFormat format,
                               const D3D11MultiSample& samples) override;
    bool recreateDepthStencil(uint32 id, const Size& size, TextureFormat format,
                              const D3D11MultiSample& samples) override;
    bool recreateDepthTexture(uint32 id, const Size& size, TextureFormat textureFormat, TextureFormat depthViewFormat,
                              TextureFormat shaderViewFormat) override;
    std::shared_ptr<platform::gpu::Texture2D> getTexture(uint32 id) override;
    std::shared_ptr<platform::gpu::RenderTargetView> getRenderTargetView(uint32 id) override;
    std::shared_ptr<platform::gpu::DepthStencilView> getDepthStencilView(uint32 id) override;
    std::shared_ptr<platform::gpu::ShaderResourceView> getShaderResourceView(uint32 id) override;
    void setPS(uint32 slot, uint32 id) override;
    void setVS(uint32 slot, uint32 id) override;

private:
    // Adds made data (id 0 and logged when it was not made).
    uint32 add(std::shared_ptr<TextureData11> data);
    platform::gpu::Device* device();

    HandleManager<TextureData11> m_textures{u"Texture"};
};

} // namespace sorv
