#pragma once
// Renderer2D: free functions over the engine's 2D renderer: drawing a
// vertex list, and a snapshot of everything the renderer lets a program
// change, with putting one back. Application thread. The state functions
// are defined here over the renderer's interface, so that the system frame,
// which saves and restores the program's state around the engine's own
// drawing, uses them without linking the graphics library.

#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/graphics/renderer2d/ISorvantRenderer2D.hpp"
#include "engine/graphics/renderer2d/RenderState2D.hpp"
#include "engine/graphics/renderer2d/VertexList2D.hpp"

namespace sorv::Renderer2D {

// The whole list with the texture, its vertices as they are. Nothing when
// no engine is running.
void DrawVertices(const VertexList2D& list, const Texture& texture);

inline RenderState2D GetRenderState()
{
    const ISorvantRenderer2D* renderer = SorvantEngine::GetRenderer2D();
    if (renderer == nullptr)
    {
        return RenderState2D::Default(0);
    }
    RenderState2D state;
    state.transform = renderer->getTransform();
    state.blend = renderer->getBlendState();
    state.rasterizer = renderer->getRasterizerState();
    state.depthStencil = renderer->getDepthStencilState();
    state.scissorRect = renderer->getScissorRect();
    state.vertexSamplers = renderer->getSamplerStates(0);
    state.pixelSamplers = renderer->getSamplerStates(1);
    state.stencilReference = renderer->getStencilReference();
    state.depth = renderer->getDepth();
    return state;
}

// Through the renderer's setters, so that only what differs is recorded.
// The transform replaces the transform stack.
inline void SetRenderState(const RenderState2D& state)
{
    ISorvantRenderer2D* renderer = SorvantEngine::GetRenderer2D();
    if (renderer == nullptr)
    {
        return;
    }
    renderer->setTransform(state.transform);
    renderer->setBlendState(state.blend);
    renderer->setRasterizerState(state.rasterizer);
    renderer->setDepthStencilState(state.depthStencil);
    renderer->setScissorRect(state.scissorRect);
    renderer->setStencilReference(state.stencilReference);
    for (uint32 slot = 0; slot < SamplerStateArray::Slots; ++slot)
    {
        renderer->setSamplerState(0, slot, state.vertexSamplers[slot]);
    }
    for (uint32 slot = 0; slot < SamplerStateArray::Slots; ++slot)
    {
        renderer->setSamplerState(1, slot, state.pixelSamplers[slot]);
    }
    renderer->setDepth(state.depth);
}

// Replaces the transform stack: a later push and pop return to the identity.
inline void SetTransform(const Mat3x2& transform)
{
    if (ISorvantRenderer2D* renderer = SorvantEngine::GetRenderer2D())
    {
        renderer->setTransform(transform);
    }
}

} // namespace sorv::Renderer2D
