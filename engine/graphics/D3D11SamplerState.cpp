/*
 * Binds sampler states to the vertex and pixel stages, skipping a set whose key the slot already
 * holds. Both setters go through set, which finds the object by packed key, has the device make it
 * on a miss, binds it and then records the key.
 */
#include "engine/graphics/D3D11SamplerState.hpp"

#include "engine/graphics/StateDescriptions.hpp"

namespace sorv {

D3D11SamplerState::D3D11SamplerState() : m_cache(StateCacheCap)
{
    m_current.fill(SamplerState{0x10000000, 0});
}

void D3D11SamplerState::setVS(uint32 slot, SamplerState state)
{
    set(Stage::Vertex, slot, state);
}

void D3D11SamplerState::setPS(uint32 slot, SamplerState state)
{
    set(Stage::Pixel, slot, state);
}

void D3D11SamplerState::set(Stage stage, uint32 slot, SamplerState state)
{
    if (slot >= SamplerStateArray::Slots)
    {
        return;
    }
    // One array serves both stages, vertex first: with eight slots, pixel slot 3 is entry 11.
    SamplerState& current = m_current[(stage == Stage::Pixel ? SamplerStateArray::Slots : 0) + slot];
    if (state == current)
    {
        return;
    }
    platform::gpu::Device* device = m_device ? m_device->getDevice() : nullptr;
    platform::gpu::DeviceContext* context = m_device ? m_device->getContext() : nullptr;
    if (device == nullptr || context == nullptr)
    {
        return;
    }
    const auto object =
        m_cache.find(state.packed(), [&] { return device->createSamplerState(DescribeState(state)).object; });
    if (!object)
    {
        return;
    }
    if (stage == Stage::Vertex)
    {
        context->vsSetSamplers(slot, std::array{object});
    }
    else
    {
        context->psSetSamplers(slot, std::array{object});
    }
    // Recorded last, so repeating a set that failed above tries again.
    current = state;
}

} // namespace sorv
