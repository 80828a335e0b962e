#pragma once
// The immediate context: binds pipeline state, draws, clears, maps and
// copies. The setters only record state (as the pipeline's separate stages
// keep it); the back end applies it when work is issued. One thread at a
// time uses a context: the one its device is current on.

#include "platform/gpu/PipelineState.hpp"
#include "platform/gpu/Result.hpp"

#include <array>
#include <optional>
#include <span>

namespace sorv::platform::gpu {

// The setter groups, each one call of the interface below.
enum class StateGroup
{
    InputLayout,
    VertexBuffers,
    IndexBuffer,
    Topology,
    VertexShader,
    VertexConstantBuffers,
    VertexShaderResources,
    VertexSamplers,
    PixelShader,
    PixelConstantBuffers,
    PixelShaderResources,
    PixelSamplers,
    RasterizerState,
    Viewports,
    ScissorRects,
    RenderTargets,
    BlendState,
    DepthStencilState,
};

class DeviceContext
{
public:
    DeviceContext() = default;
    virtual ~DeviceContext() = default;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // Input assembler.
    void iaSetInputLayout(std::shared_ptr<InputLayout> layout);
    // Slots from startSlot; strides and offsets have one entry per buffer.
    void iaSetVertexBuffers(std::uint32_t startSlot, std::span<const std::shared_ptr<Buffer>> buffers,
                            std::span<const std::uint32_t> strides, std::span<const std::uint32_t> offsets);
    void iaSetIndexBuffer(std::shared_ptr<Buffer> buffer, Format format, std::uint32_t offset);
    void iaSetPrimitiveTopology(PrimitiveTopology topology);

    // Vertex and pixel stages; a null shader empties the stage.
    void vsSetShader(std::shared_ptr<VertexShader> shader);
    void vsSetConstantBuffers(std::uint32_t startSlot, std::span<const std::shared_ptr<Buffer>> buffers);
    void vsSetShaderResources(std::uint32_t startSlot, std::span<const std::shared_ptr<ShaderResourceView>> views);
    void vsSetSamplers(std::uint32_t startSlot, std::span<const std::shared_ptr<SamplerState>> samplers);
    void psSetShader(std::shared_ptr<PixelShader> shader);
    void psSetConstantBuffers(std::uint32_t startSlot, std::span<const std::shared_ptr<Buffer>> buffers);
    void psSetShaderResources(std::uint32_t startSlot, std::span<const std::shared_ptr<ShaderResourceView>> views);
    void psSetSamplers(std::uint32_t startSlot, std::span<const std::shared_ptr<SamplerState>> samplers);

    // Rasterizer.
    void rsSetState(std::shared_ptr<RasterizerState> state);
    void rsSetViewports(std::span<const Viewport> viewports);
    void rsSetScissorRects(std::span<const ScissorRect> rects);

    // Output merger. Render-target slots not given are emptied.
    void omSetRenderTargets(std::span<const std::shared_ptr<RenderTargetView>> views,
                            std::shared_ptr<DepthStencilView> depthStencil);
    void omSetBlendState(std::shared_ptr<BlendState> state, const std::array<float, 4>& blendFactor,
                         std::uint32_t sampleMask);
    void omSetDepthStencilState(std::shared_ptr<DepthStencilState> state, std::uint32_t stencilRef);

    const PipelineState& state() const { return m_state; }

    // Work. Draws use the bound state; a draw with no vertex shader or no
    // target draws nothing.
    virtual void draw(std::uint32_t vertexCount, std::uint32_t startVertex) = 0;
    virtual void drawIndexed(std::uint32_t indexCount, std::uint32_t startIndex, std::int32_t baseVertex) = 0;
    virtual void drawInstanced(std::uint32_t vertexCountPerInstance, std::uint32_t instanceCount,
                               std::uint32_t startVertex, std::uint32_t startInstance) = 0;
    virtual void drawIndexedInstanced(std::uint32_t indexCountPerInstance, std::uint32_t instanceCount,
                                      std::uint32_t startIndex, std::int32_t baseVertex,
                                      std::uint32_t startInstance) = 0;

    // Clears touch the whole view, whatever scissor and write masks are set.
    // A colour given to an sRGB view is linear and stored encoded.
    virtual void clearRenderTargetView(RenderTargetView& view, const std::array<float, 4>& color) = 0;
    virtual void clearDepthStencilView(DepthStencilView& view, std::uint32_t clearFlags, float depth,
                                       std::uint8_t stencil) = 0;

    // Dynamic buffers map for writing, staging resources for what their CPU
    // access allows. Rows of a mapped texture are rowPitch bytes apart.
    [[nodiscard]] virtual Result map(Resource& resource, std::uint32_t subresource, MapType type,
                                     std::uint32_t mapFlags, MappedSubresource* mapped) = 0;
    virtual void unmap(Resource& resource, std::uint32_t subresource) = 0;
    // Writes into a default-usage resource; box null means the whole subresource.
    virtual void updateSubresource(Resource& resource, std::uint32_t subresource, const Box* box, const void* data,
                                   std::uint32_t rowPitch, std::uint32_t depthPitch) = 0;
    // Raw copies: no format conversion, sRGB included.
    virtual void copyResource(Resource& destination, Resource& source) = 0;
    virtual void copySubresourceRegion(Resource& destination, std::uint32_t destinationSubresource, std::uint32_t x,
                                       std::uint32_t y, std::uint32_t z, Resource& source,
                                       std::uint32_t sourceSubresource, const Box* sourceBox) = 0;
    virtual void flush() = 0;

    // The colour every texel of the texture holds while nothing but whole
    // clears has written it since its last clear, so that a pass copying it
    // can clear in its place; empty when something else wrote it, or when
    // the back end does not follow what its textures hold.
    virtual std::optional<std::array<float, 4>> clearedColor(const Texture2D& texture) const;

protected:
    // Called after every setter with the group it changed.
    virtual void stateChanged(StateGroup group) = 0;

private:
    PipelineState m_state;
};

} // namespace sorv::platform::gpu
