/*
 * Unpacks the engine's compact state keys into the descriptions the device makes state objects
 * from. Each DescribeState overload reads one key, casts its numbers to the device enums and fills
 * fields the key lacks with constants. The functions share no state, so equal keys give equal
 * descriptions, which lets a key stand for its state object in a cache.
 */
#include "engine/graphics/StateDescriptions.hpp"

#include <limits>

namespace sorv {

namespace gpu = platform::gpu;

namespace {

// Describes one stencil face; the casts check nothing, so the numbers must already be Direct3D's.
// The Increment preset 0x17817811 gives comparison 8 (ALWAYS), pass 7 (INCR) and fail 1 (KEEP) on
// both faces.
gpu::DepthStencilOpDesc Face(uint32 func, uint32 passOp, uint32 failOp)
{
    gpu::DepthStencilOpDesc face;
    face.stencilFailOp = static_cast<gpu::StencilOp>(failOp);
    face.stencilDepthFailOp = gpu::StencilOp::Keep;
    face.stencilPassOp = static_cast<gpu::StencilOp>(passOp);
    face.stencilFunc = static_cast<gpu::ComparisonFunc>(func);
    return face;
}

} // namespace

gpu::BlendDesc DescribeState(BlendState state)
{
    gpu::BlendDesc desc;
    desc.alphaToCoverageEnable = state.alphaToCoverage();
    // With independent blending off the device applies target 0 to every render target, so only
    // that entry is filled in.
    desc.independentBlendEnable = false;
    gpu::RenderTargetBlendDesc& target = desc.renderTarget[0];
    target.blendEnable = state.blendEnable();
    target.srcBlend = static_cast<gpu::Blend>(state.srcBlend());
    target.destBlend = static_cast<gpu::Blend>(state.destBlend());
    target.blendOp = static_cast<gpu::BlendOp>(state.blendOp());
    target.srcBlendAlpha = static_cast<gpu::Blend>(state.srcBlendAlpha());
    target.destBlendAlpha = static_cast<gpu::Blend>(state.destBlendAlpha());
    target.blendOpAlpha = static_cast<gpu::BlendOp>(state.blendOpAlpha());
    target.renderTargetWriteMask = gpu::ColorWrite::All;
    return desc;
}

gpu::RasterizerDesc DescribeState(RasterizerState state)
{
    gpu::RasterizerDesc desc;
    desc.fillMode = static_cast<gpu::FillMode>(state.fillMode());
    desc.cullMode = static_cast<gpu::CullMode>(state.cullMode());
    desc.frontCounterClockwise = state.frontCounterClockwise();
    desc.depthBias = state.depthBias;
    desc.depthBiasClamp = 0.0f;
    desc.slopeScaledDepthBias = 0.0f;
    desc.depthClipEnable = true;
    desc.scissorEnable = state.scissorEnable();
    // The two are kept opposite because Direct3D 11 smooths lines through the second flag only
    // while the first is off.
    desc.multisampleEnable = !state.antialiasedLines();
    desc.antialiasedLineEnable = state.antialiasedLines();
    return desc;
}

gpu::DepthStencilDesc DescribeState(DepthStencilState state)
{
    const StencilState stencil = state.stencil;
    gpu::DepthStencilDesc desc;
    desc.depthEnable = state.depthEnable();
    desc.depthWriteMask = static_cast<gpu::DepthWriteMask>(state.depthWriteMask());
    desc.depthFunc = static_cast<gpu::ComparisonFunc>(state.depthFunc());
    desc.stencilEnable = stencil.stencilEnable();
    desc.stencilReadMask = 0xFF;
    desc.stencilWriteMask = 0xFF;
    desc.frontFace = Face(stencil.frontFunc(), stencil.frontPassOp(), stencil.frontFailOp());
    desc.backFace = Face(stencil.backFunc(), stencil.backPassOp(), stencil.backFailOp());
    return desc;
}

gpu::SamplerDesc DescribeState(SamplerState state)
{
    // The filter alone tells a shadow sampler apart; it decides both the comparison and the lowest
    // LOD below.
    const bool shadowComparison = state.filter() == gpu::Filter::ComparisonMinMagLinearMipPoint;
    gpu::SamplerDesc desc;
    desc.filter = state.filter();
    desc.addressU = static_cast<gpu::TextureAddressMode>(state.addressU());
    desc.addressV = static_cast<gpu::TextureAddressMode>(state.addressV());
    desc.addressW = static_cast<gpu::TextureAddressMode>(state.addressW());
    desc.mipLODBias = 0.0f;
    desc.maxAnisotropy = state.maxAnisotropy();
    desc.comparisonFunc = shadowComparison ? gpu::ComparisonFunc::LessEqual : gpu::ComparisonFunc::Never;
    for (uint32 channel = 0; channel < 4; ++channel)
    {
        // Brings a channel from 0-255 to 0-1: 51 becomes 0.2 and 255 becomes 1.
        desc.borderColor[channel] = static_cast<float>(state.borderChannel(channel)) / 255.0f;
    }
    desc.minLOD = shadowComparison ? std::numeric_limits<float>::lowest() : 0.0f;
    desc.maxLOD = std::numeric_limits<float>::max();
    return desc;
}

} // namespace sorv
