#include "engine/graphics/CTextureD3D11.hpp"

#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/D3D11Device.hpp"
#include "engine/graphics/D3D11SwapChain.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "engine/graphics/image/Image.hpp"

namespace sorv
{

namespace gpu = platform::gpu;

namespace
{

using E = SorvantEngine;

constexpr Color NullTextureColor{255, 255, 0, 255};

} // namespace

CTextureD3D11::CTextureD3D11() = default;

CTextureD3D11::~CTextureD3D11()
{
    m_textures.clear();
}

gpu::Device* CTextureD3D11::device()
{
    ISorvantGraphics* graphics = E::GetGraphics();
    return graphics ? graphics->getDevice().getDevice() : nullptr;
}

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
    m_textures.addNull(std::move(null));
    return true;
}

uint32 CTextureD3D11::add(std::shared_ptr<TextureData11> data)
{
    if (!data || !data->initialized)
    {
        Logger::Write(LogLevel::Fail, u"CTextureD3D11: Texture の作成に失敗しました。");
        return 0;
    }
    return m_textures.add(std::move(data));
}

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

uint32 CTextureD3D11::createFromImage(const Image& image, TextureOption option)
{
    if (image.isEmpty())
    {
        Logger::Write(LogLevel::Fail, u"CTextureD3D11: 空の Image から Texture を作成することはできません。");
        return 0;
    }
    gpu::Device* gpuDevice = device();
    return add(gpuDevice ? TextureData11::MakeFromImage(*gpuDevice, image, option) : nullptr);
}

void CTextureD3D11::release(uint32 id)
{
    if (id == 0)
    {
        return;
    }
    m_textures.erase(id);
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
    const auto data = m_textures.get(id);
    return data && data->desc.mipLevels > 1;
}

TextureFormat CTextureD3D11::getFormat(uint32 id)
{
    const auto data = m_textures.get(id);
    return data ? static_cast<TextureFormat>(data->desc.format) : TextureFormat::Unknown;
}

void CTextureD3D11::clearRenderTarget(uint32 id, const ColorF& color)
{
    const auto data = m_textures.get(id);
    gpu::DeviceContext* context = E::GetGraphics()->getDevice().getContext();
    if (data && context)
    {
        data->clearRenderTarget(*context, color);
    }
}

void CTextureD3D11::clearDepthStencil(uint32 id, const Optional<float>& depth, const Optional<uint8>& stencil)
{
    const auto data = m_textures.get(id);
    gpu::DeviceContext* context = E::GetGraphics()->getDevice().getContext();
    if (data && context)
    {
        data->clearDepthStencil(*context, depth, stencil);
    }
}

void CTextureD3D11::releaseResources(uint32 id)
{
    if (const auto data = m_textures.get(id))
    {
        data->release();
    }
}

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

void CTextureD3D11::setPS(uint32 slot, uint32 id)
{
    if (gpu::DeviceContext* context = E::GetGraphics()->getDevice().getContext())
    {
        context->psSetShaderResources(slot, std::array{getShaderResourceView(id)});
    }
}

void CTextureD3D11::setVS(uint32 slot, uint32 id)
{
    if (gpu::DeviceContext* context = E::GetGraphics()->getDevice().getContext())
    {
        context->vsSetShaderResources(slot, std::array{getShaderResourceView(id)});
    }
}

} // namespace sorv
