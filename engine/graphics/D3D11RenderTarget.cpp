/*
 * Owns the textures a frame passes through and binds the right ones for each pass. init makes
 * them, and resize remakes those that follow the target size after releaseTargets has let go of
 * the old ones. In the 3D path the deferred pass fills albedo, depth and normal, lighting takes
 * depth, normal and the shadow map, the composite takes albedo and light, and the post-AA pass
 * brings the result into the scene target. The scene target in turn is the source for the back
 * buffer or the post effect.
 */
#include "engine/graphics/D3D11RenderTarget.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/D3D11Device.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "engine/graphics/ISorvantTexture.hpp"
#include "platform/gpu/DeviceContext.hpp"

#include <algorithm>
#include <cmath>

namespace sorv {

namespace gpu = platform::gpu;

namespace {

using E = SorvantEngine;

constexpr uint32 UnboundSlots = 8;
// Sized for the deferred pass, which binds the most colour targets at once.
constexpr uint32 TargetSlots = 3;

// Goes through the device's getter, so the calling thread takes the device over if it does not
// have it yet. The graphics component must exist by then; the context itself may be null.
gpu::DeviceContext* Context()
{
    return E::GetGraphics()->getDevice().getContext();
}

const D3D11MultiSample& SceneSamples()
{
    return E::GetGraphics()->getMultiSample();
}

constexpr D3D11MultiSample OneSample{};

} // namespace

// The scale is a percentage of the pixel count, so each side is multiplied by its square root. A
// scale of 25 gives the factor 0.5 and turns 1280 x 720 into 640 x 360, a quarter of the pixels.
// Sides are cut to whole pixels and kept at 4 or more, while 100 returns the size untouched.
Size RenderScaleSize(const Size& targetSize, uint32 renderScale)
{
    if (renderScale == 100)
    {
        return targetSize;
    }
    const double factor = std::sqrt(renderScale / 100.0);
    return {std::max(4, static_cast<int32>(targetSize.x * factor)),
            std::max(4, static_cast<int32>(targetSize.y * factor))};
}

// Alpha carries the square root of the colour's weighted brightness in place of an opacity. The
// weights add up to 1, so white gives 1, and a grey of 0.25 gives 0.5.
ColorF CompositeClearColor(const ColorF& background)
{
    return {background.r, background.g, background.b,
            std::sqrt(0.299 * background.r + 0.587 * background.g + 0.114 * background.b)};
}

Size D3D11RenderTarget::getRenderScaleSize() const
{
    return RenderScaleSize(m_targetSize, m_renderScale);
}

// Stops at the first texture that cannot be made and returns false; those made before it stay in
// their members. The viewport is set only once everything exists.
bool D3D11RenderTarget::init(const Size& size)
{
    m_targetSize = size;
    m_backBuffer = SwapChainTexture(SwapChainTexture::BackBuffer{});
    if (m_backBuffer.isEmpty())
    {
        return false;
    }
    const Size scaled = getRenderScaleSize();
    const auto made = [](const Texture& texture) { return !texture.isEmpty(); };
    // The scene colour and its depth-stencil buffer must have the same sample description to be
    // bound together; the other targets have one sample.
    m_sceneTarget = RenderTexture(size, TextureFormat::R8G8B8A8_Unorm, SceneSamples());
    if (!made(m_sceneTarget))
    {
        return false;
    }
    m_sceneDepthStencil = DepthStencilTexture(size, TextureFormat::D32_Float_S8X24_Uint, SceneSamples());
    if (!made(m_sceneDepthStencil))
    {
        return false;
    }
    m_albedoTarget = RenderTexture(size, TextureFormat::R8G8B8A8_Unorm_SRGB, OneSample);
    if (!made(m_albedoTarget))
    {
        return false;
    }
    m_depthTarget = RenderTexture(size, TextureFormat::R32_Float, OneSample);
    if (!made(m_depthTarget))
    {
        return false;
    }
    m_normalTarget = RenderTexture(size, TextureFormat::R16G16B16A16_Float, OneSample);
    if (!made(m_normalTarget))
    {
        return false;
    }
    // The only target made at the render scale, so the lighting pass alone needs a smaller
    // viewport.
    m_lightAccumulationTarget = RenderTexture(scaled, TextureFormat::R16G16B16A16_Float, OneSample);
    if (!made(m_lightAccumulationTarget))
    {
        return false;
    }
    m_compositeTarget = RenderTexture(size, TextureFormat::R8G8B8A8_Unorm_SRGB, OneSample);
    if (!made(m_compositeTarget))
    {
        return false;
    }
    m_depthStencil3D = DepthStencilTexture(size, TextureFormat::D32_Float_S8X24_Uint, OneSample);
    if (!made(m_depthStencil3D))
    {
        return false;
    }
    // The typeless storage lets one texture be written through a depth-stencil view and read in a
    // shader through a view of its 24 depth bits.
    m_shadowMap = ShadowTexture(m_shadowSize, TextureFormat::R24G8_Typeless, TextureFormat::D24_Unorm_S8_Uint,
                                TextureFormat::R24_Unorm_X8_Typeless);
    if (!made(m_shadowMap))
    {
        return false;
    }
    setViewport({0, 0}, {static_cast<double>(size.x), static_cast<double>(size.y)});
    return true;
}

// Formats and sample descriptions have to match those in init. The shadow map is left out because
// it has its own size, and the post-effect target because it is checked when it is next used.
bool D3D11RenderTarget::resize(const Size& size)
{
    m_targetSize = size;
    ISorvantTexture* textures = E::GetTexture();
    const Size scaled = getRenderScaleSize();
    // The chain ends at the first failure, so the targets after it are not remade and the viewport
    // keeps its old value.
    const bool remade = textures->recreateBackBuffer(m_backBuffer.id()) &&
                        m_sceneTarget.resize(size, TextureFormat::R8G8B8A8_Unorm, SceneSamples()) &&
                        m_sceneDepthStencil.resize(size, TextureFormat::D32_Float_S8X24_Uint, SceneSamples()) &&
                        m_albedoTarget.resize(size, TextureFormat::R8G8B8A8_Unorm_SRGB, OneSample) &&
                        m_depthTarget.resize(size, TextureFormat::R32_Float, OneSample) &&
                        m_normalTarget.resize(size, TextureFormat::R16G16B16A16_Float, OneSample) &&
                        m_lightAccumulationTarget.resize(scaled, TextureFormat::R16G16B16A16_Float, OneSample) &&
                        m_compositeTarget.resize(size, TextureFormat::R8G8B8A8_Unorm_SRGB, OneSample) &&
                        m_depthStencil3D.resize(size, TextureFormat::D32_Float_S8X24_Uint, OneSample);
    if (!remade)
    {
        return false;
    }
    setViewport({0, 0}, {static_cast<double>(size.x), static_cast<double>(size.y)});
    return true;
}

// Comes before the swap chain is resized, with resize afterwards to fill the same textures again.
// The shadow map and the post-effect target are not released here.
void D3D11RenderTarget::releaseTargets()
{
    // A buffer still bound to the context (the last pass's target) counts
    // as held, and the swap chain would refuse to resize: unbind first.
    if (gpu::DeviceContext* context = Context())
    {
        context->omSetRenderTargets({}, nullptr);
        unbindShaderResources();
    }
    ISorvantTexture* textures = E::GetTexture();
    for (const Texture* texture :
         {static_cast<const Texture*>(&m_depthStencil3D), static_cast<const Texture*>(&m_compositeTarget),
          static_cast<const Texture*>(&m_lightAccumulationTarget), static_cast<const Texture*>(&m_normalTarget),
          static_cast<const Texture*>(&m_depthTarget), static_cast<const Texture*>(&m_albedoTarget),
          static_cast<const Texture*>(&m_backBuffer), static_cast<const Texture*>(&m_sceneTarget),
          static_cast<const Texture*>(&m_sceneDepthStencil)})
    {
        textures->releaseResources(texture->id());
    }
}

// The shadow map is cleared to depth 1 but the 3D depth buffer to 0, so a depth comparison that
// suits one does not suit the other.
void D3D11RenderTarget::clear()
{
    ISorvantTexture* textures = E::GetTexture();
    textures->clearDepthStencil(m_shadowMap.id(), 1.0f, Optional<uint8>());
    textures->clearDepthStencil(m_depthStencil3D.id(), 0.0f, uint8{0});
    textures->clearRenderTarget(m_compositeTarget.id(), CompositeClearColor(m_backgroundColor));
    for (const RenderTexture* target : {&m_lightAccumulationTarget, &m_normalTarget, &m_depthTarget, &m_albedoTarget})
    {
        textures->clearRenderTarget(target->id(), ColorF(0, 0, 0, 0));
    }
    clearScene();
}

// Clears the scene target and its own depth buffer alone, without touching the targets of the 3D
// path.
void D3D11RenderTarget::clearScene()
{
    ISorvantTexture* textures = E::GetTexture();
    textures->clearRenderTarget(m_sceneTarget.id(), m_backgroundColor);
    textures->clearDepthStencil(m_sceneDepthStencil.id(), 0.0f, uint8{0});
}

void D3D11RenderTarget::setViewport(const Vec2& pos, const Vec2& size)
{
    // Kept in the member as well, so that applyViewport can send the same viewport again later.
    m_viewport = {static_cast<float>(pos.x),
                  static_cast<float>(pos.y),
                  static_cast<float>(size.x),
                  static_cast<float>(size.y),
                  0.0f,
                  1.0f};
    applyViewport();
}

void D3D11RenderTarget::applyViewport()
{
    if (gpu::DeviceContext* context = Context())
    {
        context->rsSetViewports(std::span(&m_viewport, 1));
    }
}

// Leaves m_viewport alone, so a later applyViewport goes back to the viewport stored before.
void D3D11RenderTarget::setRenderScaleViewport()
{
    const Size scaled = getRenderScaleSize();
    const gpu::Viewport viewport{0, 0, static_cast<float>(scaled.x), static_cast<float>(scaled.y), 0.0f, 1.0f};
    if (gpu::DeviceContext* context = Context())
    {
        context->rsSetViewports(std::span(&viewport, 1));
    }
}

// A texture must not be read by a shader while it is being drawn to. Null views in the first 8
// slots of both the vertex and the pixel stage end such reads.
void D3D11RenderTarget::unbindShaderResources()
{
    gpu::DeviceContext* context = Context();
    if (context == nullptr)
    {
        return;
    }
    const std::array<std::shared_ptr<gpu::ShaderResourceView>, UnboundSlots> none{};
    context->vsSetShaderResources(0, none);
    context->psSetShaderResources(0, none);
}

// The common path of the passes. Old shader inputs go first, since one of them may be a new
// target, then the targets are attached, and only then are the new inputs set; unbinding any later
// would remove them again. The target list may hold at most TargetSlots entries.
void D3D11RenderTarget::bind(std::initializer_list<const Texture*> targets, const Texture* depthStencil,
                             std::initializer_list<PixelTexture> pixelTextures, const Size& viewportSize)
{
    gpu::DeviceContext* context = Context();
    if (context == nullptr)
    {
        return;
    }
    ISorvantTexture* textures = E::GetTexture();
    unbindShaderResources();
    std::array<std::shared_ptr<gpu::RenderTargetView>, TargetSlots> views{};
    std::size_t slot = 0;
    for (const Texture* target : targets)
    {
        views[slot++] = textures->getRenderTargetView(target->id());
    }
    // All the slots are passed on, and those not filled above are null, so colour targets left
    // from an earlier pass are detached.
    context->omSetRenderTargets(views, depthStencil ? textures->getDepthStencilView(depthStencil->id()) : nullptr);
    for (const auto& [textureSlot, texture] : pixelTextures)
    {
        textures->setPS(textureSlot, texture->id());
    }
    setViewport({0, 0}, {static_cast<double>(viewportSize.x), static_cast<double>(viewportSize.y)});
}

void D3D11RenderTarget::setSceneTarget()
{
    bind({&m_sceneTarget}, &m_sceneDepthStencil, {}, m_sceneTarget.size());
}

// Draws into a view that is not one of the targets here, without a depth buffer. With no Texture
// to hand to bind, it repeats the same order of steps itself.
void D3D11RenderTarget::setCustomTarget(const std::shared_ptr<gpu::RenderTargetView>& view, const Size& size)
{
    gpu::DeviceContext* context = Context();
    if (context == nullptr)
    {
        return;
    }
    unbindShaderResources();
    const std::array<std::shared_ptr<gpu::RenderTargetView>, TargetSlots> views{view, nullptr, nullptr};
    context->omSetRenderTargets(views, nullptr);
    setViewport({0, 0}, {static_cast<double>(size.x), static_cast<double>(size.y)});
}

void D3D11RenderTarget::setDeferredTargets()
{
    bind({&m_albedoTarget, &m_depthTarget, &m_normalTarget}, &m_depthStencil3D, {}, m_sceneTarget.size());
}

// Depth is read from the colour target the deferred pass wrote, and no depth buffer is attached.
// The viewport has the render-scaled size of the light target.
void D3D11RenderTarget::setLightingTarget()
{
    bind({&m_lightAccumulationTarget}, nullptr, {{0, &m_depthTarget}, {1, &m_normalTarget}, {2, &m_shadowMap}},
         m_lightAccumulationTarget.size());
}

void D3D11RenderTarget::setCompositeTarget()
{
    bind({&m_compositeTarget}, nullptr, {{0, &m_albedoTarget}, {1, &m_lightAccumulationTarget}},
         m_compositeTarget.size());
}

// Attaches the depth buffer of the deferred pass again, so what is drawn now can be tested against
// the geometry already there.
void D3D11RenderTarget::setForwardTarget()
{
    bind({&m_compositeTarget}, &m_depthStencil3D, {}, m_compositeTarget.size());
}

// With no colour targets, the pass writes depth only.
void D3D11RenderTarget::setShadowTarget()
{
    bind({}, &m_shadowMap, {}, m_shadowMap.size());
}

void D3D11RenderTarget::setPostAATarget()
{
    bind({&m_sceneTarget}, nullptr, {{0, &m_compositeTarget}}, m_sceneTarget.size());
}

// The reverse of the post-AA pass: the scene becomes the source and the composite target the
// destination. Switching between the two works because bind removes the old input first.
void D3D11RenderTarget::setResolveTarget()
{
    bind({&m_compositeTarget}, nullptr, {{0, &m_sceneTarget}}, m_compositeTarget.size());
}

void D3D11RenderTarget::setBackBufferTarget()
{
    bind({&m_backBuffer}, nullptr, {{0, &m_sceneTarget}}, m_backBuffer.size());
}

void D3D11RenderTarget::setPostEffectSourceTarget()
{
    const Size backBufferSize = m_backBuffer.size();
    // Made at first use, so a program without post effects never pays for it, and remade when the
    // back buffer has changed size since.
    if (m_postEffectTarget.isEmpty())
    {
        m_postEffectTarget = RenderTexture(backBufferSize, TextureFormat::R8G8B8A8_Unorm, OneSample);
    }
    else if (m_postEffectTarget.size() != backBufferSize)
    {
        // A target that cannot be made is logged by the texture component;
        // the pass then draws into nothing.
        static_cast<void>(m_postEffectTarget.resize(backBufferSize, TextureFormat::R8G8B8A8_Unorm, OneSample));
    }
    bind({&m_postEffectTarget}, nullptr, {{0, &m_sceneTarget}}, m_postEffectTarget.size());
}

void D3D11RenderTarget::setVideoTarget(const Texture& video, const Rect& region)
{
    bind({&m_backBuffer}, nullptr, {{0, &video}}, m_backBuffer.size());
    // Has to follow bind, which sets the viewport to the whole back buffer; this narrows it to the
    // region of the video.
    setViewport({static_cast<double>(region.x), static_cast<double>(region.y)},
                {static_cast<double>(region.w), static_cast<double>(region.h)});
}

// Reads what was drawn after setPostEffectSourceTarget, which must have run before, since that
// call also makes the texture.
void D3D11RenderTarget::setPostEffectTarget()
{
    bind({&m_backBuffer}, nullptr, {{0, &m_postEffectTarget}}, m_backBuffer.size());
}

} // namespace sorv
