#pragma once
// The graphics component: the device, the multisample description, the
// swap chain, the render-target set and the four pipeline-state managers,
// the start of the graphics components, and the frame operations the
// system frame calls.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Size.hpp"
#include "engine/media/PresentedVideo.hpp"

namespace sorv {

class D3D11BlendState;
class D3D11DepthStencilState;
class D3D11Device;
class D3D11MultiSample;
class D3D11RasterizerState;
class D3D11RenderTarget;
class D3D11SamplerState;
class D3D11SwapChain;

class ISorvantGraphics : public ISorvantComponent
{
public:
    // UI thread, during the engine's start; false fails the start.
    [[nodiscard]] virtual bool init() = 0;
    virtual D3D11Device& getDevice() = 0;
    virtual const D3D11MultiSample& getMultiSample() const = 0;
    virtual D3D11SwapChain& getSwapChain() = 0;
    virtual D3D11RenderTarget& getRenderTarget() = 0;
    // Pipeline state is set through these only.
    virtual D3D11BlendState& getBlendState() = 0;
    virtual D3D11RasterizerState& getRasterizerState() = 0;
    virtual D3D11DepthStencilState& getDepthStencilState() = 0;
    virtual D3D11SamplerState& getSamplerState() = 0;
    // The swap chain's present; false ends the frame loop.
    [[nodiscard]] virtual bool present() = 0;
    // The render-target set's per-frame clear.
    virtual void clear() = 0;
    // When the window's client size changed; the same size does nothing.
    [[nodiscard]] virtual bool resizeBuffers(const Size& size) = 0;
    // Draws everything recorded this frame; always true.
    virtual bool flush() = 0;
    // Draws the 2D renderer's record alone into the composite target and
    // clears the scene target for more; always true. The system frame does
    // not call it.
    virtual bool flush2D() = 0;
    // The video frame into its region of the back buffer, over everything
    // drawn this frame; nothing without an image.
    virtual void drawVideo(const PresentedVideo& video) = 0;
};

} // namespace sorv
