#pragma once
// The graphics component on the graphics layer: in the program OpenGL 4.5
// core through libepoxy (platform/gpu/gl) on the engine's SDL2 window,
// another back end and window in tests. It draws with the back end and into
// the window it is given.

#include "engine/graphics/D3D11BlendState.hpp"
#include "engine/graphics/D3D11DepthStencilState.hpp"
#include "engine/graphics/D3D11Device.hpp"
#include "engine/graphics/D3D11MultiSample.hpp"
#include "engine/graphics/D3D11RasterizerState.hpp"
#include "engine/graphics/D3D11RenderTarget.hpp"
#include "engine/graphics/D3D11SamplerState.hpp"
#include "engine/graphics/D3D11SwapChain.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "platform/gpu/Backend.hpp"
#include "platform/gpu/NativeWindow.hpp"

#include <functional>
#include <memory>

namespace sorv {

// What the component draws with and where it presents.
struct GraphicsPlatform
{
    std::shared_ptr<platform::gpu::Backend> backend;
    platform::gpu::NativeWindow window;
    // How a failed hardware device reaches the software one; by default
    // neither a new start nor a way to make one.
    SoftwareDeviceRestart softwareRestart = {};
};

using GraphicsPlatformMaker = std::function<GraphicsPlatform()>;
// The starts of the components that draw with this device but lie above
// the graphics (mesh, primitive, the three 3D renderers, model), handed in
// by the hub that makes them; each answers whether its component started.
// One not handed in is not started.
struct Render3DStarts
{
    std::function<bool()> mesh;
    std::function<bool()> primitive;
    std::function<bool()> deferred;
    std::function<bool()> forward;
    std::function<bool()> shadow;
    std::function<bool()> model;
};

// One 3D renderer as the frame drives it.
struct Render3DPass
{
    std::function<bool()> isEmpty;
    std::function<void()> reset;
    std::function<void()> flush;
};

// The 3D renderers (above the graphics) as the frame and the resize drive
// them, handed in by the hub. Without them the frame draws no 3D.
struct Render3DFrame
{
    Render3DPass shadow;
    Render3DPass deferred;
    // The deferred lighting pass, told whether the shadow renderer drew,
    // and the composition after it.
    std::function<void(bool shadowDrawn)> light;
    std::function<void()> compose;
    Render3DPass forward;
    // Tells the deferred and the forward renderer the new target size.
    std::function<void(const Size&)> resize;
};

class CD3D11 : public ISorvantGraphics
{
public:
    // The platform is made at init, after the window's start. Without the
    // capture keys only requested screenshots and recordings are taken.
    explicit CD3D11(GraphicsPlatformMaker makePlatform, CaptureKeysDown captureKeysDown = {},
                    Render3DStarts render3DStarts = {}, Render3DFrame render3DFrame = {});
    ~CD3D11() override;

    [[nodiscard]] bool init() override;
    D3D11Device& getDevice() override { return m_device; }
    const D3D11MultiSample& getMultiSample() const override { return m_multiSample; }
    D3D11SwapChain& getSwapChain() override { return m_swapChain; }
    D3D11RenderTarget& getRenderTarget() override { return m_renderTarget; }
    D3D11BlendState& getBlendState() override { return m_blendState; }
    D3D11RasterizerState& getRasterizerState() override { return m_rasterizerState; }
    D3D11DepthStencilState& getDepthStencilState() override { return m_depthStencilState; }
    D3D11SamplerState& getSamplerState() override { return m_samplerState; }
    [[nodiscard]] bool present() override;
    void clear() override;
    [[nodiscard]] bool resizeBuffers(const Size& size) override;
    bool flush() override;
    bool flush2D() override;
    void drawVideo(const PresentedVideo& video) override;

private:
    // Shadow, deferred and forward; whether the deferred or the forward
    // renderer drew.
    bool flush3D();

    GraphicsPlatformMaker m_makePlatform;
    CaptureKeysDown m_captureKeysDown;
    Render3DStarts m_render3DStarts;
    Render3DFrame m_render3DFrame;
    GraphicsPlatform m_platform;
    D3D11Device m_device;
    D3D11MultiSample m_multiSample;
    D3D11SwapChain m_swapChain;
    D3D11RenderTarget m_renderTarget;
    // Destroyed in the reverse order: the sampler manager first.
    D3D11BlendState m_blendState;
    D3D11RasterizerState m_rasterizerState;
    D3D11DepthStencilState m_depthStencilState;
    D3D11SamplerState m_samplerState;
};

} // namespace sorv
