#include "engine/graphics/Texture.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/DepthStencilTexture.hpp"
#include "engine/graphics/ISorvantTexture.hpp"
#include "engine/graphics/RenderTexture.hpp"
#include "engine/graphics/ShadowTexture.hpp"
#include "engine/graphics/SwapChainTexture.hpp"

namespace sorv
{

namespace
{

// Null once the engine or its texture component is gone.
ISorvantTexture* Textures()
{
    return SorvantEngine::Instance() ? SorvantEngine::GetTexture() : nullptr;
}

} // namespace

void Texture::Handle::Release(uint32 id)
{
    if (ISorvantTexture* textures = Textures())
    {
        textures->release(id);
    }
}

Size Texture::size() const
{
    ISorvantTexture* textures = Textures();
    return textures ? textures->getSize(id()) : Size();
}

TextureFormat Texture::format() const
{
    ISorvantTexture* textures = Textures();
    return textures ? textures->getFormat(id()) : TextureFormat::Unknown;
}

RenderTexture::RenderTexture(const Size& size, TextureFormat format, const D3D11MultiSample& samples)
    : Texture(Textures() ? Textures()->createRenderTexture(size, format, samples) : 0)
{
}

void RenderTexture::clear(const ColorF& color)
{
    if (ISorvantTexture* textures = Textures())
    {
        textures->clearRenderTarget(id(), color);
    }
}

bool RenderTexture::resize(const Size& size, TextureFormat format, const D3D11MultiSample& samples)
{
    ISorvantTexture* textures = Textures();
    return textures && textures->recreateRenderTexture(id(), size, format, samples);
}

void RenderTexture::releaseResources()
{
    if (ISorvantTexture* textures = Textures())
    {
        textures->releaseResources(id());
    }
}

SwapChainTexture::SwapChainTexture(BackBuffer) : RenderTexture(Textures() ? Textures()->createBackBuffer() : 0)
{
}

DepthStencilTexture::DepthStencilTexture(const Size& size, TextureFormat format, const D3D11MultiSample& samples)
    : Texture(Textures() ? Textures()->createDepthStencil(size, format, samples) : 0)
{
}

bool DepthStencilTexture::resize(const Size& size, TextureFormat format, const D3D11MultiSample& samples)
{
    ISorvantTexture* textures = Textures();
    return textures && textures->recreateDepthStencil(id(), size, format, samples);
}

ShadowTexture::ShadowTexture(const Size& size, TextureFormat textureFormat, TextureFormat depthViewFormat,
                             TextureFormat shaderViewFormat)
    : Texture(Textures() ? Textures()->createDepthTexture(size, textureFormat, depthViewFormat, shaderViewFormat) : 0)
{
}

} // namespace sorv
