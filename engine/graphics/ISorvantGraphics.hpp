#pragma once
// The graphics component: the device, the multisample description, the
// swap chain and the render-target set, the start of the graphics
// components, and the frame operations the system frame calls.
//
// Not built yet: the four pipeline-state managers (their getters join the
// interface with them) and the 2D-only flush, which no part of the system
// calls.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Size.hpp"

namespace sorv
{

class D3D11Device;
class D3D11MultiSample;
class D3D11RenderTarget;
class D3D11SwapChain;

class ISorvantGraphics : public ISorvantComponent
{
public:
    // UI thread, during the engine's start; false fails the start.
    virtual bool init() = 0;
    virtual D3D11Device& getDevice() = 0;
    virtual const D3D11MultiSample& getMultiSample() const = 0;
    virtual D3D11SwapChain& getSwapChain() = 0;
    virtual D3D11RenderTarget& getRenderTarget() = 0;
    // The swap chain's present; false ends the frame loop.
    virtual bool present() = 0;
    // The render-target set's per-frame clear.
    virtual void clear() = 0;
    // When the window's client size changed; the same size does nothing.
    virtual bool resizeBuffers(const Size& size) = 0;
    // Draws everything recorded this frame; always true.
    virtual bool flush() = 0;
};

} // namespace sorv
