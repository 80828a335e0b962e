/*
 * Implements the texture handle classes as thin calls into the engine's texture component, passing
 * the id they hold. Constructors ask the component for a new id and hand it to the base class,
 * with 0 standing for failure. Textures() is looked up anew for each call and may be null; sizes
 * then come back default, formats Unknown and resizes false, while clears and releases do nothing.
 * Regions are worked out here, turning pixel rectangles into texture coordinates.
 */
#include "engine/graphics/Texture.hpp"

#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/DepthStencilTexture.hpp"
#include "engine/graphics/ISorvantTexture.hpp"
#include "engine/graphics/RenderTexture.hpp"
#include "engine/graphics/ShadowTexture.hpp"
#include "engine/graphics/SwapChainTexture.hpp"
#include "engine/image/Image.hpp"

namespace sorv {

namespace {

// Null once the engine or its texture component is gone.
ISorvantTexture* Textures()
{
    return SorvantEngine::Instance() ? SorvantEngine::GetTexture() : nullptr;
}

uint32 CreateFromFile(const FilePath& path, TextureOption option)
{
    ISorvantTexture* textures = Textures();
    // The image is loaded only when there is a component to take it; without one the id is 0.
    const uint32 id = textures ? textures->createFromImage(Image(path), option) : 0;
    if (ISorvantProfiler* profiler = SorvantEngine::Instance() ? SorvantEngine::GetProfiler() : nullptr)
    {
        profiler->reportAssetCreation();
    }
    return id;
}

} // namespace

void Texture::Handle::Release(uint32 id)
{
    // A handle can outlive the engine, for example in a static object; its id is then simply
    // dropped.
    if (ISorvantTexture* textures = Textures())
    {
        textures->release(id);
    }
}

Texture::Texture(const FilePath& path, TextureOption option) : Texture(CreateFromFile(path, option))
{
}

Texture::Texture(const Array<Image>& levels, TextureOption option)
    : Texture(Textures() ? Textures()->createFromImages(levels, option) : 0)
{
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

TextureSlice Texture::region(double x, double y, double w, double h) const
{
    const Size whole = size();
    const double width = whole.x;
    const double height = whole.y;
    // Pixels become fractions of the texture: on a 64 x 32 texture, region(16, 8, 32, 16) runs
    // from (0.25, 0.25) to (0.75, 0.75) and is drawn at 32 x 16. Nothing is clamped, so a
    // rectangle may reach outside 0-1.
    return {*this,
            static_cast<float>(x / width),
            static_cast<float>(y / height),
            static_cast<float>((x + w) / width),
            static_cast<float>((y + h) / height),
            w,
            h};
}

TextureSlice Texture::region(const RectF& rect) const
{
    return region(rect.x, rect.y, rect.w, rect.h);
}

TextureSlice Texture::tiled(double w, double h) const
{
    // Relies on region not clamping: 40 pixels across a texture 16 wide end at u = 2.5, two and a
    // half repeats when the sampler wraps.
    return region(0, 0, w, h);
}

TextureSlice Texture::tiled(const Vec2& size) const
{
    return tiled(size.x, size.y);
}

TextureSlice Texture::stretched(double w, double h) const
{
    return {*this, 0.0f, 0.0f, 1.0f, 1.0f, w, h};
}

TextureSlice Texture::stretched(const Vec2& size) const
{
    return stretched(size.x, size.y);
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
    // The id stays the same, so copies of this texture refer to the recreated one too.
    return textures && textures->recreateRenderTexture(id(), size, format, samples);
}

void RenderTexture::releaseResources()
{
    if (ISorvantTexture* textures = Textures())
    {
        textures->releaseResources(id());
    }
}

// The empty BackBuffer tag only tells this constructor apart from the default one, which gives the
// null texture.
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
