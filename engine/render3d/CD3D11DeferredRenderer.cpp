/*
 * Records mesh draws on a command list with one instance each, then replays them in flush() into
 * the G-buffer. renderLighting() and compose() each follow with a single full-screen draw fed by
 * constants this object keeps. Cameras travel on the list and so apply in recorded order, while
 * lights, fog, ambient colour and the shadow light are plain members read when the full-screen
 * passes run. init() has to succeed first, because flush() dereferences the device context it
 * stores.
 */
#include "engine/render3d/CD3D11DeferredRenderer.hpp"

#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/LinearFloat4.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/D3D11Device.hpp"
#include "engine/graphics/D3D11RenderTarget.hpp"
#include "engine/graphics/ISorvantFullScreenTriangle.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "engine/graphics/ISorvantInputLayout.hpp"
#include "engine/graphics/ISorvantShader.hpp"
#include "engine/render3d/Command3DRunner.hpp"
#include "engine/render3d/DeferredLights.hpp"
#include "engine/render3d/InstancedMeshLayout.hpp"
#include "engine/render3d/MeshInstance.hpp"
#include "engine/render3d/OffLight.hpp"
#include "engine/render3d/ShaderMatrix.hpp"
#include "engine/render3d/Vector3.hpp"
#include "engine/window/Window.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorv {

namespace {

using E = SorvantEngine;

constexpr uint32 VertexStage = 0;
constexpr uint32 PixelStage = 1;
constexpr uint32 GeometryVertexShader = 2;
constexpr uint32 UntexturedGeometryPixelShader = 11;
constexpr uint32 TexturedGeometryPixelShader = 12;
constexpr uint32 LightingVertexShader = 4;
// The fog type, 0 to 4, is added to this, so lighting uses pixel shaders 14 to 18 and composition
// comes right after at 19.
constexpr uint32 FirstLightingPixelShader = 14;
constexpr uint32 ComposePixelShader = 19;

template <class Block> void SizeFor(ConstantBufferBase& buffer)
{
    // A block that outgrows the buffer limit stops the build here instead of failing at run time.
    static_assert(sizeof(Block) <= ConstantBufferBase::MaxSize);
    static_cast<void>(buffer.setSize(sizeof(Block)));
}

// An upload that fails keeps the buffer's last contents; the pass draws on.
template <class Block> void Upload(ConstantBufferBase& buffer, const Block& block)
{
    static_cast<void>(buffer.update(&block, sizeof(Block)));
}

// Divides in double, so 1280x720 gives about 1.78 and not the integer 1. resize() turns away sizes
// without area before it calls this.
double AspectOf(const Size& size)
{
    return static_cast<double>(size.x) / static_cast<double>(size.y);
}

} // namespace

// Sizes each constant buffer for the one block type later uploaded into it, and starts with all
// lights off; init() then switches on light 0.
CD3D11DeferredRenderer::CD3D11DeferredRenderer(InstanceBatchLimits limits) : m_instances(limits)
{
    SizeFor<ShaderConstants::MeshViewProjection>(m_geometryVSConstants);
    SizeFor<ShaderConstants::GBufferCamera>(m_geometryPSConstants);
    SizeFor<ShaderConstants::LightAccumulationView>(m_lightingVSConstants);
    SizeFor<ShaderConstants::LightAccumulation>(m_lightingPSConstants);
    SizeFor<ShaderConstants::Finalize>(m_composeConstants);
    m_lights.fill(OffLight);
}

bool CD3D11DeferredRenderer::init()
{
    D3D11Device& device = E::GetGraphics()->getDevice();
    m_context = device.getContext();
    // The layout is built against the geometry vertex shader's input signature, so the instanced
    // mesh elements and that shader must change together.
    m_inputLayout = InputLayout(InstancedMeshElements(), E::GetShader()->getBuiltinVS(GeometryVertexShader));
    // The tests short-circuit: the instance batch creates its resources only once the context and
    // the layout are known to be good.
    if (m_context == nullptr || m_inputLayout.isEmpty() || !m_instances.init(*device.getDevice()))
    {
        return false;
    }
    m_commands.reset();
    // Only light 0 gets the default light; the others keep whatever they held, which is off after
    // construction.
    m_lights[0] = Light();
    // The ray under the cursor reads these before any resize.
    updateMatrices(AspectOf(E::GetGraphics()->getRenderTarget().getTargetSize()));
    return true;
}

void CD3D11DeferredRenderer::updateMatrices(double aspectRatio)
{
    if (const auto matrices = getCamera().matrices(aspectRatio))
    {
        m_matrices = *matrices;
        return;
    }
    Logger::Write(LogLevel::Warning, u"DeferredRenderer: カメラの視錐台が退化しているため、直前の行列を使い続けます。");
}

// Refuses sizes without area, since a height of zero has no aspect ratio; the matrices then stay
// as they were.
void CD3D11DeferredRenderer::resize(const Size& size)
{
    if (size.x <= 0 || size.y <= 0)
    {
        Logger::Write(
            LogLevel::Warning,
            FormatWith(u"DeferredRenderer::resize() : 大きさ {}x{} では行列を更新しません。", size.x, size.y));
        return;
    }
    updateMatrices(AspectOf(size));
}

void CD3D11DeferredRenderer::setCamera(const Camera& camera)
{
    // The list must take the camera first, because updateMatrices() reads it back through
    // getCamera().
    m_commands.setCamera(camera);
    updateMatrices(Window::AspectRatio());
}

// Lights are not recorded as commands. The value held when renderLighting() runs lights the whole
// image, so changing a light between two draws affects both.
void CD3D11DeferredRenderer::setLight(uint32 index, const Light& light)
{
    if (index >= MaxLights)
    {
        Logger::Write(LogLevel::Warning,
                      FormatWith(u"DeferredRenderer::setLight() : ライト番号 {} は 0-127 の範囲外です。",
                                 static_cast<int64>(index)));
        return;
    }
    m_lights[index] = light;
}

Light CD3D11DeferredRenderer::getLight(uint32 index) const
{
    // An index out of range reads as a light that is off, with no log entry, unlike setLight().
    return index < MaxLights ? m_lights[index] : OffLight;
}

// Reserves an instance first and records state only if that worked, so a refused draw adds no
// mesh, texture or draw command here. The recorded range is the one ReserveMeshInstance() hands
// back, not the raw arguments.
void CD3D11DeferredRenderer::drawMesh(const Mesh& mesh, uint32 startIndex, uint32 indexCount,
                                      const Optional<Texture>& texture, const Mat4x4& world, const ColorF& color)
{
    const std::optional<MeshInstance> instance =
        ReserveMeshInstance(mesh, startIndex, indexCount, world, m_instances, m_commands);
    if (!instance)
    {
        return;
    }
    // Opaque geometry only.
    *instance->color = LinearFloat4(color);
    instance->color->w = 1.0f;
    m_commands.bindMesh(mesh);
    if (texture.hasValue())
    {
        m_commands.setTexture(ShaderStage::Pixel, 0, texture.value());
        // The last argument is the pixel mode: flush() turns 1 into the textured shader 12 and 0
        // into the untextured shader 11.
        m_commands.recordDraw(instance->range.start, instance->range.count, 0, 1);
    }
    else
    {
        m_commands.recordDraw(instance->range.start, instance->range.count, 0, 0);
    }
}

// Called during replay for each recorded camera. The projection uses the window's aspect ratio at
// that moment, not the one in force when the camera was recorded.
void CD3D11DeferredRenderer::uploadCamera(const Camera& camera)
{
    // A degenerate frustum keeps the last matrix; setCamera said so.
    if (const auto viewProjection = camera.viewProjection(Window::AspectRatio()))
    {
        StoreMatrix(m_geometryView.viewProjectionMatrix, *viewProjection);
        Upload(m_geometryVSConstants, m_geometryView);
    }
    // The eye position is uploaded even when the matrix was kept, so the two buffers can then
    // describe different cameras.
    StoreFloat3(m_geometryCamera.cameraPosition, camera.eye.x, camera.eye.y, camera.eye.z);
    m_geometryCamera.cameraPosition[3] = 0.0f;
    Upload(m_geometryPSConstants, m_geometryCamera);
}

// Binds the state shared by the whole pass, walks the commands in recorded order, then empties the
// list and the batch for the next frame.
void CD3D11DeferredRenderer::flush()
{
    ISorvantGraphics* graphics = E::GetGraphics();
    ISorvantShader* shaders = E::GetShader();
    E::GetInputLayout()->set(m_inputLayout);
    shaders->setConstantBuffer(VertexStage, 0, m_geometryVSConstants);
    shaders->setConstantBuffer(PixelStage, 0, m_geometryPSConstants);
    graphics->getRenderTarget().setDeferredTargets();
    m_instances.bind(*m_context);

    Command3DRunner runner(m_commands, m_instances, *m_context);
    for (const Command3D& command : m_commands.commands())
    {
        // The runner gets first refusal and returns true for what it handled itself; only the
        // remaining kinds reach the switch.
        if (runner.run(command))
        {
            continue;
        }
        const uint32 word = command.payload[0];
        switch (static_cast<Renderer3DKind>(command.kind))
        {
        case Renderer3DKind::Camera:
            // The payload holds an index into the cameras saved on the list, not the camera
            // itself.
            if (word < m_commands.cameras().size())
            {
                uploadCamera(m_commands.cameras()[word]);
            }
            break;
        case Renderer3DKind::VertexMode:
            if (word == 0)
            {
                shaders->setBuiltinVS(GeometryVertexShader);
            }
            break;
        case Renderer3DKind::PixelMode:
            // Any other mode leaves the current pixel shader bound.
            if (word == 0 || word == 1)
            {
                shaders->setBuiltinPS(word == 0 ? UntexturedGeometryPixelShader : TexturedGeometryPixelShader);
            }
            break;
        default:
            break;
        }
    }
    // The list and the batch are emptied together, since the recorded draws refer to instances in
    // the batch.
    m_commands.reset();
    m_instances.reset();
    if (ISorvantProfiler* profiler = E::GetProfiler())
    {
        profiler->addDrawCallsDeferred(runner.draws());
    }
}

// Lights the whole screen with one camera, the list's current one, even if the geometry was drawn
// with several. shadowDrawn tells whether the shadow map may be used this time.
void CD3D11DeferredRenderer::renderLighting(bool shadowDrawn)
{
    ISorvantShader* shaders = E::GetShader();
    const D3D11RenderTarget& targets = E::GetGraphics()->getRenderTarget();
    const Camera& camera = getCamera();

    shaders->setBuiltinVS(LightingVertexShader);
    shaders->setConstantBuffer(VertexStage, 0, m_lightingVSConstants);
    if (const auto view = camera.view())
    {
        StoreMatrix(m_lightingView.viewMatrix, *view);
    }
    // Degrees become radians and are halved before the tangent: a field of view of 60 gives
    // tan(30°), about 0.577.
    m_lightingView.tanHalfFOV = static_cast<float>(std::tan(camera.fovDegrees * std::numbers::pi / 180.0 * 0.5));
    const Size size = targets.getTargetSize();
    m_lightingView.viewAspect = static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1));
    Upload(m_lightingVSConstants, m_lightingView);

    shaders->setConstantBuffer(PixelStage, 0, m_lightingPSConstants);
    // Packing fills the light arrays inside m_lighting and returns how many of each kind it wrote.
    const DeferredLightCounts counts = PackDeferredLights(m_lights, m_lighting);
    const ColorF ambient = m_ambient.linearised();
    StoreFloat3(m_lighting.ambientColor, ambient.r, ambient.g, ambient.b);
    m_lighting.ambientColor[3] = 0.0f;
    StoreFloat3(m_lighting.cameraPosition, camera.eye.x, camera.eye.y, camera.eye.z);
    m_lighting.numberOfDirectionalLights = counts.directional;
    // This is the total, not the point light count: 2 directional and 5 point lights store 2 and
    // 7.
    m_lighting.numberOfLights = counts.directional + counts.point;
    // A type outside None to Height lights as None.
    const int32 fogType = m_fog.type >= 0 && m_fog.type <= 4 ? m_fog.type : 0;
    // Fog type 2 selects shader 16; an unknown type such as 7 was mapped to 0 above and selects
    // 14.
    shaders->setBuiltinPS(FirstLightingPixelShader + static_cast<uint32>(fogType));
    for (std::size_t i = 0; i < 4; ++i)
    {
        m_lighting.fogParam[i] = static_cast<float>(m_fog.params[i]);
    }
    // Both conditions are needed: an enabled light whose map was not drawn must not be sampled.
    // When this is 0, the shadow fields below keep their old values.
    m_lighting.hasShadowLight = shadowDrawn && m_shadowLight.enabled != 0 ? 1u : 0u;
    if (m_lighting.hasShadowLight != 0)
    {
        // The vector runs from the light towards its target.
        const Vec3 normal = Vector3::Normalised(Vector3::Subtract(m_shadowLight.target, m_shadowLight.position));
        StoreFloat3(m_lighting.shadowLightNormal, normal.x, normal.y, normal.z);
        if (const auto viewProjection = m_shadowLight.viewProjection())
        {
            StoreMatrix(m_lighting.lightViewProjectionMatrix, *viewProjection);
        }
        const Size map = targets.getShadowMap().size();
        // Half a texel in texture coordinates: a map 1024 wide gives 0.5 / 1024, about 0.00049.
        // The lower bound of 1 avoids dividing by zero for an empty map.
        m_lighting.shadowTextureUVDelta[0] = 0.5f / static_cast<float>(std::max(map.x, 1));
        m_lighting.shadowTextureUVDelta[1] = 0.5f / static_cast<float>(std::max(map.y, 1));
    }
    // The block goes up once, after every field is filled and before the draw that reads it.
    Upload(m_lightingPSConstants, m_lighting);
    E::GetFullScreenTriangle()->drawDeferredLighting();
}

// Sets the fog colour, while the fog type and its parameters were already used by
// renderLighting(). It binds no vertex shader itself.
void CD3D11DeferredRenderer::compose()
{
    ISorvantShader* shaders = E::GetShader();
    shaders->setBuiltinPS(ComposePixelShader);
    shaders->setConstantBuffer(PixelStage, 0, m_composeConstants);
    const ColorF fogColor = m_fog.color.linearised();
    m_finalize.fogColor[0] = static_cast<float>(fogColor.r);
    m_finalize.fogColor[1] = static_cast<float>(fogColor.g);
    m_finalize.fogColor[2] = static_cast<float>(fogColor.b);
    m_finalize.fogColor[3] = static_cast<float>(fogColor.a);
    Upload(m_composeConstants, m_finalize);
    E::GetFullScreenTriangle()->drawDeferredComposite();
}

} // namespace sorv
