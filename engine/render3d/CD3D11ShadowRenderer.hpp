/*
 * Gathers shadow draws in a command list and an instance batch, both held by value, and keeps the
 * light they are seen from. The state setters of the base class reach the command list through
 * list(), so states and draws share one order.
 */
#pragma once
// The shadow renderer on the graphics layer: instanced depth-only draws
// into the shadow map, seen from its shadow light.

#include "engine/graphics/ConstantBufferBase.hpp"
#include "engine/graphics/InputLayout.hpp"
#include "engine/graphics/ShaderConstants.hpp"
#include "engine/render3d/IShadowRenderer.hpp"
#include "engine/render3d/InstanceBatch.hpp"
#include "engine/render3d/Renderer3DCommandList.hpp"

namespace sorv {

namespace platform::gpu {
class DeviceContext;
}

class CD3D11ShadowRenderer : public Renderer3DStatesOnList<IShadowRenderer>
{
public:
    explicit CD3D11ShadowRenderer(InstanceBatchLimits limits = {});

    [[nodiscard]] bool init() override;
    // Asks the instance batch, not the command list, so recorded state changes alone do not count
    // as content.
    bool isEmpty() const override { return m_instances.isEmpty(); }
    void flush() override;
    void reset() override { m_commands.reset(); }
    void drawMesh(const Mesh& mesh, uint32 startIndex, uint32 indexCount, uint32 unused, const Mat4x4& world) override;
    void resize(const Size&) override {}
    // Stored only, not recorded: the light has no place in the command order, and a later call
    // replaces an earlier one.
    void setShadowLight(const ShadowLight& light) override { m_shadowLight = light; }

    const Renderer3DCommandList& commands() const { return m_commands; }

private:
    Command3DList& list() override { return m_commands; }
    const Command3DList& list() const override { return m_commands; }
    void uploadLight();

    platform::gpu::DeviceContext* m_context = nullptr;
    InputLayout m_inputLayout;
    Renderer3DCommandList m_commands{Renderer3DPass::Shadow};
    InstanceBatch m_instances;
    ConstantBufferBase m_vertexConstants;
    ConstantBufferBase m_pixelConstants;
    alignas(16) ShaderConstants::MeshViewProjection m_view{};
    alignas(16) float m_lightPosition[4]{};
    ShadowLight m_shadowLight;
};

} // namespace sorv
