/*
 * Keeps everything that affects a forward draw on one command list, so that draws and state
 * changes replay in the order they were made. Mesh instances and line vertices wait in separate
 * batches, which the list's commands refer to. The matrices and the light array kept outside the
 * list answer the getters; the shader receives its own values from the replayed commands.
 */
#pragma once
// The forward renderer on the graphics layer: instanced mesh and billboard
// draws and line-list draws into the scene target, over the deferred image
// and against the same depth buffer.

#include "engine/graphics/ConstantBufferBase.hpp"
#include "engine/graphics/InputLayout.hpp"
#include "engine/graphics/ShaderConstants.hpp"
#include "engine/render3d/ForwardCommandList.hpp"
#include "engine/render3d/IForwardRenderer.hpp"
#include "engine/render3d/InstanceBatch.hpp"
#include "engine/render3d/LineBatch.hpp"

namespace sorv {

namespace platform::gpu {
class DeviceContext;
}

class CD3D11ForwardRenderer : public Renderer3DStatesOnList<IForwardRenderer>
{
public:
    explicit CD3D11ForwardRenderer(InstanceBatchLimits instanceLimits = {}, LineBatchLimits lineLimits = {});

    [[nodiscard]] bool init() override;
    // Both batches have to be empty; recorded state changes alone do not count.
    bool isEmpty() const override { return m_instances.isEmpty() && m_lines.isEmpty(); }
    void flush() override;
    void reset() override;
    void drawMesh(const Mesh& mesh, uint32 startIndex, uint32 indexCount, const Optional<Texture>& texture,
                  const Mat4x4& world, const ColorF& color) override;
    void drawLine(const Vec3& begin, const Vec3& end, const Color& beginColor, const Color& endColor) override;
    void drawBillboards(const Mesh& mesh, const Array<BillboardInstance>& billboards, uint32 first, uint32 count,
                        const Optional<Texture>& texture) override;

    void resize(const Size& size) override;
    void setCamera(const Camera& camera) override;
    const Camera& getCamera() const override { return m_commands.getCamera(); }
    void setViewport(int32 x, int32 y, int32 width, int32 height) override;
    Rect getViewport() const override { return m_commands.getViewport(); }
    const std::array<Mat4x4, 2>& getMatrices() const override { return m_matrices; }
    // Goes straight onto the list, so the fog applies to the draws recorded after it.
    void setFog(const FogParameters& fog) override { m_commands.setFog(fog); }
    const FogParameters& getFog() const override { return m_commands.getFog(); }
    void setAmbientColor(const ColorF& color) override;
    ColorF getAmbientColor() const override;
    void setLight(uint32 index, const Light& light) override;
    Light getLight(uint32 index) const override;

    const ForwardCommandList& commands() const { return m_commands; }
    const std::shared_ptr<platform::gpu::Buffer>& instanceMatrices() const { return m_instances.matrixBuffer(); }

private:
    Command3DList& list() override { return m_commands; }
    const Command3DList& list() const override { return m_commands; }
    void updateMatrices();
    // The running values of one flush.
    struct Run
    {
        Camera camera;
        // Follows the viewport commands, unlike m_aspectRatio, which only resize() changes.
        double aspectRatio = 1.0;
        // Set by the line upload; its first index then advances with each line draw.
        LineBatch::Placement lines;
        int32 lineDraws = 0;
    };
    void runOwnCommand(const Command3D& command, Run& run, uint32 boundMesh, bool hasBoundMesh);
    void uploadViewProjection(const Run& run);

    // Borrowed from the graphics device in init() and null before that.
    platform::gpu::DeviceContext* m_context = nullptr;
    InputLayout m_meshLayout;
    InputLayout m_lineLayout;
    ForwardCommandList m_commands;
    // A copy of the limits given to m_instances, for splitting billboards into segments.
    InstanceBatchLimits m_instanceLimits;
    InstanceBatch m_instances;
    LineBatch m_lines;
    ConstantBufferBase m_vertexConstants;
    ConstantBufferBase m_pixelConstants;
    // Holds the matrix, ambient colour and lights together, so changing one uploads all three.
    alignas(16) ShaderConstants::ForwardView m_view{};
    // Also carries the camera position for the pixel stage.
    alignas(16) ShaderConstants::ForwardFog m_fog{};
    std::array<Mat4x4, 2> m_matrices{Mat4x4::Identity(), Mat4x4::Identity()};
    std::array<Light, MaxLights> m_lights;
    // In use until the first resize() with a valid size.
    double m_aspectRatio = 4.0 / 3.0;
};

} // namespace sorv
