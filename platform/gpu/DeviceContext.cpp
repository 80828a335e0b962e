/*
 * Records pipeline bindings in m_state and reports each change by group through stateChanged.
 * Every setter writes the state first and notifies afterwards, so whatever stateChanged reads from
 * m_state is already new. Setters do not compare old and new values: setting the same object again
 * notifies again. Bound objects are held by shared_ptr, so they live at least until their slot is
 * overwritten.
 */
#include "platform/gpu/DeviceContext.hpp"

#include <algorithm>

namespace sorv::platform::gpu {
namespace {

// Copies items into slots from startSlot, dropping what falls past the end.
template <class T, std::size_t N>
void Assign(std::array<std::shared_ptr<T>, N>& slots, std::uint32_t startSlot,
            std::span<const std::shared_ptr<T>> items)
{
    // With N = 8, startSlot 6 and four items, only slots 6 and 7 are written. Slots outside the
    // range keep their binding, and a null item clears its slot.
    for (std::size_t i = 0; i < items.size() && startSlot + i < N; ++i)
    {
        slots[startSlot + i] = items[i];
    }
}

} // namespace

void DeviceContext::iaSetInputLayout(std::shared_ptr<InputLayout> layout)
{
    // The pointer is taken by value and moved in, so the context shares ownership; null unbinds
    // the layout.
    m_state.inputLayout = std::move(layout);
    stateChanged(StateGroup::InputLayout);
}

void DeviceContext::iaSetVertexBuffers(std::uint32_t startSlot, std::span<const std::shared_ptr<Buffer>> buffers,
                                       std::span<const std::uint32_t> strides, std::span<const std::uint32_t> offsets)
{
    // Bounded like Assign, but each slot takes its buffer, stride and offset together. Strides or
    // offsets shorter than buffers are read as 0 for the missing entries.
    for (std::size_t i = 0; i < buffers.size() && startSlot + i < MaxVertexBuffers; ++i)
    {
        VertexBufferBinding& binding = m_state.vertexBuffers[startSlot + i];
        binding.buffer = buffers[i];
        binding.stride = i < strides.size() ? strides[i] : 0;
        binding.offset = i < offsets.size() ? offsets[i] : 0;
    }
    stateChanged(StateGroup::VertexBuffers);
}

void DeviceContext::iaSetIndexBuffer(std::shared_ptr<Buffer> buffer, Format format, std::uint32_t offset)
{
    // Buffer, format and offset are replaced as one, so nothing of the former binding remains.
    m_state.indexBuffer = {std::move(buffer), format, offset};
    stateChanged(StateGroup::IndexBuffer);
}

void DeviceContext::iaSetPrimitiveTopology(PrimitiveTopology topology)
{
    m_state.topology = topology;
    stateChanged(StateGroup::Topology);
}

void DeviceContext::vsSetShader(std::shared_ptr<VertexShader> shader)
{
    m_state.vertexShader = std::move(shader);
    stateChanged(StateGroup::VertexShader);
}

void DeviceContext::vsSetConstantBuffers(std::uint32_t startSlot, std::span<const std::shared_ptr<Buffer>> buffers)
{
    // The vertex and pixel stages have separate slot arrays and separate state groups; binding a
    // buffer here leaves the pixel stage as it was.
    Assign(m_state.vertexStage.constantBuffers, startSlot, buffers);
    stateChanged(StateGroup::VertexConstantBuffers);
}

void DeviceContext::vsSetShaderResources(std::uint32_t startSlot,
                                         std::span<const std::shared_ptr<ShaderResourceView>> views)
{
    Assign(m_state.vertexStage.shaderResources, startSlot, views);
    stateChanged(StateGroup::VertexShaderResources);
}

void DeviceContext::vsSetSamplers(std::uint32_t startSlot, std::span<const std::shared_ptr<SamplerState>> samplers)
{
    Assign(m_state.vertexStage.samplers, startSlot, samplers);
    stateChanged(StateGroup::VertexSamplers);
}

void DeviceContext::psSetShader(std::shared_ptr<PixelShader> shader)
{
    m_state.pixelShader = std::move(shader);
    stateChanged(StateGroup::PixelShader);
}

void DeviceContext::psSetConstantBuffers(std::uint32_t startSlot, std::span<const std::shared_ptr<Buffer>> buffers)
{
    Assign(m_state.pixelStage.constantBuffers, startSlot, buffers);
    stateChanged(StateGroup::PixelConstantBuffers);
}

void DeviceContext::psSetShaderResources(std::uint32_t startSlot,
                                         std::span<const std::shared_ptr<ShaderResourceView>> views)
{
    Assign(m_state.pixelStage.shaderResources, startSlot, views);
    stateChanged(StateGroup::PixelShaderResources);
}

void DeviceContext::psSetSamplers(std::uint32_t startSlot, std::span<const std::shared_ptr<SamplerState>> samplers)
{
    Assign(m_state.pixelStage.samplers, startSlot, samplers);
    stateChanged(StateGroup::PixelSamplers);
}

void DeviceContext::rsSetState(std::shared_ptr<RasterizerState> state)
{
    m_state.rasterizer = std::move(state);
    stateChanged(StateGroup::RasterizerState);
}

void DeviceContext::rsSetViewports(std::span<const Viewport> viewports)
{
    // The whole list is replaced, not patched by slot: an empty span leaves no viewports. The
    // count is clamped before it is added to begin(), so the end iterator stays inside the span.
    m_state.viewports.assign(viewports.begin(),
                             viewports.begin() + std::min<std::size_t>(viewports.size(), MaxViewports));
    stateChanged(StateGroup::Viewports);
}

void DeviceContext::rsSetScissorRects(std::span<const ScissorRect> rects)
{
    // Scissor rectangles share the viewport limit, and the excess is dropped in the same way.
    m_state.scissorRects.assign(rects.begin(), rects.begin() + std::min<std::size_t>(rects.size(), MaxViewports));
    stateChanged(StateGroup::ScissorRects);
}

void DeviceContext::omSetRenderTargets(std::span<const std::shared_ptr<RenderTargetView>> views,
                                       std::shared_ptr<DepthStencilView> depthStencil)
{
    // Unlike the slot setters this one rewrites every target: passing two views binds slots 0 and
    // 1 and clears the rest. The depth view is replaced too, so a null one unbinds it.
    for (std::size_t i = 0; i < MaxRenderTargets; ++i)
    {
        m_state.renderTargets[i] = i < views.size() ? views[i] : nullptr;
    }
    m_state.depthStencil = std::move(depthStencil);
    stateChanged(StateGroup::RenderTargets);
}

void DeviceContext::omSetBlendState(std::shared_ptr<BlendState> state, const std::array<float, 4>& blendFactor,
                                    std::uint32_t sampleMask)
{
    // Blend factor and sample mask belong to the same group as the state object, so one
    // notification covers all three.
    m_state.blend = std::move(state);
    m_state.blendFactor = blendFactor;
    m_state.sampleMask = sampleMask;
    stateChanged(StateGroup::BlendState);
}

void DeviceContext::omSetDepthStencilState(std::shared_ptr<DepthStencilState> state, std::uint32_t stencilRef)
{
    m_state.depthStencilState = std::move(state);
    // The reference value is stored beside the state object, so changing it means passing the
    // state again.
    m_state.stencilRef = stencilRef;
    stateChanged(StateGroup::DepthStencilState);
}

// Ignores the texture and reports no known colour, so a caller has to cope with an empty answer.
std::optional<std::array<float, 4>> DeviceContext::clearedColor(const Texture2D&) const
{
    return std::nullopt;
}

} // namespace sorv::platform::gpu
