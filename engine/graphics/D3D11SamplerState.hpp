#pragma once
// The sampler-state manager, on GL sampler objects through platform/gpu: a
// current key for each of the eight sampler slots of the vertex stage and
// of the pixel stage. Their start value has address mode 0, so the first
// set of every slot binds.

#include "engine/graphics/D3D11Device.hpp"
#include "engine/graphics/SamplerState.hpp"
#include "engine/graphics/SamplerStateArray.hpp"
#include "engine/graphics/StateObjectCache.hpp"

#include <array>

namespace sorv {

class D3D11SamplerState
{
public:
    D3D11SamplerState();

    // Once, by the graphics component, after the device exists.
    void init(D3D11Device& device) { m_device = &device; }

    // Slots 0-7; others are ignored. A state the device refuses leaves the
    // slot's bound one and its current key.
    void setVS(uint32 slot, SamplerState state);
    void setPS(uint32 slot, SamplerState state);

private:
    enum class Stage
    {
        Vertex,
        Pixel,
    };

    void set(Stage stage, uint32 slot, SamplerState state);

    D3D11Device* m_device = nullptr;
    StateObjectCache<platform::gpu::SamplerState> m_cache;
    std::array<SamplerState, 2 * SamplerStateArray::Slots> m_current;
};

} // namespace sorv
