/*
 * Draws the passes that cover a whole target: the copies, the resolve, deferred lighting and
 * composition, the pass after 3D, the post effect and video frames. Each pass binds its target,
 * then the common states, the samplers and whatever shaders it chooses itself, and ends in draw.
 * That method sends three vertices without any buffer, so the vertex shader has to place them by
 * their number. init must have run, since draw does nothing without a device context.
 */
#include "engine/graphics/CFullScreenTriangle.hpp"

#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/ClearInPlaceOfCopy.hpp"
#include "engine/graphics/D3D11BlendState.hpp"
#include "engine/graphics/D3D11DepthStencilState.hpp"
#include "engine/graphics/D3D11Device.hpp"
#include "engine/graphics/D3D11MultiSample.hpp"
#include "engine/graphics/D3D11RasterizerState.hpp"
#include "engine/graphics/D3D11RenderTarget.hpp"
#include "engine/graphics/D3D11SamplerState.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "engine/graphics/ISorvantInputLayout.hpp"
#include "engine/graphics/ISorvantPostEffect.hpp"
#include "engine/graphics/ISorvantShader.hpp"
#include "engine/graphics/ISorvantTexture.hpp"

namespace sorv {

namespace {

using E = SorvantEngine;

constexpr uint32 FullScreenVertexShader = 1;
// The copy and the resolve each have three shaders in a row, for 1, 2 and 4 samples: 5, 6 and 7
// copy, 8, 9 and 10 resolve.
constexpr uint32 FirstCopyPixelShader = 5;
constexpr uint32 FirstResolvePixelShader = 8;
constexpr uint32 GammaPixelShader = 23;
constexpr uint32 ScreenInfoPixelShader = 24;
constexpr uint32 AntiAliasingPixelShader = 26;
// setConstantBuffer takes 0 for the vertex stage and any other number for the pixel stage.
constexpr uint32 PixelStage = 1;
constexpr uint32 ScreenInfoSlot = 0;
// Slots 0 and 1 belong to setPixelSamplers, so the shadow sampler stays clear of them.
constexpr uint32 ShadowSamplerSlot = 2;
// Comparison filter, border addressing, a white border: outside the shadow
// map nothing is in shadow.
constexpr SamplerState ShadowComparison{0x01940444, 0xFFFFFFFF};

// The deferred renderer's default post-process mode, for a pass made
// without that renderer (the hub hands in its getter).
int32 DefaultPostProcessMode()
{
    return 1;
}

bool RenderScaleIsFull()
{
    // The scale is in percent. At 100 texels and pixels line up and point sampling is exact; at
    // other scales the passes sample linearly.
    return E::GetGraphics()->getRenderTarget().getRenderScale() == 100;
}

} // namespace

CFullScreenTriangle::CFullScreenTriangle() : CFullScreenTriangle(DefaultPostProcessMode)
{
}

CFullScreenTriangle::CFullScreenTriangle(PostProcessMode postProcessMode)
    : m_postProcessMode(std::move(postProcessMode))
{
    // A size within the limit is always taken.
    static_assert(sizeof(ShaderConstants::ScreenInfo) <= ConstantBufferBase::MaxSize);
    // Sized once here; drawPostAA later writes exactly this many bytes.
    static_cast<void>(m_screenInfoBuffer.setSize(sizeof(ShaderConstants::ScreenInfo)));
}

bool CFullScreenTriangle::init()
{
    m_device = &E::GetGraphics()->getDevice();
    // CD3D11::init ignores a false here, and the passes then reach draw without drawing.
    return m_device->getContext() != nullptr;
}

void CFullScreenTriangle::copyToBackBuffer()
{
    E::GetGraphics()->getRenderTarget().setBackBufferTarget();
    setCommonStates();
    setPixelSamplers(false);
    E::GetShader()->setBuiltinVS(FullScreenVertexShader);
    setPixelShaderBySampleCount(FirstCopyPixelShader);
    // A frame that drew nothing costs a clear instead of a full-screen pass;
    // the state stays bound as the copy leaves it.
    if (!clearBackBufferInPlaceOfCopy())
    {
        draw();
    }
}

bool CFullScreenTriangle::clearBackBufferInPlaceOfCopy()
{
    platform::gpu::DeviceContext* context = m_device ? m_device->getContext() : nullptr;
    const D3D11RenderTarget& targets = E::GetGraphics()->getRenderTarget();
    ISorvantTexture* textures = E::GetTexture();
    const auto scene = textures->getTexture(targets.getSceneTarget().id());
    const auto backBuffer = textures->getTexture(targets.getBackBuffer().id());
    const auto backBufferView = textures->getRenderTargetView(targets.getBackBuffer().id());
    // Whatever is missing, the answer is false and the caller draws the normal copy.
    if (context == nullptr || !scene || !backBuffer || !backBufferView)
    {
        return false;
    }
    // Judged from both texture descriptions and the colour the context reports for the scene. No
    // colour means that a clear cannot stand in for the copy.
    const auto color = ClearInPlaceOfCopy(scene->desc(), backBuffer->desc(), context->clearedColor(*scene));
    if (!color)
    {
        return false;
    }
    context->clearRenderTargetView(*backBufferView, *color);
    return true;
}

void CFullScreenTriangle::copyToPostEffectSource()
{
    E::GetGraphics()->getRenderTarget().setPostEffectSourceTarget();
    setCommonStates();
    setPixelSamplers(false);
    E::GetShader()->setBuiltinVS(FullScreenVertexShader);
    setPixelShaderBySampleCount(FirstCopyPixelShader);
    draw();
}

void CFullScreenTriangle::applyPostEffect()
{
    E::GetGraphics()->getRenderTarget().setPostEffectTarget();
    setCommonStates();
    setPixelSamplers(false);
    E::GetShader()->setBuiltinVS(FullScreenVertexShader);
    // Runs after the common states and samplers, so whatever it binds is still in force at the
    // draw. No pixel shader is chosen here.
    E::GetPostEffect()->apply();
    draw();
}

void CFullScreenTriangle::resolve()
{
    E::GetGraphics()->getRenderTarget().setResolveTarget();
    setCommonStates();
    setPixelSamplers(false);
    E::GetShader()->setBuiltinVS(FullScreenVertexShader);
    // With 4 samples this picks shader 8 + 2 = 10.
    setPixelShaderBySampleCount(FirstResolvePixelShader);
    draw();
}

// Sets neither shader, so the caller has to bind both before this call.
void CFullScreenTriangle::drawDeferredLighting()
{
    D3D11RenderTarget& targets = E::GetGraphics()->getRenderTarget();
    targets.setLightingTarget();
    // The lighting covers only the scaled part of the target, so the viewport is narrowed for this
    // draw and put back below.
    targets.setRenderScaleViewport();
    setCommonStates();
    setPixelSamplers(!RenderScaleIsFull());
    E::GetGraphics()->getSamplerState().setPS(ShadowSamplerSlot, ShadowComparison);
    draw();
    // Without this, later passes would stay confined to the scaled area.
    targets.applyViewport();
}

// Binds the vertex shader but no pixel shader: the caller has to set that one first.
void CFullScreenTriangle::drawDeferredComposite()
{
    E::GetGraphics()->getRenderTarget().setCompositeTarget();
    setCommonStates();
    setPixelSamplers(!RenderScaleIsFull());
    E::GetShader()->setBuiltinVS(FullScreenVertexShader);
    draw();
}

void CFullScreenTriangle::drawPostAA()
{
    ISorvantGraphics* graphics = E::GetGraphics();
    ISorvantShader* shaders = E::GetShader();
    graphics->getRenderTarget().setPostAATarget();
    setCommonStates();
    // Mode 0 runs shader 23 with point sampling. Mode 1 runs shader 24 and any other value shader
    // 26, both with linear sampling and the texel size in a constant buffer.
    const int32 mode = m_postProcessMode();
    // Only slot 0 is set; slot 1 keeps the sampler of an earlier pass.
    graphics->getSamplerState().setPS(0, mode == 0 ? SamplerState::EdgeClampPoint : SamplerState::EdgeClampLinear);
    shaders->setBuiltinVS(FullScreenVertexShader);
    if (mode == 0)
    {
        shaders->setBuiltinPS(GammaPixelShader);
    }
    else
    {
        shaders->setBuiltinPS(mode == 1 ? ScreenInfoPixelShader : AntiAliasingPixelShader);
        const Size size = graphics->getRenderTarget().getTargetSize();
        // The first two numbers are the size of one pixel in texture coordinates: a 1280 x 720
        // target gives 0.00078125 and about 0.00139.
        m_screenInfo = {{1.0f / static_cast<float>(size.x), 1.0f / static_cast<float>(size.y), 0.0f, 0.0f}};
        shaders->setConstantBuffer(PixelStage, ScreenInfoSlot, m_screenInfoBuffer);
        // A buffer that cannot be made or mapped keeps what it held, and
        // the frame draws on with that, as past any other failed GPU call.
        static_cast<void>(m_screenInfoBuffer.update(&m_screenInfo, sizeof(m_screenInfo)));
    }
    draw();
}

void CFullScreenTriangle::copyVideoToBackBuffer(const PresentedVideo& video)
{
    // A missing image or an empty region leaves the back buffer untouched.
    if (!video.image || video.image->isEmpty() || video.region.w <= 0 || video.region.h <= 0)
    {
        return;
    }
    const auto width = static_cast<int32>(video.image->width());
    const auto height = static_cast<int32>(video.image->height());
    // The texture is kept between calls and made anew only when the image size changes.
    const bool resized = m_video.isEmpty() || m_video.width() != width || m_video.height() != height;
    if (resized)
    {
        m_video = DynamicTexture(video.image->width(), video.image->height(), TextureFormat::R8G8B8A8_Unorm);
    }
    // Pixels are uploaded for a new texture or a new serial. Showing the same frame again draws
    // from what the texture already holds.
    if ((resized || video.serial != m_videoSerial) && !m_video.fill(*video.image))
    {
        return;
    }
    m_videoSerial = video.serial;
    E::GetGraphics()->getRenderTarget().setVideoTarget(m_video, video.region);
    setCommonStates();
    // Scaled into the region, so between texels.
    setPixelSamplers(true);
    E::GetShader()->setBuiltinVS(FullScreenVertexShader);
    // The video texture is not multisampled, so the single-sample copy is right whatever the
    // scene's sample count is.
    E::GetShader()->setBuiltinPS(FirstCopyPixelShader);
    draw();
}

// Blending is off so that a pass replaces what its target held, and culling is off so that the
// triangle's winding does not matter.
void CFullScreenTriangle::setCommonStates()
{
    ISorvantGraphics* graphics = E::GetGraphics();
    graphics->getBlendState().set(BlendState::NoBlend);
    graphics->getRasterizerState().set(RasterizerState::FilledNoCull);
    graphics->getDepthStencilState().set(DepthStencilState::Preset(0));
}

void CFullScreenTriangle::setPixelSamplers(bool linear)
{
    D3D11SamplerState& samplers = E::GetGraphics()->getSamplerState();
    const SamplerState state = linear ? SamplerState::EdgeClampLinear : SamplerState::EdgeClampPoint;
    // Both slots get the same filter, so a shader that reads two textures samples them alike.
    samplers.setPS(0, state);
    samplers.setPS(1, state);
}

void CFullScreenTriangle::setPixelShaderBySampleCount(uint32 first)
{
    // The count has to be 1, 2 or 4; with any other the pixel shader bound before stays in place.
    switch (E::GetGraphics()->getMultiSample().count)
    {
    case 1:
        E::GetShader()->setBuiltinPS(first);
        break;
    case 2:
        E::GetShader()->setBuiltinPS(first + 1);
        break;
    case 4:
        E::GetShader()->setBuiltinPS(first + 2);
        break;
    default:
        break;
    }
}

void CFullScreenTriangle::draw()
{
    platform::gpu::DeviceContext* context = m_device ? m_device->getContext() : nullptr;
    if (context == nullptr)
    {
        return;
    }
    // Clears buffers left by earlier draws, as this triangle reads no vertex or index data.
    context->iaSetVertexBuffers(0, {}, {}, {});
    context->iaSetIndexBuffer(nullptr, platform::gpu::Format::Unknown, 0);
    // Goes through the component and not the context, so its record of the bound layout stays
    // true.
    E::GetInputLayout()->set(m_noInputLayout);
    // Three vertices make one triangle under the triangle list topology that CD3D11::init sets.
    context->draw(3, 0);
    // Only real draws get here: a copy replaced by a clear is not counted.
    if (ISorvantProfiler* profiler = E::GetProfiler())
    {
        profiler->addDrawCallsFullScreen(1);
    }
}

} // namespace sorv
