#include "engine/graphics/TextureData11.hpp"

#include "engine/core/Logger.hpp"
#include "engine/graphics/image/Image.hpp"

#include <cmath>
#include <vector>

namespace sorv
{

namespace gpu = platform::gpu;

namespace
{

gpu::Format Layer(TextureFormat format)
{
    return static_cast<gpu::Format>(static_cast<uint32>(format));
}

gpu::Texture2DDesc TargetDesc(const Size& size, TextureFormat format, uint32 samples, uint32 quality, uint32 bind)
{
    gpu::Texture2DDesc desc;
    desc.width = static_cast<uint32>(size.x);
    desc.height = static_cast<uint32>(size.y);
    desc.mipLevels = 1;
    desc.format = Layer(format);
    desc.sampleDesc = {samples, quality};
    desc.bindFlags = bind;
    return desc;
}

std::shared_ptr<TextureData11> NotMade(const char16_t* message)
{
    Logger::Write(LogLevel::Fail, message);
    return nullptr;
}

} // namespace

uint32 MipChainLength(uint32 width, uint32 height)
{
    uint32 levels = 1;
    while (width > 1 && height > 1)
    {
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
        ++levels;
    }
    return levels;
}

ColorF ClearColorFor(TextureFormat format, const ColorF& color)
{
    if (!IsSRGB(static_cast<uint32>(format)))
    {
        return color;
    }
    return {std::pow(color.r, 2.2), std::pow(color.g, 2.2), std::pow(color.b, 2.2), color.a};
}

std::shared_ptr<TextureData11> TextureData11::MakeBackBuffer(gpu::Device& device, gpu::SwapChain& swapChain)
{
    auto data = std::make_shared<TextureData11>();
    gpu::Created<gpu::Texture2D> buffer = swapChain.getBuffer(0);
    if (!buffer)
    {
        return NotMade(u"スワップチェーンからのバックバッファ取得に失敗しました。");
    }
    data->texture = std::move(buffer.object);
    data->desc = data->texture->desc();
    data->renderTargetView = device.createRenderTargetView(data->texture, nullptr).object;
    if (!data->renderTargetView)
    {
        return NotMade(u"レンダリングターゲットビューの作成に失敗しました。");
    }
    data->shaderResourceView = device.createShaderResourceView(data->texture, nullptr).object;
    if (!data->shaderResourceView)
    {
        return NotMade(u"シェーダリソースビューの作成に失敗しました。");
    }
    data->initialized = true;
    return data;
}

std::shared_ptr<TextureData11> TextureData11::MakeRenderTexture(gpu::Device& device, const Size& size,
                                                                TextureFormat format, const D3D11MultiSample& samples)
{
    auto data = std::make_shared<TextureData11>();
    data->desc = TargetDesc(size, format, samples.count, samples.quality,
                            gpu::BindFlag::RenderTarget | gpu::BindFlag::ShaderResource);
    data->texture = device.createTexture2D(data->desc, {}).object;
    if (!data->texture)
    {
        return NotMade(u"レンダーテクスチャの作成に失敗しました。");
    }
    const bool multisampled = samples.count > 1;
    const gpu::RenderTargetViewDesc targetView{
        Layer(format), multisampled ? gpu::RtvDimension::Texture2DMS : gpu::RtvDimension::Texture2D, 0};
    data->renderTargetView = device.createRenderTargetView(data->texture, &targetView).object;
    if (!data->renderTargetView)
    {
        return NotMade(u"レンダリングターゲットビューの作成に失敗しました。");
    }
    const gpu::ShaderResourceViewDesc shaderView{
        Layer(format), multisampled ? gpu::SrvDimension::Texture2DMS : gpu::SrvDimension::Texture2D, 0, 1};
    data->shaderResourceView = device.createShaderResourceView(data->texture, &shaderView).object;
    if (!data->shaderResourceView)
    {
        return NotMade(u"failed: CreateShaderResourceView");
    }
    data->initialized = true;
    return data;
}

std::shared_ptr<TextureData11> TextureData11::MakeDepthStencil(gpu::Device& device, const Size& size,
                                                               TextureFormat format, const D3D11MultiSample& samples)
{
    auto data = std::make_shared<TextureData11>();
    data->desc = TargetDesc(size, format, samples.count, samples.quality, gpu::BindFlag::DepthStencil);
    data->texture = device.createTexture2D(data->desc, {}).object;
    if (!data->texture)
    {
        return NotMade(u"深度ステンシルテクスチャの作成に失敗しました。");
    }
    const gpu::DepthStencilViewDesc view{
        Layer(format), samples.count < 2 ? gpu::DsvDimension::Texture2D : gpu::DsvDimension::Texture2DMS, 0, 0};
    data->depthStencilView = device.createDepthStencilView(data->texture, &view).object;
    if (!data->depthStencilView)
    {
        return NotMade(u"深度ステンシルビューの作成に失敗しました。");
    }
    data->initialized = true;
    return data;
}

std::shared_ptr<TextureData11> TextureData11::MakeDepthTexture(gpu::Device& device, const Size& size,
                                                               TextureFormat textureFormat,
                                                               TextureFormat depthViewFormat,
                                                               TextureFormat shaderViewFormat)
{
    auto data = std::make_shared<TextureData11>();
    data->desc = TargetDesc(size, textureFormat, 1, 0, gpu::BindFlag::DepthStencil | gpu::BindFlag::ShaderResource);
    data->texture = device.createTexture2D(data->desc, {}).object;
    if (!data->texture)
    {
        return NotMade(u"深度ステンシルテクスチャの作成に失敗しました。");
    }
    const gpu::DepthStencilViewDesc depthView{Layer(depthViewFormat), gpu::DsvDimension::Texture2D, 0, 0};
    data->depthStencilView = device.createDepthStencilView(data->texture, &depthView).object;
    if (!data->depthStencilView)
    {
        return NotMade(u"深度ステンシルビューの作成に失敗しました。");
    }
    const gpu::ShaderResourceViewDesc shaderView{Layer(shaderViewFormat), gpu::SrvDimension::Texture2D, 0, 1};
    data->shaderResourceView = device.createShaderResourceView(data->texture, &shaderView).object;
    if (!data->shaderResourceView)
    {
        return NotMade(u"failed: CreateShaderResourceView");
    }
    data->initialized = true;
    return data;
}

std::shared_ptr<TextureData11> TextureData11::MakeFromImage(gpu::Device& device, const Image& image,
                                                            TextureOption option)
{
    auto data = std::make_shared<TextureData11>();
    const uint32 levels = HasMipmaps(option) ? MipChainLength(image.width(), image.height()) : 1;
    std::vector<Image> chain;
    chain.reserve(levels);
    chain.push_back(image);
    while (chain.size() < levels)
    {
        chain.push_back(chain.back().halved());
    }
    std::vector<gpu::SubresourceData> initial;
    for (const Image& level : chain)
    {
        initial.push_back({level.data(), level.width() * 4, 0});
    }
    data->desc.width = image.width();
    data->desc.height = image.height();
    data->desc.mipLevels = levels;
    data->desc.format = IsSRGB(option) ? gpu::Format::R8G8B8A8_Unorm_SRGB : gpu::Format::R8G8B8A8_Unorm;
    data->desc.usage = gpu::Usage::Immutable;
    data->desc.bindFlags = gpu::BindFlag::ShaderResource;
    data->texture = device.createTexture2D(data->desc, initial).object;
    if (!data->texture)
    {
        return NotMade(levels == 1 ? u"failed: CreateTexture2D" : u"failed: mipped CreateTexture2D");
    }
    data->shaderResourceView = device.createShaderResourceView(data->texture, nullptr).object;
    if (!data->shaderResourceView)
    {
        return NotMade(u"failed: CreateShaderResourceView");
    }
    data->initialized = true;
    return data;
}

void TextureData11::clearRenderTarget(gpu::DeviceContext& context, const ColorF& color) const
{
    if (!renderTargetView)
    {
        return;
    }
    const ColorF linear = ClearColorFor(static_cast<TextureFormat>(desc.format), color);
    context.clearRenderTargetView(*renderTargetView, {static_cast<float>(linear.r), static_cast<float>(linear.g),
                                                      static_cast<float>(linear.b), static_cast<float>(linear.a)});
}

void TextureData11::clearDepthStencil(gpu::DeviceContext& context, const Optional<float>& depth,
                                      const Optional<uint8>& stencil) const
{
    const uint32 flags =
        (depth.hasValue() ? gpu::ClearFlag::Depth : 0) | (stencil.hasValue() ? gpu::ClearFlag::Stencil : 0);
    if (!depthStencilView || flags == 0)
    {
        return;
    }
    context.clearDepthStencilView(*depthStencilView, flags, depth.hasValue() ? depth.value() : 0.0f,
                                  stencil.hasValue() ? stencil.value() : uint8{0});
}

void TextureData11::release()
{
    shaderResourceView.reset();
    depthStencilView.reset();
    renderTargetView.reset();
    texture.reset();
    desc = {};
    initialized = false;
}

bool TextureData11::replaceWith(std::shared_ptr<TextureData11> fresh)
{
    release();
    if (fresh)
    {
        *this = std::move(*fresh);
    }
    return initialized;
}

bool TextureData11::recreateBackBuffer(gpu::Device& device, gpu::SwapChain& swapChain)
{
    release();
    return replaceWith(MakeBackBuffer(device, swapChain));
}

bool TextureData11::recreateRenderTexture(gpu::Device& device, const Size& size, TextureFormat format,
                                          const D3D11MultiSample& samples)
{
    release();
    return replaceWith(MakeRenderTexture(device, size, format, samples));
}

bool TextureData11::recreateDepthStencil(gpu::Device& device, const Size& size, TextureFormat format,
                                         const D3D11MultiSample& samples)
{
    release();
    return replaceWith(MakeDepthStencil(device, size, format, samples));
}

bool TextureData11::recreateDepthTexture(gpu::Device& device, const Size& size, TextureFormat textureFormat,
                                         TextureFormat depthViewFormat, TextureFormat shaderViewFormat)
{
    release();
    return replaceWith(MakeDepthTexture(device, size, textureFormat, depthViewFormat, shaderViewFormat));
}

} // namespace sorv
