/*
 * Binds the blend state of a key when it differs from the current one, taking the object from
 * objectFor.
 */
#include "engine/graphics/D3D11BlendState.hpp"

#include "engine/graphics/StateDescriptions.hpp"

namespace sorv {

void D3D11BlendState::set(BlendState state)
{
    if (state == m_current)
    {
        return;
    }
    const auto object =
        objectFor(state, [&](platform::gpu::Device& device) { return device.createBlendState(DescribeState(state)); });
    platform::gpu::DeviceContext* gpuContext = context();
    if (!object || gpuContext == nullptr)
    {
        return;
    }
    gpuContext->omSetBlendState(object, {0.0f, 0.0f, 0.0f, 0.0f}, 0xFFFFFFFF);
    // Recorded only after the bind, so a key that failed is tried again.
    m_current = state;
}

} // namespace sorv
