/*
 * Plays recorded commands one at a time against the device context, the graphics state objects and
 * the engine's mesh, texture and shader services. run() compares a command's kind with the
 * vocabulary the list supplies, so lists with different kind numbers can share it. Two cursors
 * live on between calls, the first instance of the next draw and the next kept constant buffer, so
 * commands must be run in the order they were recorded.
 */
#include "engine/render3d/Command3DRunner.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/D3D11BlendState.hpp"
#include "engine/graphics/D3D11DepthStencilState.hpp"
#include "engine/graphics/D3D11RasterizerState.hpp"
#include "engine/graphics/D3D11SamplerState.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "engine/graphics/ISorvantShader.hpp"
#include "engine/graphics/ISorvantTexture.hpp"
#include "engine/render3d/ISorvantMesh.hpp"
#include "engine/render3d/InstanceBatch.hpp"
#include "platform/gpu/DeviceContext.hpp"

namespace sorv {

namespace {

using E = SorvantEngine;

// Payload words are unsigned; the cast brings a negative value back, so 0xFFFFFFFF reads as -1.
int32 Signed(uint32 word)
{
    return static_cast<int32>(word);
}

} // namespace

// The arguments are held by reference and must outlive the runner. m_constantsRun is never
// rewound, so playing a list again takes a new runner.
Command3DRunner::Command3DRunner(const Command3DList& list, InstanceBatch& instances,
                                 platform::gpu::DeviceContext& context)
    : m_list(list), m_kinds(list.kinds()), m_instances(instances), m_context(context)
{
}

bool Command3DRunner::run(const Command3D& command)
{
    const auto& p = command.payload;
    const int32 kind = command.kind;
    ISorvantGraphics* graphics = E::GetGraphics();
    if (kind == m_kinds.start)
    {
        return true;
    }
    if (kind == m_kinds.uploadInstances)
    {
        m_firstInstance = m_instances.upload(m_context);
    }
    else if (kind == m_kinds.bindMesh)
    {
        E::GetMesh()->bind(p[0]);
        m_boundMesh = p[0];
        m_hasBoundMesh = true;
    }
    else if (kind == m_kinds.draw)
    {
        m_context.drawIndexedInstanced(p[1], p[2], p[0], 0, m_firstInstance);
        // Draws carry no instance offset of their own: after an upload at 100, draws of 3 and 5
        // instances start at 100 and 103. Leaving one out would shift those after it, up to the
        // next upload.
        m_firstInstance += p[2];
        ++m_draws;
    }
    else if (kind == m_kinds.blend)
    {
        graphics->getBlendState().set(BlendState{p[0]});
    }
    else if (kind == m_kinds.rasterizer)
    {
        graphics->getRasterizerState().set(RasterizerState{p[0], Signed(p[1])});
    }
    else if (kind == m_kinds.depthStencil)
    {
        graphics->getDepthStencilState().set(DepthStencilState{p[0], StencilState(p[1])});
    }
    else if (kind == m_kinds.stencilReference)
    {
        graphics->getDepthStencilState().setStencilReference(static_cast<uint8>(p[0]));
    }
    else if (kind == m_kinds.scissor)
    {
        graphics->getRasterizerState().setScissorRect(Rect(Signed(p[0]), Signed(p[1]), Signed(p[2]), Signed(p[3])));
    }
    else if (kind == m_kinds.vertexSampler)
    {
        graphics->getSamplerState().setVS(p[2], SamplerState{p[0], p[1]});
    }
    else if (kind == m_kinds.pixelSampler)
    {
        graphics->getSamplerState().setPS(p[2], SamplerState{p[0], p[1]});
    }
    else if (kind == m_kinds.vertexTexture)
    {
        E::GetTexture()->setVS(p[1], p[0]);
    }
    else if (kind == m_kinds.pixelTexture)
    {
        E::GetTexture()->setPS(p[1], p[0]);
    }
    else if (kind == m_kinds.customVertexShader)
    {
        E::GetShader()->setVS(p[0]);
    }
    else if (kind == m_kinds.customPixelShader)
    {
        E::GetShader()->setPS(p[0]);
    }
    else if (kind == m_kinds.constants)
    {
        // A constants command beyond the kept buffers does nothing but still counts as handled.
        if (m_constantsRun >= m_list.keptConstantBuffers().size())
        {
            return true;
        }
        // A copy shares the kept buffer.
        ConstantBufferBase buffer = m_list.keptConstantBuffers()[m_constantsRun++];
        E::GetShader()->setConstantBuffer(p[0], p[1], buffer);
        // A buffer of another size refuses the upload and keeps what it held.
        static_cast<void>(buffer.update(m_list.constants().data() + p[2], p[3] * 16));
    }
    else
    {
        // No state has been changed on this path, so the renderer can run the command itself.
        return false;
    }
    return true;
}

} // namespace sorv
