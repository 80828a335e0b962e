#pragma once
// Everything a device context has bound. The context keeps it as the
// setters leave it; a back end turns it into device work at draw time.

#include "platform/gpu/Objects.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace sorv::platform::gpu {

inline constexpr std::uint32_t MaxViewports = 16;

struct VertexBufferBinding
{
    std::shared_ptr<Buffer> buffer;
    std::uint32_t stride = 0;
    std::uint32_t offset = 0;
};

struct IndexBufferBinding
{
    std::shared_ptr<Buffer> buffer;
    Format format = Format::Unknown;
    std::uint32_t offset = 0;
};

struct StageBindings
{
    std::array<std::shared_ptr<Buffer>, MaxConstantBufferSlots> constantBuffers;
    std::array<std::shared_ptr<ShaderResourceView>, MaxShaderResourceSlots> shaderResources;
    std::array<std::shared_ptr<SamplerState>, MaxSamplerSlots> samplers;
};

struct PipelineState
{
    std::shared_ptr<InputLayout> inputLayout;
    std::array<VertexBufferBinding, MaxVertexBuffers> vertexBuffers;
    IndexBufferBinding indexBuffer;
    PrimitiveTopology topology = PrimitiveTopology::Undefined;

    std::shared_ptr<VertexShader> vertexShader;
    StageBindings vertexStage;
    std::shared_ptr<PixelShader> pixelShader;
    StageBindings pixelStage;

    std::shared_ptr<RasterizerState> rasterizer; // null: RasterizerDesc{}
    std::vector<Viewport> viewports;
    std::vector<ScissorRect> scissorRects;

    std::array<std::shared_ptr<RenderTargetView>, MaxRenderTargets> renderTargets;
    std::shared_ptr<DepthStencilView> depthStencil;
    std::shared_ptr<BlendState> blend; // null: BlendDesc{}
    std::array<float, 4> blendFactor{1.0f, 1.0f, 1.0f, 1.0f};
    std::uint32_t sampleMask = 0xFFFFFFFF;
    std::shared_ptr<DepthStencilState> depthStencilState; // null: DepthStencilDesc{}
    std::uint32_t stencilRef = 0;
};

} // namespace sorv::platform::gpu
