/*
 * Binds rasterizer states by key, skipping the one already current, and sets the scissor rectangle
 * separately.
 */
#include "engine/graphics/D3D11RasterizerState.hpp"

#include "engine/graphics/StateDescriptions.hpp"

namespace sorv {

void D3D11RasterizerState::set(RasterizerState state)
{
    if (state == m_current)
    {
        return;
    }
    const auto object = objectFor(state, [&](platform::gpu::Device& device)
                                  { return device.createRasterizerState(DescribeState(state)); });
    platform::gpu::DeviceContext* gpuContext = context();
    if (!object || gpuContext == nullptr)
    {
        return;
    }
    gpuContext->rsSetState(object);
    // Set last, so a state that could not be made or bound is tried again at the next call.
    m_current = state;
}

void D3D11RasterizerState::setScissorRect(const Rect& rect)
{
    if (platform::gpu::DeviceContext* gpuContext = context())
    {
        // The device takes edges, not a size: x 10, y 20, w 100, h 50 becomes 10, 20, 110, 70.
        const platform::gpu::ScissorRect scissor{rect.x, rect.y, rect.x + rect.w, rect.y + rect.h};
        gpuContext->rsSetScissorRects(std::span(&scissor, 1));
    }
}

} // namespace sorv
