#pragma once
// The depth-stencil-state manager and the stencil reference it binds with,
// on OpenGL 4.5 through platform/gpu, whose state cache sets GL's depth and
// stencil state only where it changes.

#include "engine/graphics/D3D11StateManager.hpp"
#include "engine/graphics/DepthStencilState.hpp"

namespace sorv {

class D3D11DepthStencilState : public D3D11StateManager<DepthStencilState, platform::gpu::DepthStencilState>
{
public:
    // The start value has depth comparison 0.
    D3D11DepthStencilState() : D3D11StateManager(DepthStencilState{0, StencilState(0x11811000)}, StateCacheCap) {}

    // A state the device refuses leaves the bound one and the current key.
    void set(DepthStencilState state);
    // A new reference binds the current state again with it; nothing new is made.
    void setStencilReference(uint8 reference);

private:
    uint8 m_stencilReference = 0;
};

} // namespace sorv
