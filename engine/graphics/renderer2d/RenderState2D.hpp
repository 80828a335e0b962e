#pragma once
// RenderState2D: everything a program can change in the 2D renderer, as one
// record: what Renderer2D's snapshot helpers read out and put back.

#include "engine/core/Mat3x2.hpp"
#include "engine/core/Rect.hpp"
#include "engine/graphics/BlendState.hpp"
#include "engine/graphics/DepthStencilState.hpp"
#include "engine/graphics/RasterizerState.hpp"
#include "engine/graphics/SamplerStateArray.hpp"

namespace sorv {

struct RenderState2D
{
    Mat3x2 transform;
    BlendState blend;
    RasterizerState rasterizer;
    DepthStencilState depthStencil;
    Rect scissorRect;
    SamplerStateArray vertexSamplers;
    SamplerStateArray pixelSamplers;
    // The 2D renderer's depth, 0-65535.
    uint16 depth = 0;
    uint8 stencilReference = 0;

    friend constexpr bool operator==(const RenderState2D&, const RenderState2D&) = default;

    // A copy of a preset. 0: what the system frame draws the GUI, the cursor
    // and the print overlay with (alpha blending, no culling, no depth);
    // 1: the same with back faces culled, depth tested and written, and
    // anisotropic sampling in pixel slots 0-3. A larger index gives preset 1.
    static constexpr RenderState2D Default(uint32 index);
};

// Defined here, for the same reason as DepthStencilState::Preset; a
// constant expression, so no first use races another.
constexpr RenderState2D RenderState2D::Default(uint32 index)
{
    const bool culled = index != 0;
    RenderState2D state;
    state.blend = BlendState::AlphaBlend;
    state.rasterizer = culled ? RasterizerState::FilledBackCull : RasterizerState::FilledNoCull;
    state.depthStencil = DepthStencilState::Preset(index);
    if (culled)
    {
        for (uint32 slot = 0; slot < 4; ++slot)
        {
            state.pixelSamplers[slot] = SamplerState::RepeatAniso;
        }
    }
    return state;
}

} // namespace sorv
