/*
 * Keeps two kinds of renderer state side by side: what is recorded on a command list and replayed
 * in order, and what is held in plain members until a full-screen pass reads it. Draws and cameras
 * belong to the first kind; fog, ambient colour, lights and the shadow light belong to the second,
 * so their last value counts. Constant blocks are held as members too, which lets a pass reuse an
 * earlier matrix when a new one can't be computed.
 */
#pragma once
// The deferred renderer on the graphics layer: a geometry pass of instanced
// draws into the G-buffer, a full-screen lighting pass (DeferredLights) and
// a full-screen composition pass.

#include "engine/graphics/ConstantBufferBase.hpp"
#include "engine/graphics/InputLayout.hpp"
#include "engine/graphics/ShaderConstants.hpp"
#include "engine/render3d/IDeferredRenderer.hpp"
#include "engine/render3d/InstanceBatch.hpp"
#include "engine/render3d/Renderer3DCommandList.hpp"

namespace sorv {

namespace platform::gpu {
class DeviceContext;
}

class CD3D11DeferredRenderer : public Renderer3DStatesOnList<IDeferredRenderer>
{
public:
    explicit CD3D11DeferredRenderer(InstanceBatchLimits limits = {});

    [[nodiscard]] bool init() override;
    // Judged by instances, not commands: a list holding only state changes still counts as empty.
    bool isEmpty() const override { return m_instances.isEmpty(); }
    void flush() override;
    // Clears the commands alone; the instance batch is emptied in flush().
    void reset() override { m_commands.reset(); }
    void renderLighting(bool shadowDrawn) override;
    void compose() override;
    void drawMesh(const Mesh& mesh, uint32 startIndex, uint32 indexCount, const Optional<Texture>& texture,
                  const Mat4x4& world, const ColorF& color) override;

    void resize(const Size& size) override;
    void setCamera(const Camera& camera) override;
    const Camera& getCamera() const override { return m_commands.getCamera(); }
    const std::array<Mat4x4, 2>& getMatrices() const override { return m_matrices; }

    // Stored unchecked; renderLighting() maps an unknown fog type to 0 when it picks the shader.
    void setSceneParameters(const FogParameters& fog) override { m_fog = fog; }
    const FogParameters& getSceneParameters() const override { return m_fog; }
    void setAmbientColor(const ColorF& color) override { m_ambient = color; }
    const ColorF& getAmbientColor() const override { return m_ambient; }
    void setLight(uint32 index, const Light& light) override;
    Light getLight(uint32 index) const override;
    void setPostProcessMode(int32 mode) override { m_postProcessMode = mode; }
    int32 getPostProcessMode() const override { return m_postProcessMode; }
    void setShadowLight(const ShadowLight& light) override { m_shadowLight = light; }

    const Renderer3DCommandList& commands() const { return m_commands; }
    const InstanceBatch& instances() const { return m_instances; }
    const ConstantBufferBase& lightingConstants() const { return m_lightingPSConstants; }

private:
    // Gives the base class access to the list on which it records states.
    Command3DList& list() override { return m_commands; }
    const Command3DList& list() const override { return m_commands; }
    // The top camera's matrices; a degenerate frustum keeps the last ones.
    void updateMatrices(double aspectRatio);
    void uploadCamera(const Camera& camera);

    // Not owned: init() takes it from the graphics device, and it is null until then.
    platform::gpu::DeviceContext* m_context = nullptr;
    InputLayout m_inputLayout;
    Renderer3DCommandList m_commands{Renderer3DPass::Deferred};
    InstanceBatch m_instances;
    ConstantBufferBase m_geometryVSConstants;
    ConstantBufferBase m_geometryPSConstants;
    ConstantBufferBase m_lightingVSConstants;
    ConstantBufferBase m_lightingPSConstants;
    ConstantBufferBase m_composeConstants;
    // These CPU copies outlive a frame on purpose: a field that isn't rewritten is uploaded again
    // with its last value.
    alignas(16) ShaderConstants::MeshViewProjection m_geometryView{};
    alignas(16) ShaderConstants::GBufferCamera m_geometryCamera{};
    alignas(16) ShaderConstants::LightAccumulationView m_lightingView{};
    alignas(16) ShaderConstants::LightAccumulation m_lighting{};
    alignas(16) ShaderConstants::Finalize m_finalize{};
    // Identity until the first camera that yields valid matrices.
    std::array<Mat4x4, 2> m_matrices{Mat4x4::Identity(), Mat4x4::Identity()};
    FogParameters m_fog;
    ColorF m_ambient{0.1, 0.1, 0.1, 1.0};
    // Has no initialiser here; the constructor fills it with lights that are off.
    std::array<Light, MaxLights> m_lights;
    int32 m_postProcessMode = 1;
    ShadowLight m_shadowLight;
};

} // namespace sorv
