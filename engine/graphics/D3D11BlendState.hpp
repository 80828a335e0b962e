#pragma once
// The blend-state manager, on OpenGL 4.5 through platform/gpu, whose state
// cache sets GL's blend state only where it changes. It binds the state of a
// key with a blend factor of (0, 0, 0, 0) and every sample, unless the key
// is the current one.

#include "engine/graphics/BlendState.hpp"
#include "engine/graphics/D3D11StateManager.hpp"

namespace sorv {

class D3D11BlendState : public D3D11StateManager<BlendState, platform::gpu::BlendState>
{
public:
    // Blend caches are not capped: programs use only a few keys.
    D3D11BlendState() : D3D11StateManager(BlendState{0x22082600}, 0) {}

    // A state the device refuses leaves the bound one and the current key.
    void set(BlendState state);
};

} // namespace sorv
