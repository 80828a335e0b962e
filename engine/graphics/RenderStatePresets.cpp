/*
 * Holds two ready-made 2D render states in compile-time tables and returns copies by index. Each
 * full state takes its depth-stencil part from the same table that the depth-stencil lookup reads,
 * so both agree for an index.
 */
#include "engine/graphics/DepthStencilState.hpp"
#include "engine/graphics/RenderState2D.hpp"

#include <algorithm>
#include <array>

namespace sorv
{

namespace
{

constexpr uint32 LastPreset = 1;

constexpr std::array<DepthStencilState, 2> DepthStencilPresets{{
    {DepthStencilState::NoDepth, StencilState(StencilPreset::Off)},
    {DepthStencilState::DepthTestAndWrite, StencilState(StencilPreset::Off)},
}};

constexpr RenderState2D MakeDefault(uint32 index)
{
    RenderState2D state;
    state.blend = BlendState::AlphaBlend;
    state.rasterizer = index == 0 ? RasterizerState::FilledNoCull : RasterizerState::FilledBackCull;
    state.depthStencil = DepthStencilPresets[index];
    if (index == 1)
    {
        // Only the first four slots change; later ones keep what a new RenderState2D holds.
        for (uint32 slot = 0; slot < 4; ++slot)
        {
            state.pixelSamplers[slot] = SamplerState::RepeatAniso;
        }
    }
    return state;
}

// Built at compile time: no first-use race between threads.
constexpr std::array<RenderState2D, 2> RenderStatePresets{MakeDefault(0), MakeDefault(1)};

} // namespace

DepthStencilState DepthStencilState::Preset(uint32 index)
{
    // An index past the table gives the last preset: 7 is clamped to 1.
    return DepthStencilPresets[std::min(index, LastPreset)];
}

RenderState2D RenderState2D::Default(uint32 index)
{
    return RenderStatePresets[std::min(index, LastPreset)];
}

} // namespace sorv
