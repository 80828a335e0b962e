/*
 * Binds depth-stencil states by key, each time together with the stencil reference, since the
 * context takes both in one call.
 */
#include "engine/graphics/D3D11DepthStencilState.hpp"

#include "engine/graphics/StateDescriptions.hpp"

namespace sorv {

void D3D11DepthStencilState::set(DepthStencilState state)
{
    if (state == m_current)
    {
        return;
    }
    const auto object = objectFor(state, [&](platform::gpu::Device& device)
                                  { return device.createDepthStencilState(DescribeState(state)); });
    platform::gpu::DeviceContext* gpuContext = context();
    if (!object || gpuContext == nullptr)
    {
        return;
    }
    gpuContext->omSetDepthStencilState(object, m_stencilReference);
    m_current = state;
}

void D3D11DepthStencilState::setStencilReference(uint8 reference)
{
    if (reference == m_stencilReference)
    {
        return;
    }
    // Stored before the lookup, so that a later set binds with it even when nothing can be bound
    // now.
    m_stencilReference = reference;
    // Only an object already in the cache is bound again; the current key stays the same.
    const auto object = m_cache.cached(m_current.packed());
    platform::gpu::DeviceContext* gpuContext = context();
    if (object && gpuContext != nullptr)
    {
        gpuContext->omSetDepthStencilState(object, m_stencilReference);
    }
}

} // namespace sorv
