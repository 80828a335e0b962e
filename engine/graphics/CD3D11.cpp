/*
 * Brings up the device, the swap chain, the targets, the state managers and the drawing components
 * in order, then drives the frame. flush draws the 3D passes and then the 2D ones, and ends with
 * the copy or the post effect; flush2D draws 2D alone and resolves it. Other components are
 * reached through SorvantEngine, so they have to exist before init runs. The 3D renderers come in
 * as callbacks, and one that was not handed in is skipped.
 */
#include "engine/graphics/CD3D11.hpp"

#include "engine/core/ISorvantConfig.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/ISorvantFullScreenTriangle.hpp"
#include "engine/graphics/ISorvantInputLayout.hpp"
#include "engine/graphics/ISorvantPostEffect.hpp"
#include "engine/graphics/ISorvantShader.hpp"
#include "engine/graphics/ISorvantTexture.hpp"
#include "engine/graphics/renderer2d/ISorvantRenderer2D.hpp"

namespace sorv {

namespace gpu = platform::gpu;

namespace {

using E = SorvantEngine;

constexpr Size InitialSwapChainSize{640, 480};

// False, with the component's line, when a start handed in fails.
bool Start(const std::function<bool()>& start, const char16_t* failure)
{
    // An empty function counts as started, so the component also comes up without 3D renderers.
    if (start && !start())
    {
        Logger::Write(LogLevel::Fail, failure);
        return false;
    }
    return true;
}

// A renderer that drew nothing is only reset: no device call.
bool Run(const Render3DPass& pass)
{
    // A pass without isEmpty or flush is treated like an empty one: reset if it can be, and
    // reported as not drawn.
    if (!pass.isEmpty || !pass.flush || pass.isEmpty())
    {
        if (pass.reset)
        {
            pass.reset();
        }
        return false;
    }
    pass.flush();
    return true;
}

} // namespace

CD3D11::CD3D11(GraphicsPlatformMaker makePlatform, CaptureKeysDown captureKeysDown, Render3DStarts render3DStarts,
               Render3DFrame render3DFrame)
    : m_makePlatform(std::move(makePlatform)), m_captureKeysDown(std::move(captureKeysDown)),
      m_render3DStarts(std::move(render3DStarts)), m_render3DFrame(std::move(render3DFrame))
{
}

CD3D11::~CD3D11() = default;

bool CD3D11::init()
{
    // Kept in a member declared before m_device, so the shared back end outlives the device at
    // destruction.
    m_platform = m_makePlatform();
    if (!m_platform.backend ||
        !m_device.create(*m_platform.backend, E::GetConfig()->getINI(), m_platform.softwareRestart))
    {
        return false;
    }
    m_multiSample.init(*m_device.getDevice(), m_device.isMultisampleAllowed());
    if (!m_swapChain.create(m_platform.window, InitialSwapChainSize, true))
    {
        return false;
    }
    // The render targets are looked up by id in the texture component, so it starts before them.
    if (!E::GetTexture()->init())
    {
        return false;
    }
    if (!m_renderTarget.init(m_swapChain.getBufferSize()))
    {
        return false;
    }
    m_blendState.init(m_device);
    m_rasterizerState.init(m_device);
    m_depthStencilState.init(m_device);
    m_samplerState.init(m_device);
    if (!E::GetShader()->init())
    {
        Logger::Write(LogLevel::Fail, u"Shader マネージャーの初期化に失敗しました。");
        return false;
    }
    if (!E::GetInputLayout()->init())
    {
        Logger::Write(LogLevel::Fail, u"InputLayout マネージャーの初期化に失敗しました。");
        return false;
    }
    if (!E::GetRenderer2D()->init())
    {
        Logger::Write(LogLevel::Fail, u"2D Renderer の初期化に失敗しました。");
        return false;
    }
    // The full-screen passes need the shaders and input layouts; a failure
    // does not stop the start.
    static_cast<void>(E::GetFullScreenTriangle()->init());
    // The chain stops at the first failed start: later components are not started, and one line is
    // logged here.
    if (!Start(m_render3DStarts.mesh, u"Mesh マネージャーの初期化に失敗しました。") ||
        !Start(m_render3DStarts.primitive, u"Primitive マネージャーの初期化に失敗しました。") ||
        !Start(m_render3DStarts.deferred, u"DeferredRenderer マネージャーの初期化に失敗しました。") ||
        !Start(m_render3DStarts.forward, u"ForwardRenderer マネージャーの初期化に失敗しました。") ||
        !Start(m_render3DStarts.shadow, u"ShadowRenderer マネージャーの初期化に失敗しました。") ||
        !Start(m_render3DStarts.model, u"Model マネージャーの初期化に失敗しました。"))
    {
        return false;
    }
    // The full-screen draw sets no topology of its own and relies on this one for its three
    // vertices.
    m_device.getContext()->iaSetPrimitiveTopology(gpu::PrimitiveTopology::TriangleList);
    // Start-up ends on this (the UI) thread; the application thread takes
    // the device on its first call.
    m_device.releaseFromThisThread();
    return true;
}

// Shadows run before the deferred lighting, which is told whether there are any. The forward pass
// comes last, after the composition.
bool CD3D11::flush3D()
{
    const Render3DFrame& frame = m_render3DFrame;
    const bool shadowDrawn = Run(frame.shadow);
    const bool deferredDrawn = Run(frame.deferred);
    // Lighting and composition work on what the deferred pass drew, so they are left out when it
    // was empty.
    if (deferredDrawn && frame.light && frame.compose)
    {
        frame.light(shadowDrawn);
        frame.compose();
    }
    const bool forwardDrawn = Run(frame.forward);
    // A frame with shadows alone gives false, since no pass has drawn a 3D image to bring into the
    // scene.
    return deferredDrawn || forwardDrawn;
}

bool CD3D11::flush()
{
    // The pass after 3D brings the 3D image into the scene target.
    if (flush3D())
    {
        E::GetFullScreenTriangle()->drawPostAA();
    }
    ISorvantRenderer2D* renderer2D = E::GetRenderer2D();
    if (renderer2D->isEmpty())
    {
        renderer2D->reset();
    }
    else
    {
        renderer2D->flush();
    }
    ISorvantFullScreenTriangle* fullScreen = E::GetFullScreenTriangle();
    // Of these two paths, only the plain copy can be replaced by a clear of the back buffer.
    if (E::GetPostEffect()->isActive())
    {
        fullScreen->copyToPostEffectSource();
        fullScreen->applyPostEffect();
    }
    else
    {
        fullScreen->copyToBackBuffer();
    }
    return true;
}

bool CD3D11::flush2D()
{
    ISorvantRenderer2D* renderer2D = E::GetRenderer2D();
    // With nothing to draw, neither the resolve nor the clear runs, so the scene target stays as
    // it is.
    if (renderer2D->isEmpty())
    {
        renderer2D->reset();
        return true;
    }
    renderer2D->flush();
    E::GetFullScreenTriangle()->resolve();
    // The clear has to follow the resolve: the other way round the 2D image would be gone before
    // it was resolved.
    m_renderTarget.clearScene();
    return true;
}

bool CD3D11::present()
{
    // Called for its effect, not its result: init gave the device up, and the first call takes it
    // for the calling thread.
    m_device.getDevice();
    return m_swapChain.present(m_captureKeysDown ? m_captureKeysDown() : CaptureKeys{});
}

void CD3D11::drawVideo(const PresentedVideo& video)
{
    if (video.image && !video.image->isEmpty())
    {
        E::GetFullScreenTriangle()->copyVideoToBackBuffer(video);
    }
}

void CD3D11::clear()
{
    m_renderTarget.clear();
}

bool CD3D11::resizeBuffers(const Size& size)
{
    // An unchanged size keeps the targets and counts as success.
    if (size == m_renderTarget.getTargetSize())
    {
        return true;
    }
    // The old targets are let go before the swap chain changes size, and made again at the new
    // size afterwards.
    m_renderTarget.releaseTargets();
    if (!m_swapChain.resizeTarget(size))
    {
        return false;
    }
    if (!m_renderTarget.resize(size))
    {
        return false;
    }
    // The 3D renderers hear of the size last, once the targets they draw with have it.
    if (m_render3DFrame.resize)
    {
        m_render3DFrame.resize(size);
    }
    return true;
}

} // namespace sorv
