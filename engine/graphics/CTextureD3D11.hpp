#pragma once
// The texture component on the graphics layer: GL textures (OpenGL 4.5
// through platform/gpu) in the program.

#include "engine/core/HandleManager.hpp"
#include "engine/graphics/ISorvantTexture.hpp"
#include "engine/graphics/TextureData11.hpp"

namespace sorv {

class CTextureD3D11 : public ISorvantTexture
{
public:
    CTextureD3D11();
    ~CTextureD3D11() override;

    [[nodiscard]] bool init() override;
    [[nodiscard]] uint32 createBackBuffer() override;
    [[nodiscard]] uint32 createRenderTexture(const Size& size, TextureFormat format,
                                             const D3D11MultiSample& samples) override;
    [[nodiscard]] uint32 createDepthStencil(const Size& size, TextureFormat format,
                                            const D3D11MultiSample& samples) override;
    [[nodiscard]] uint32 createDepthTexture(const Size& size, TextureFormat textureFormat,
                                            TextureFormat depthViewFormat, TextureFormat shaderViewFormat) override;
    [[nodiscard]] uint32 createFromRaw(uint32 width, uint32 height, const void* data, std::size_t dataSize,
                                       uint32 pitch, TextureFormat format) override;
    [[nodiscard]] uint32 createFromImages(const Array<Image>& levels, TextureOption option) override;
    [[nodiscard]] uint32 createFromImage(const Image& image, TextureOption option) override;
    [[nodiscard]] uint32 createDynamic(uint32 width, uint32 height, const void* data, std::size_t dataSize,
                                       uint32 pitch, TextureFormat format) override;
    void release(uint32 id) override;
    Size getSize(uint32 id) override;
    bool hasMipmaps(uint32 id) override;
    TextureFormat getFormat(uint32 id) override;
    void clearRenderTarget(uint32 id, const ColorF& color) override;
    void clearDepthStencil(uint32 id, const Optional<float>& depth, const Optional<uint8>& stencil) override;
    void releaseResources(uint32 id) override;
    [[nodiscard]] bool recreateBackBuffer(uint32 id) override;
    [[nodiscard]] bool recreateRenderTexture(uint32 id, const Size& size, TextureFormat format,
                                             const D3D11MultiSample& samples) override;
    [[nodiscard]] bool recreateDepthStencil(uint32 id, const Size& size, TextureFormat format,
                                            const D3D11MultiSample& samples) override;
    [[nodiscard]] bool recreateDepthTexture(uint32 id, const Size& size, TextureFormat textureFormat,
                                            TextureFormat depthViewFormat, TextureFormat shaderViewFormat) override;
    std::shared_ptr<platform::gpu::Texture2D> getTexture(uint32 id) override;
    std::shared_ptr<platform::gpu::RenderTargetView> getRenderTargetView(uint32 id) override;
    std::shared_ptr<platform::gpu::DepthStencilView> getDepthStencilView(uint32 id) override;
    std::shared_ptr<platform::gpu::ShaderResourceView> getShaderResourceView(uint32 id) override;
    const std::shared_ptr<platform::gpu::ShaderResourceView>* getShaderResourceViewAddress(uint32 id) override;
    void setPS(uint32 slot, uint32 id) override;
    void setVS(uint32 slot, uint32 id) override;
    [[nodiscard]] bool update(uint32 id, const void* data, std::size_t dataSize, uint32 pitch, TextureFormat format,
                              bool wait) override;
    [[nodiscard]] bool fill(uint32 id, const void* value, uint32 pixelSize, bool wait) override;
    [[nodiscard]] bool updateRegion(uint32 id, const void* data, std::size_t dataSize, uint32 pixelSize, uint32 pitch,
                                    const Rect& rect, bool wait) override;
    [[nodiscard]] bool fillRegion(uint32 id, const void* value, uint32 pixelSize, const Rect& rect, bool wait) override;
    [[nodiscard]] bool mapFont(const Texture& texture, const Rect& rect, const uint8* bits, int32 sourcePitch,
                               int32 glyphFormat) override;
    [[nodiscard]] bool mapOutlineFont(const Texture& texture, const Rect& rect, const Image& image) override;
    [[nodiscard]] bool saveDDS(uint32 id, const FilePath& path) override;

private:
    // Adds made data (id 0 and logged when it was not made).
    uint32 add(std::shared_ptr<TextureData11> data);
    // The data of a texture the glyph transfers may write: a dynamic one
    // (it has the staging copy they write through) of the format; null and
    // logged otherwise.
    std::shared_ptr<TextureData11> glyphTarget(const Texture& texture, TextureFormat format,
                                               const char16_t* formatMessage);
    platform::gpu::Device* device();
    platform::gpu::DeviceContext* context();

    HandleManager<TextureData11> m_textures{u"Texture"};
    // The entry getFormat found last, kept until that entry goes: the 2D
    // renderer asks for the format of every textured draw, mostly of the
    // same texture. Textures made again in place keep their entry, so the
    // format read through it is always the current one.
    uint32 m_formatId = 0;
    const TextureData11* m_formatData = nullptr;
};

} // namespace sorv
