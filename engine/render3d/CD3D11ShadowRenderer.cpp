/*
 * Records mesh draws like the other passes and replays them into the shadow target, seen from the
 * shadow light instead of a camera. A camera command on the list therefore serves only as the
 * signal to upload the light's matrix and position. All draws share one vertex shader and one
 * pixel shader, with no textures.
 */
#include "engine/render3d/CD3D11ShadowRenderer.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/D3D11Device.hpp"
#include "engine/graphics/D3D11RenderTarget.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "engine/graphics/ISorvantInputLayout.hpp"
#include "engine/graphics/ISorvantShader.hpp"
#include "engine/render3d/Command3DRunner.hpp"
#include "engine/render3d/InstancedMeshLayout.hpp"
#include "engine/render3d/MeshInstance.hpp"
#include "engine/render3d/ShaderMatrix.hpp"

namespace sorv {

namespace {

using E = SorvantEngine;

// The shadow vertex shader 3 has the input signature of shader 2.
constexpr uint32 LayoutVertexShader = 2;
constexpr uint32 ShadowVertexShader = 3;
constexpr uint32 ShadowPixelShader = 13;

} // namespace

// Each buffer is sized from the very member later uploaded into it, so a change of type keeps the
// two in step.
CD3D11ShadowRenderer::CD3D11ShadowRenderer(InstanceBatchLimits limits) : m_instances(limits)
{
    static_cast<void>(m_vertexConstants.setSize(sizeof(m_view)));
    static_cast<void>(m_pixelConstants.setSize(sizeof(m_lightPosition)));
}

bool CD3D11ShadowRenderer::init()
{
    D3D11Device& device = E::GetGraphics()->getDevice();
    m_context = device.getContext();
    m_inputLayout = InputLayout(InstancedMeshElements(), E::GetShader()->getBuiltinVS(LayoutVertexShader));
    // If any part fails, the list is left alone and false is returned; flush() must not run then,
    // as it dereferences m_context.
    if (m_context == nullptr || m_inputLayout.isEmpty() || !m_instances.init(*device.getDevice()))
    {
        return false;
    }
    m_commands.reset();
    return true;
}

// The fourth argument is ignored. Nothing is recorded here when no instance can be reserved.
void CD3D11ShadowRenderer::drawMesh(const Mesh& mesh, uint32 startIndex, uint32 indexCount, uint32, const Mat4x4& world)
{
    const std::optional<MeshInstance> instance =
        ReserveMeshInstance(mesh, startIndex, indexCount, world, m_instances, m_commands);
    if (!instance)
    {
        return;
    }
    *instance->color = Float4(1, 1, 1, 1);
    m_commands.bindMesh(mesh);
    // Both modes are 0, the only values for which flush() binds a shader.
    m_commands.recordDraw(instance->range.start, instance->range.count, 0, 0);
}

// The matrix goes to the vertex stage and the light's position to the pixel stage. The position is
// uploaded even when the matrix is kept.
void CD3D11ShadowRenderer::uploadLight()
{
    // A light at its target keeps the last matrix.
    if (const auto viewProjection = m_shadowLight.viewProjection())
    {
        StoreMatrix(m_view.viewProjectionMatrix, *viewProjection);
        static_cast<void>(m_vertexConstants.update(&m_view, sizeof(m_view)));
    }
    m_lightPosition[0] = static_cast<float>(m_shadowLight.position.x);
    m_lightPosition[1] = static_cast<float>(m_shadowLight.position.y);
    m_lightPosition[2] = static_cast<float>(m_shadowLight.position.z);
    static_cast<void>(m_pixelConstants.update(m_lightPosition, sizeof(m_lightPosition)));
}

void CD3D11ShadowRenderer::flush()
{
    ISorvantShader* shaders = E::GetShader();
    E::GetInputLayout()->set(m_inputLayout);
    shaders->setConstantBuffer(0, 0, m_vertexConstants);
    shaders->setConstantBuffer(1, 0, m_pixelConstants);
    E::GetGraphics()->getRenderTarget().setShadowTarget();
    m_instances.bind(*m_context);

    Command3DRunner runner(m_commands, m_instances, *m_context);
    for (const Command3D& command : m_commands.commands())
    {
        // The runner takes the commands it knows; the kinds left over are interpreted for this
        // pass below.
        if (runner.run(command))
        {
            continue;
        }
        const uint32 word = command.payload[0];
        switch (static_cast<Renderer3DKind>(command.kind))
        {
        case Renderer3DKind::Camera:
            // The camera of this pass is the shadow light.
            uploadLight();
            break;
        case Renderer3DKind::VertexMode:
            if (word == 0)
            {
                shaders->setBuiltinVS(ShadowVertexShader);
            }
            break;
        case Renderer3DKind::PixelMode:
            if (word == 0)
            {
                shaders->setBuiltinPS(ShadowPixelShader);
            }
            break;
        default:
            break;
        }
    }
    // Emptied together, because the recorded draws refer to instances held in the batch.
    m_commands.reset();
    m_instances.reset();
}

} // namespace sorv
