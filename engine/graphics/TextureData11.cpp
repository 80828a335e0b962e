/*
 * Makes the device textures and views behind the engine's texture kinds, and clears, empties and
 * rebuilds them. Each Make function fills in a description, creates the texture, then the views
 * its kind needs, and sets initialized last, so the flag marks a complete set. The recreate
 * functions empty the object and move a freshly made one into it, so pointers to the object stay
 * valid across a resize. Device failures are logged through NotMade; refused input returns null
 * without a line.
 */
#include "engine/graphics/TextureData11.hpp"

#include "engine/core/Format.hpp"
#include "engine/core/Logger.hpp"
#include "engine/graphics/TextureStorageChanges.hpp"
#include "engine/image/Image.hpp"

#include <algorithm>
#include <span>

namespace sorv {

namespace gpu = platform::gpu;

namespace {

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

// A sampled texture of one sample with no CPU access.
gpu::Texture2DDesc SampledDesc(uint32 width, uint32 height, uint32 levels, gpu::Format format, gpu::Usage usage)
{
    gpu::Texture2DDesc desc;
    desc.width = width;
    desc.height = height;
    desc.mipLevels = levels;
    desc.format = format;
    desc.usage = usage;
    desc.bindFlags = gpu::BindFlag::ShaderResource;
    return desc;
}

std::shared_ptr<TextureData11> NotMade(const String& message)
{
    Logger::Write(LogLevel::Fail, message);
    return nullptr;
}

// No data, or data of at least height rows of pitch bytes.
bool HoldsRows(const void* data, std::size_t dataSize, uint32 pitch, uint32 height)
{
    // The product is taken in 64 bits: a pitch of 65536 with 65536 rows would wrap to 0 in 32 bits
    // and let any size pass. With a pitch of 64 and 16 rows, 1024 bytes are enough.
    return data == nullptr || dataSize >= uint64{pitch} * height;
}

std::span<const gpu::SubresourceData> InitialData(const void* data, const gpu::SubresourceData& level)
{
    // The span points at the caller's level, which must therefore outlive the createTexture2D
    // call. Null data gives an empty span, not an entry with a null pointer.
    return data ? std::span(&level, 1) : std::span<const gpu::SubresourceData>{};
}

// Completes a sampled kind with its shader-resource view of every level.
std::shared_ptr<TextureData11> WithShaderView(gpu::Device& device, std::shared_ptr<TextureData11> data)
{
    const gpu::ShaderResourceViewDesc view{data->desc.format, gpu::SrvDimension::Texture2D, 0, data->desc.mipLevels};
    data->shaderResourceView = device.createShaderResourceView(data->texture, &view).object;
    if (!data->shaderResourceView)
    {
        return NotMade(u"failed: CreateShaderResourceView");
    }
    data->initialized = true;
    return data;
}

// Uploads a finished mip chain as a texture that cannot change afterwards. There must be at least
// one level, as level 0 gives the size, and the sizes must already halve correctly, as nothing is
// checked here.
std::shared_ptr<TextureData11> MakeImmutableLevels(gpu::Device& device, const Array<Image>& levels,
                                                   TextureOption option, const char16_t* oneLevelMessage)
{
    Array<gpu::SubresourceData> initial;
    for (const Image& level : levels)
    {
        // Rows are packed at 4 bytes a pixel, so a 256-wide level has a pitch of 1024. The entries
        // point into the images, which must stay alive until the texture is created.
        initial.push_back({level.data(), level.width() * 4, 0});
    }
    auto data = std::make_shared<TextureData11>();
    data->desc = SampledDesc(levels[0].width(), levels[0].height(), static_cast<uint32>(levels.size()),
                             IsSRGB(option) ? gpu::Format::R8G8B8A8_Unorm_SRGB : gpu::Format::R8G8B8A8_Unorm,
                             gpu::Usage::Immutable);
    data->texture = device.createTexture2D(data->desc, initial).object;
    if (!data->texture)
    {
        return NotMade(levels.size() == 1 ? oneLevelMessage : u"failed: mipped CreateTexture2D");
    }
    return WithShaderView(device, std::move(data));
}

} // namespace

// Counts levels by halving until either side reaches 1, not both. 256 x 64 goes 128 x 32, 64 x 16,
// 32 x 8, 16 x 4, 8 x 2, 4 x 1 and gives 7, where a full Direct3D chain would have 9. A side of 0
// or 1 gives 1.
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

// An sRGB target encodes what is written to it, so the colour is made linear first: 0.5 becomes
// about 0.2 and is stored as about 0.5 again.
ColorF ClearColorFor(TextureFormat format, const ColorF& color)
{
    if (!IsSRGB(static_cast<uint32>(format)))
    {
        return color;
    }
    return color.linearised();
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
    // The swap chain chose size, format and sample count, so they are read back from its buffer;
    // the null descriptions below give views in that same format.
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
    // Both views must name the multisample dimension when the texture has more than one sample, or
    // the device refuses them.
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

// For drawing only: without the shader-resource bind flag the texture gets no view that shaders
// could read, unlike MakeDepthTexture.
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

// One storage seen through two formats. Shaders cannot read a depth format, so the texture usually
// has a typeless one, such as R32_TYPELESS seen as D32_FLOAT for depth and R32_FLOAT for reading.
// It has one sample, so both views are plain 2D.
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

std::shared_ptr<TextureData11> TextureData11::MakeRaw(gpu::Device& device, uint32 width, uint32 height,
                                                      const void* data, std::size_t dataSize, uint32 pitch,
                                                      TextureFormat format)
{
    if (!HoldsRows(data, dataSize, pitch, height))
    {
        return nullptr;
    }
    auto made = std::make_shared<TextureData11>();
    made->desc = SampledDesc(width, height, 1, Layer(format), gpu::Usage::Immutable);
    const gpu::SubresourceData initial{data, pitch, 0};
    made->texture = device.createTexture2D(made->desc, InitialData(data, initial)).object;
    if (!made->texture)
    {
        return NotMade(u"failed: CreateTexture2D");
    }
    return WithShaderView(device, std::move(made));
}

// Makes a pair: a default texture the GPU samples and a staging texture the CPU can write. Both
// start with the same data, so they agree from the outset. If the second cannot be made, the first
// is let go with it.
std::shared_ptr<TextureData11> TextureData11::MakeDynamic(gpu::Device& device, uint32 width, uint32 height,
                                                          const void* data, std::size_t dataSize, uint32 pitch,
                                                          TextureFormat format)
{
    if (!HoldsRows(data, dataSize, pitch, height))
    {
        return nullptr;
    }
    auto made = std::make_shared<TextureData11>();
    made->desc = SampledDesc(width, height, 1, Layer(format), gpu::Usage::Default);
    const gpu::SubresourceData initial{data, pitch, 0};
    gpu::Created<gpu::Texture2D> texture = device.createTexture2D(made->desc, InitialData(data, initial));
    if (!texture)
    {
        return NotMade(
            FormatWith(u"fail: CreateTexture2D D3D11_USAGE_DEFAULT. Error code: {:x}", gpu::Code(texture.result)));
    }
    made->texture = std::move(texture.object);
    // Starting from the first description keeps size, format and levels equal, which a
    // whole-resource copy between the two needs. Staging textures allow no bind flags, so those
    // are cleared.
    gpu::Texture2DDesc stagingDesc = made->desc;
    stagingDesc.usage = gpu::Usage::Staging;
    stagingDesc.bindFlags = 0;
    stagingDesc.cpuAccessFlags = gpu::CpuAccess::Write;
    gpu::Created<gpu::Texture2D> staging = device.createTexture2D(stagingDesc, InitialData(data, initial));
    if (!staging)
    {
        return NotMade(
            FormatWith(u"fail: CreateTexture2D D3D11_USAGE_STAGING. Error code: {:x}", gpu::Code(staging.result)));
    }
    made->staging = std::move(staging.object);
    return WithShaderView(device, std::move(made));
}

std::shared_ptr<TextureData11> TextureData11::MakeFromImage(gpu::Device& device, const Image& image,
                                                            TextureOption option)
{
    // Without mipmaps the chain is the image alone. With them each level is halved from the one
    // before it: 8 x 8 gives 4 levels, 8, 4, 2 and 1 pixels wide.
    const uint32 levels = HasMipmaps(option) ? MipChainLength(image.width(), image.height()) : 1;
    Array<Image> chain;
    chain.reserve(levels);
    chain.push_back(image);
    while (chain.size() < levels)
    {
        chain.push_back(chain.back().halved());
    }
    return MakeImmutableLevels(device, chain, option, u"failed: CreateTexture2D");
}

std::shared_ptr<TextureData11> TextureData11::MakeFromImages(gpu::Device& device, const Array<Image>& levels,
                                                             TextureOption option)
{
    if (levels.empty() || std::any_of(levels.begin(), levels.end(), [](const Image& i) { return i.isEmpty(); }))
    {
        return nullptr;
    }
    // Surplus images are dropped and a shorter chain is accepted: a 64 x 64 base allows 7 levels,
    // so 10 images use 7 and 3 use 3. Without mipmaps only level 0 is used.
    const uint32 count = HasMipmaps(option) ? std::min(static_cast<uint32>(levels.size()),
                                                       MipChainLength(levels[0].width(), levels[0].height()))
                                            : 1;
    const Array<Image> used(levels.begin(), levels.begin() + count);
    // The GPU reads each level at the size halving gives: a smaller image
    // would be read past its end.
    for (uint32 level = 1; level < count; ++level)
    {
        // Shifting by the level equals halving that often: from 64 x 16, level 2 must be 16 x 4.
        // One wrong side refuses the whole set.
        if (used[level].width() != std::max(1u, used[0].width() >> level) ||
            used[level].height() != std::max(1u, used[0].height() >> level))
        {
            return nullptr;
        }
    }
    return MakeImmutableLevels(device, used, option, u"fail: CreateTexture2D");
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
    // An absent value leaves its part of the buffer as it is. The 0 passed for it below is
    // ignored, as its flag is not set.
    const uint32 flags =
        (depth.hasValue() ? gpu::ClearFlag::Depth : 0) | (stencil.hasValue() ? gpu::ClearFlag::Stencil : 0);
    if (!depthStencilView || flags == 0)
    {
        return;
    }
    context.clearDepthStencilView(*depthStencilView, flags, depth.hasValue() ? depth.value() : 0.0f,
                                  stencil.hasValue() ? stencil.value() : uint8{0});
}

// Empties the object but keeps it alive, so others holding it see a texture that is not
// initialized. Resetting drops only this object's references; a view or texture held elsewhere
// lives on.
void TextureData11::release()
{
    TextureStorageChanges::Note();
    shaderResourceView.reset();
    depthStencilView.reset();
    renderTargetView.reset();
    staging.reset();
    texture.reset();
    desc = {};
    initialized = false;
}

// Moves the new contents into this object instead of swapping pointers, so holders see the change.
// A null fresh leaves it empty and returns false; what it held before is not restored.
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
    // Released here and not just in replaceWith, because the argument is made before replaceWith
    // runs: otherwise old and new buffer would be held at once.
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

// Needs the three formats again: release clears the description, and the two view formats are not
// kept in it.
bool TextureData11::recreateDepthTexture(gpu::Device& device, const Size& size, TextureFormat textureFormat,
                                         TextureFormat depthViewFormat, TextureFormat shaderViewFormat)
{
    release();
    return replaceWith(MakeDepthTexture(device, size, textureFormat, depthViewFormat, shaderViewFormat));
}

} // namespace sorv
