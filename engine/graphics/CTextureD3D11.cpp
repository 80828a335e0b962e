/*
 * Keeps a table of textures and hands out numeric ids for them, with 0 as the answer when nothing
 * could be made. The create methods check their input, build a TextureData11 on the current device
 * and pass it through add, which registers it or logs the failure. The methods that work on an id
 * look up its entry and forward to it, giving false, null or an empty result when the data or the
 * device is missing. getFormat also remembers a raw pointer to the entry it last found, so code
 * that removes entries has to reset that pointer.
 */
#include "engine/graphics/CTextureD3D11.hpp"

#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/D3D11Device.hpp"
#include "engine/graphics/D3D11SwapChain.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/graphics/TextureStorageChanges.hpp"
#include "engine/image/Image.hpp"

namespace sorv {

namespace gpu = platform::gpu;

namespace {

using E = SorvantEngine;

constexpr Color NullTextureColor{255, 255, 0, 255};

// Returns the failure id itself, so the create methods that take images can log and leave in one
// statement.
uint32 RefuseEmptyImage()
{
    Logger::Write(LogLevel::Fail, u"CTextureD3D11: 空の Image から Texture を作成することはできません。");
    return 0;
}

// Null data said to hold bytes.
bool LacksData(const void* data, std::size_t dataSize)
{
    // Null with size 0 passes, as a request without initial data; null with a size of 64 is
    // refused, because the size promises bytes that cannot be read.
    if (data == nullptr && dataSize > 0)
    {
        Logger::Write(LogLevel::Fail, u"CTextureD3D11: 空の src から Texture を作成することはできません。");
        return true;
    }
    return false;
}

} // namespace

CTextureD3D11::CTextureD3D11() = default;

// Gives up the table's references. A view or texture that a caller still holds through its own
// shared_ptr lives on until that is let go.
CTextureD3D11::~CTextureD3D11()
{
    m_textures.clear();
}

// Asked for anew on each call, so no copy of the pointer is kept here that could outlast the
// graphics component. It is null while there is no graphics component, and the callers test for
// that.
gpu::Device* CTextureD3D11::device()
{
    ISorvantGraphics* graphics = E::GetGraphics();
    return graphics ? graphics->getDevice().getDevice() : nullptr;
}

gpu::DeviceContext* CTextureD3D11::context()
{
    ISorvantGraphics* graphics = E::GetGraphics();
    return graphics ? graphics->getDevice().getContext() : nullptr;
}

// Builds a 16x16 yellow texture without mipmaps and registers it as the table's null entry. With
// no device, or when the build fails, it logs and returns false, leaving the table and the
// remembered format entry untouched.
bool CTextureD3D11::init()
{
    gpu::Device* gpuDevice = device();
    auto null = gpuDevice
                    ? TextureData11::MakeFromImage(*gpuDevice, Image(16, 16, NullTextureColor), TextureOption::Unmipped)
                    : nullptr;
    if (!null)
    {
        Logger::Write(LogLevel::Fail, u"CTextureD3D11: Null Texture(Yellow) の作成に失敗しました。");
        return false;
    }
    // The remembered pointer does not own its entry, so it is dropped before the table changes.
    m_formatData = nullptr;
    m_textures.addNull(std::move(null));
    return true;
}

// The one place where created textures enter the table. Callers pass null when they have no
// device, so that case and a failed build end in the same log line and id 0. Data that exists but
// is not marked initialized is refused too, and is freed here unless someone else holds it.
uint32 CTextureD3D11::add(std::shared_ptr<TextureData11> data)
{
    if (!data || !data->initialized)
    {
        Logger::Write(LogLevel::Fail, u"CTextureD3D11: Texture の作成に失敗しました。");
        return 0;
    }
    return m_textures.add(std::move(data));
}

// Needs the swap chain as well as the device; if either is null, add receives null and answers
// with 0.
uint32 CTextureD3D11::createBackBuffer()
{
    gpu::Device* gpuDevice = device();
    gpu::SwapChain* swapChain = E::GetGraphics()->getSwapChain().getSwapChain();
    return add(gpuDevice && swapChain ? TextureData11::MakeBackBuffer(*gpuDevice, *swapChain) : nullptr);
}

uint32 CTextureD3D11::createRenderTexture(const Size& size, TextureFormat format, const D3D11MultiSample& samples)
{
    gpu::Device* gpuDevice = device();
    return add(gpuDevice ? TextureData11::MakeRenderTexture(*gpuDevice, size, format, samples) : nullptr);
}

uint32 CTextureD3D11::createDepthStencil(const Size& size, TextureFormat format, const D3D11MultiSample& samples)
{
    gpu::Device* gpuDevice = device();
    return add(gpuDevice ? TextureData11::MakeDepthStencil(*gpuDevice, size, format, samples) : nullptr);
}

uint32 CTextureD3D11::createDepthTexture(const Size& size, TextureFormat textureFormat, TextureFormat depthViewFormat,
                                         TextureFormat shaderViewFormat)
{
    gpu::Device* gpuDevice = device();
    return add(gpuDevice
                   ? TextureData11::MakeDepthTexture(*gpuDevice, size, textureFormat, depthViewFormat, shaderViewFormat)
                   : nullptr);
}

uint32 CTextureD3D11::createFromRaw(uint32 width, uint32 height, const void* data, std::size_t dataSize, uint32 pitch,
                                    TextureFormat format)
{
    // Tested before the device is asked for, so bad input is logged with its own message and not
    // with the general one in add.
    if (LacksData(data, dataSize))
    {
        return 0;
    }
    gpu::Device* gpuDevice = device();
    return add(gpuDevice ? TextureData11::MakeRaw(*gpuDevice, width, height, data, dataSize, pitch, format) : nullptr);
}

uint32 CTextureD3D11::createFromImages(const Array<Image>& levels, TextureOption option)
{
    // The empty test has to come first, as an empty array has no levels[0]. Only the first level
    // is checked here; later ones reach MakeFromImages as they are.
    if (levels.empty() || levels[0].isEmpty())
    {
        return RefuseEmptyImage();
    }
    gpu::Device* gpuDevice = device();
    return add(gpuDevice ? TextureData11::MakeFromImages(*gpuDevice, levels, option) : nullptr);
}

uint32 CTextureD3D11::createFromImage(const Image& image, TextureOption option)
{
    if (image.isEmpty())
    {
        return RefuseEmptyImage();
    }
    gpu::Device* gpuDevice = device();
    return add(gpuDevice ? TextureData11::MakeFromImage(*gpuDevice, image, option) : nullptr);
}

// Takes the same input as createFromRaw, but a texture made here has the staging copy that
// glyphTarget demands, so glyphs can be written into it later.
uint32 CTextureD3D11::createDynamic(uint32 width, uint32 height, const void* data, std::size_t dataSize, uint32 pitch,
                                    TextureFormat format)
{
    if (LacksData(data, dataSize))
    {
        return 0;
    }
    gpu::Device* gpuDevice = device();
    return add(gpuDevice ? TextureData11::MakeDynamic(*gpuDevice, width, height, data, dataSize, pitch, format)
                         : nullptr);
}

void CTextureD3D11::release(uint32 id)
{
    // A failed creation returns 0, so such an id can be released without a check by the caller.
    if (id == 0)
    {
        return;
    }
    // Must happen before the erase, which may free the entry behind the raw pointer. Clearing the
    // pointer is enough: getFormat tests it before the id, so the old m_formatId cannot match by
    // itself.
    if (id == m_formatId)
    {
        m_formatData = nullptr;
    }
    m_textures.erase(id);
    // The id may come back once the counter wraps.
    TextureStorageChanges::Note();
    // The profiler is optional. Every non-zero id is reported, whether or not the table held it.
    if (ISorvantProfiler* profiler = E::GetProfiler())
    {
        profiler->reportAssetRelease();
    }
}

Size CTextureD3D11::getSize(uint32 id)
{
    const auto data = m_textures.get(id);
    return data ? Size(static_cast<int32>(data->desc.width), static_cast<int32>(data->desc.height)) : Size();
}

bool CTextureD3D11::hasMipmaps(uint32 id)
{
    // A count of 1 is the base level alone: a texture with 1 level gives false, one with 5 gives
    // true.
    const auto data = m_textures.get(id);
    return data && data->desc.mipLevels > 1;
}

// Answers from the remembered entry when the id matches, otherwise looks it up and remembers it.
// The format is read from the entry each time, not stored, so it stays right after a recreate. The
// casts rely on TextureFormat and the graphics layer's format using the same numbers.
TextureFormat CTextureD3D11::getFormat(uint32 id)
{
    // The pointer test matters because m_formatId starts at 0, which would otherwise match a query
    // for id 0 before anything was found.
    if (m_formatData != nullptr && id == m_formatId)
    {
        return static_cast<TextureFormat>(m_formatData->desc.format);
    }
    if (const TextureData11* held = m_textures.peekHeld(id))
    {
        m_formatId = id;
        m_formatData = held;
        return static_cast<TextureFormat>(held->desc.format);
    }
    // What peek finds here is not remembered; only entries from peekHeld are, and release resets
    // those by id.
    const TextureData11* data = m_textures.peek(id);
    return data ? static_cast<TextureFormat>(data->desc.format) : TextureFormat::Unknown;
}

void CTextureD3D11::clearRenderTarget(uint32 id, const ColorF& color)
{
    const auto data = m_textures.get(id);
    gpu::DeviceContext* gpuContext = context();
    if (data && gpuContext)
    {
        data->clearRenderTarget(*gpuContext, color);
    }
}

void CTextureD3D11::clearDepthStencil(uint32 id, const Optional<float>& depth, const Optional<uint8>& stencil)
{
    const auto data = m_textures.get(id);
    gpu::DeviceContext* gpuContext = context();
    if (data && gpuContext)
    {
        data->clearDepthStencil(*gpuContext, depth, stencil);
    }
}

// Unlike the release method of this class, this leaves the entry and its id in the table, so a
// recreate method can fill the same id again.
void CTextureD3D11::releaseResources(uint32 id)
{
    if (const auto data = m_textures.get(id))
    {
        data->release();
    }
}

// Rebuilds inside the existing entry, so ids stored elsewhere stay valid, as with the other
// recreate methods. False means that the entry, device or swap chain was missing or the rebuild
// failed.
bool CTextureD3D11::recreateBackBuffer(uint32 id)
{
    const auto data = m_textures.get(id);
    gpu::Device* gpuDevice = device();
    gpu::SwapChain* swapChain = E::GetGraphics()->getSwapChain().getSwapChain();
    return data && gpuDevice && swapChain && data->recreateBackBuffer(*gpuDevice, *swapChain);
}

bool CTextureD3D11::recreateRenderTexture(uint32 id, const Size& size, TextureFormat format,
                                          const D3D11MultiSample& samples)
{
    const auto data = m_textures.get(id);
    gpu::Device* gpuDevice = device();
    return data && gpuDevice && data->recreateRenderTexture(*gpuDevice, size, format, samples);
}

bool CTextureD3D11::recreateDepthStencil(uint32 id, const Size& size, TextureFormat format,
                                         const D3D11MultiSample& samples)
{
    const auto data = m_textures.get(id);
    gpu::Device* gpuDevice = device();
    return data && gpuDevice && data->recreateDepthStencil(*gpuDevice, size, format, samples);
}

bool CTextureD3D11::recreateDepthTexture(uint32 id, const Size& size, TextureFormat textureFormat,
                                         TextureFormat depthViewFormat, TextureFormat shaderViewFormat)
{
    const auto data = m_textures.get(id);
    gpu::Device* gpuDevice = device();
    return data && gpuDevice &&
           data->recreateDepthTexture(*gpuDevice, size, textureFormat, depthViewFormat, shaderViewFormat);
}

std::shared_ptr<gpu::Texture2D> CTextureD3D11::getTexture(uint32 id)
{
    const auto data = m_textures.get(id);
    return data ? data->texture : nullptr;
}

std::shared_ptr<gpu::RenderTargetView> CTextureD3D11::getRenderTargetView(uint32 id)
{
    const auto data = m_textures.get(id);
    return data ? data->renderTargetView : nullptr;
}

std::shared_ptr<gpu::DepthStencilView> CTextureD3D11::getDepthStencilView(uint32 id)
{
    const auto data = m_textures.get(id);
    return data ? data->depthStencilView : nullptr;
}

std::shared_ptr<gpu::ShaderResourceView> CTextureD3D11::getShaderResourceView(uint32 id)
{
    const auto data = m_textures.get(id);
    return data ? data->shaderResourceView : nullptr;
}

// The result points into the entry itself, so it is good only while the entry lives; the local
// shared_ptr ends with this call. Callers can always dereference it, though the view behind it may
// be null.
const std::shared_ptr<gpu::ShaderResourceView>* CTextureD3D11::getShaderResourceViewAddress(uint32 id)
{
    // Static, so that its address outlives the call.
    static const std::shared_ptr<gpu::ShaderResourceView> none;
    const auto data = m_textures.get(id);
    return data ? &data->shaderResourceView : &none;
}

// An id without a view still reaches the context, as a null view for that slot, instead of
// skipping the call.
void CTextureD3D11::setPS(uint32 slot, uint32 id)
{
    if (gpu::DeviceContext* gpuContext = context())
    {
        gpuContext->psSetShaderResources(slot, std::array{getShaderResourceView(id)});
    }
}

void CTextureD3D11::setVS(uint32 slot, uint32 id)
{
    if (gpu::DeviceContext* gpuContext = context())
    {
        gpuContext->vsSetShaderResources(slot, std::array{getShaderResourceView(id)});
    }
}

// The tests run left to right and stop at the first failure, so the entry is touched only with a
// context at hand. fill, updateRegion and fillRegion work the same way.
bool CTextureD3D11::update(uint32 id, const void* data, std::size_t dataSize, uint32 pitch, TextureFormat format,
                           bool wait)
{
    const auto texture = m_textures.get(id);
    gpu::DeviceContext* gpuContext = context();
    return texture && gpuContext && texture->update(*gpuContext, data, dataSize, pitch, format, wait);
}

bool CTextureD3D11::fill(uint32 id, const void* value, uint32 pixelSize, bool wait)
{
    const auto texture = m_textures.get(id);
    gpu::DeviceContext* gpuContext = context();
    return texture && gpuContext && texture->fill(*gpuContext, value, pixelSize, wait);
}

bool CTextureD3D11::updateRegion(uint32 id, const void* data, std::size_t dataSize, uint32 pixelSize, uint32 pitch,
                                 const Rect& rect, bool wait)
{
    const auto texture = m_textures.get(id);
    gpu::DeviceContext* gpuContext = context();
    return texture && gpuContext && texture->updateRegion(*gpuContext, data, dataSize, pixelSize, pitch, rect, wait);
}

bool CTextureD3D11::fillRegion(uint32 id, const void* value, uint32 pixelSize, const Rect& rect, bool wait)
{
    const auto texture = m_textures.get(id);
    gpu::DeviceContext* gpuContext = context();
    return texture && gpuContext && texture->fillRegion(*gpuContext, value, pixelSize, rect, wait);
}

// Checks the staging copy first and the format second, so a texture failing both logs only the
// usage message. formatMessage lets each caller name the format it wanted.
std::shared_ptr<TextureData11> CTextureD3D11::glyphTarget(const Texture& texture, TextureFormat format,
                                                          const char16_t* formatMessage)
{
    auto data = m_textures.get(texture.id());
    // Render textures have default usage too, but no staging copy to write through.
    if (!data || !data->staging)
    {
        Logger::Write(LogLevel::Fail, u"failed: CTextureD3D11::mapFont() Texture usage が Dyanmic ではありません。");
        return nullptr;
    }
    if (static_cast<TextureFormat>(data->desc.format) != format)
    {
        Logger::Write(LogLevel::Fail, formatMessage);
        return nullptr;
    }
    return data;
}

// Takes single-channel A8_Unorm textures only; an R8G8B8A8_Unorm one is refused in glyphTarget
// before anything is written.
bool CTextureD3D11::mapFont(const Texture& texture, const Rect& rect, const uint8* bits, int32 sourcePitch,
                            int32 glyphFormat)
{
    const auto data = glyphTarget(texture, TextureFormat::A8_Unorm,
                                  u"failed: CTextureD3D11::mapFont() TextureFormat が A8_Unorm ではありません。");
    gpu::DeviceContext* gpuContext = context();
    return data && gpuContext && data->mapFont(*gpuContext, rect, bits, sourcePitch, glyphFormat);
}

// The counterpart of mapFont for coloured glyph images, which need four channels.
bool CTextureD3D11::mapOutlineFont(const Texture& texture, const Rect& rect, const Image& image)
{
    const auto data =
        glyphTarget(texture, TextureFormat::R8G8B8A8_Unorm,
                    u"failed: CTextureD3D11::mapOutlineFont() TextureFormat が R8G8B8A8_Unorm ではありません。");
    gpu::DeviceContext* gpuContext = context();
    return data && gpuContext && data->mapOutlineFont(*gpuContext, rect, image);
}

// Needs the device as well as the context, where the update methods need the context alone.
bool CTextureD3D11::saveDDS(uint32 id, const FilePath& path)
{
    const auto data = m_textures.get(id);
    gpu::Device* gpuDevice = device();
    gpu::DeviceContext* gpuContext = context();
    return data && gpuDevice && gpuContext && data->saveDDS(*gpuDevice, *gpuContext, path);
}

} // namespace sorv
