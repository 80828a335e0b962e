#pragma once
// The rasterizer-state manager, and the scissor rectangle, on OpenGL 4.5
// through platform/gpu, whose state cache sets GL's raster state and scissor
// only where they change.

#include "engine/core/Rect.hpp"
#include "engine/graphics/D3D11StateManager.hpp"
#include "engine/graphics/RasterizerState.hpp"

namespace sorv {

class D3D11RasterizerState : public D3D11StateManager<RasterizerState, platform::gpu::RasterizerState>
{
public:
    // The start value has fill mode 0.
    D3D11RasterizerState() : D3D11StateManager(RasterizerState{12, 0}, StateCacheCap) {}

    // A state the device refuses leaves the bound one and the current key.
    void set(RasterizerState state);
    // Binds one rectangle every time (x, y to x + w, y + h).
    void setScissorRect(const Rect& rect);
};

} // namespace sorv
