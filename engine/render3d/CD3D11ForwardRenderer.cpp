/*
 * Records meshes, lines and billboards on one command list, backed by an instance batch and a line
 * batch, and replays it in flush(). Lights, fog, ambient colour and viewport are commands as well,
 * so each applies only to the draws recorded after it. During replay, runOwnCommand() handles what
 * Command3DRunner declines: it edits one of two CPU-side constant blocks and uploads that block
 * whole, so untouched fields keep their values. A Run object carries the current camera, aspect
 * ratio and line position from one command to the next.
 */
#include "engine/render3d/CD3D11ForwardRenderer.hpp"

#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/LinearFloat4.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/D3D11Device.hpp"
#include "engine/graphics/D3D11RenderTarget.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "engine/graphics/ISorvantInputLayout.hpp"
#include "engine/graphics/ISorvantShader.hpp"
#include "engine/render3d/Command3DRunner.hpp"
#include "engine/render3d/ISorvantMesh.hpp"
#include "engine/render3d/InstancedMeshLayout.hpp"
#include "engine/render3d/MeshInstance.hpp"
#include "engine/render3d/OffLight.hpp"
#include "engine/render3d/ShaderMatrix.hpp"
#include "platform/gpu/DeviceContext.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace sorv {

namespace {

using E = SorvantEngine;
namespace gpu = platform::gpu;

constexpr uint32 LitVertexShader = 5;
// Must stay equal to FirstVertexShader + LineMode (5 + 2), because the line layout is built from
// this shader and the line draws select theirs by that sum.
constexpr uint32 LineVertexShader = 7;
// A mode is added to these bases: lit, unlit and line give vertex shaders 5, 6 and 7 and pixel
// shaders 20, 21 and 22. Modes 0 and 1 share the mesh layout built from shader 5, so their inputs
// have to match.
constexpr uint32 FirstVertexShader = 5;
constexpr uint32 FirstPixelShader = 20;
constexpr int32 MeshPrimitives = 1;
constexpr int32 LinePrimitives = 2;
constexpr int32 LitMode = 0;
constexpr int32 UnlitMode = 1;
constexpr int32 LineMode = 2;
// A billboard quad's two triangles.
constexpr uint32 BillboardIndices = 6;

// Has to agree with the memory layout of LineVertex: three 4-byte floats put the colour at byte
// 12. Each colour byte reaches the shader as its value divided by 255, with no gamma conversion.
Array<InputElementDesc> LineElements()
{
    using gpu::Format;
    return {{"POSITION", 0, Format::R32G32B32_Float, 0, 0, gpu::InputClassification::PerVertex, 0},
            {"COLOR", 0, Format::R8G8B8A8_Unorm, 0, 12, gpu::InputClassification::PerVertex, 0}};
}

bool HasArea(int32 width, int32 height)
{
    return width > 0 && height > 0;
}

Float4 Scaled(const Float4& row, float s)
{
    return {row.x * s, row.y * s, row.z * s, row.w * s};
}

} // namespace

// The instance limits are kept beside the batch because drawBillboards() needs the segment size to
// split its work.
CD3D11ForwardRenderer::CD3D11ForwardRenderer(InstanceBatchLimits instanceLimits, LineBatchLimits lineLimits)
    : m_instanceLimits(instanceLimits), m_instances(instanceLimits), m_lines(lineLimits)
{
    static_cast<void>(m_vertexConstants.setSize(sizeof(m_view)));
    static_cast<void>(m_pixelConstants.setSize(sizeof(m_fog)));
    m_lights.fill(OffLight);
}

bool CD3D11ForwardRenderer::init()
{
    D3D11Device& device = E::GetGraphics()->getDevice();
    m_context = device.getContext();
    ISorvantShader* shaders = E::GetShader();
    m_meshLayout = InputLayout(InstancedMeshElements(), shaders->getBuiltinVS(LitVertexShader));
    m_lineLayout = InputLayout(LineElements(), shaders->getBuiltinVS(LineVertexShader));
    if (m_context == nullptr || m_meshLayout.isEmpty() || m_lineLayout.isEmpty() ||
        !m_instances.init(*device.getDevice()) || !m_lines.init(*device.getDevice()))
    {
        return false;
    }
    reset();
    // Unlike the commands on the list, this array only serves getLight(); it keeps lights in the
    // form the caller passed.
    m_lights.fill(OffLight);
    m_lights[0] = Light();
    return true;
}

void CD3D11ForwardRenderer::reset()
{
    m_commands.reset(E::GetGraphics()->getRenderTarget().getTargetSize());
}

// Uses the aspect ratio from the last resize(), so getMatrices() does not follow a viewport set by
// setViewport().
void CD3D11ForwardRenderer::updateMatrices()
{
    if (const auto matrices = getCamera().matrices(m_aspectRatio))
    {
        m_matrices = *matrices;
        return;
    }
    Logger::Write(LogLevel::Warning, u"ForwardRenderer: カメラの視錐台が退化しているため、直前の行列を使い続けます。");
}

void CD3D11ForwardRenderer::setCamera(const Camera& camera)
{
    // The camera goes onto the list first, since updateMatrices() reads it back from there.
    m_commands.setCamera(camera);
    updateMatrices();
}

void CD3D11ForwardRenderer::resize(const Size& size)
{
    if (!HasArea(size.x, size.y))
    {
        Logger::Write(LogLevel::Warning,
                      FormatWith(u"ForwardRenderer::resize() : 大きさ {}x{} では行列を更新しません。", size.x, size.y));
        return;
    }
    m_aspectRatio = static_cast<double>(size.x) / static_cast<double>(size.y);
    // A resize also records a viewport covering the full new size, replacing one set earlier by
    // setViewport().
    m_commands.setViewport(Rect(0, 0, size.x, size.y));
    updateMatrices();
}

// Affects later draws only. On replay the projection takes its aspect ratio from this rectangle,
// while m_aspectRatio stays as it is.
void CD3D11ForwardRenderer::setViewport(int32 x, int32 y, int32 width, int32 height)
{
    if (!HasArea(width, height))
    {
        Logger::Write(
            LogLevel::Warning,
            FormatWith(u"ForwardRenderer::setViewport() : 大きさ {}x{} のビューポートは使いません。", width, height));
        return;
    }
    m_commands.setViewport(Rect(x, y, width, height));
}

void CD3D11ForwardRenderer::setAmbientColor(const ColorF& color)
{
    // The list holds the colour in linear form, and getAmbientColor() converts it back with a
    // gamma of 2.2. The trip through floats means the result can differ slightly from what was
    // set.
    m_commands.setAmbientColor(Float4::Of(color.linearised()));
}

ColorF CD3D11ForwardRenderer::getAmbientColor() const
{
    const Float4& a = m_commands.getAmbientColor();
    return ColorF(a.x, a.y, a.z, a.w).gamma(2.2);
}

void CD3D11ForwardRenderer::setLight(uint32 index, const Light& light)
{
    if (index >= MaxLights)
    {
        Logger::Write(LogLevel::Warning,
                      FormatWith(u"ForwardRenderer::setLight() : ライト番号 {} は 0-3 の範囲外です。",
                                 static_cast<int64>(index)));
        return;
    }
    // Two forms are kept: the original for getLight(), and the converted one recorded for the
    // shader.
    m_lights[index] = light;
    m_commands.setLight(index, ForwardLight::fromLight(light));
}

Light CD3D11ForwardRenderer::getLight(uint32 index) const
{
    return index < MaxLights ? m_lights[index] : OffLight;
}

// Keeps the colour's alpha as given. The primitive mode is recorded with each mesh because a line
// drawn before it may have switched the input layout.
void CD3D11ForwardRenderer::drawMesh(const Mesh& mesh, uint32 startIndex, uint32 indexCount,
                                     const Optional<Texture>& texture, const Mat4x4& world, const ColorF& color)
{
    const std::optional<MeshInstance> instance =
        ReserveMeshInstance(mesh, startIndex, indexCount, world, m_instances, m_commands);
    if (!instance)
    {
        return;
    }
    *instance->color = LinearFloat4(color);
    m_commands.setPrimitiveMode(MeshPrimitives);
    m_commands.bindMesh(mesh);
    if (texture.hasValue())
    {
        m_commands.setTexture(ShaderStage::Pixel, 0, texture.value());
    }
    m_commands.recordDraw(instance->range.start, instance->range.count, LitMode, texture.hasValue() ? 1 : 0);
}

void CD3D11ForwardRenderer::drawLine(const Vec3& begin, const Vec3& end, const Color& beginColor, const Color& endColor)
{
    LineVertex* vertices = nullptr;
    uint32* indices = nullptr;
    uint32 base = 0;
    // The pointers may be written only after reserve() succeeds; on failure the line is dropped
    // and nothing further is recorded.
    if (!m_lines.reserve(2, 2, m_commands, &vertices, &indices, &base))
    {
        return;
    }
    vertices[0] = {Float3::Of(begin), beginColor};
    vertices[1] = {Float3::Of(end), endColor};
    // The indices count from where the two vertices landed in the batch: a base of 6 gives 6 and
    // 7. The draw adds the upload's own base vertex on top.
    indices[0] = base;
    indices[1] = base + 1;
    m_commands.setPrimitiveMode(LinePrimitives);
    // The 2 counts indices, not lines.
    m_commands.recordLines(2, LineMode, LineMode);
}

void CD3D11ForwardRenderer::drawBillboards(const Mesh& mesh, const Array<BillboardInstance>& billboards, uint32 first,
                                           uint32 count, const Optional<Texture>& texture)
{
    // A mesh of fewer indices than a quad's would be read past its end.
    if (first >= billboards.size() || m_commands.indexCountOf(mesh) < BillboardIndices)
    {
        return;
    }
    // The facing is taken while recording, so a camera set after this call does not turn these
    // billboards.
    const std::optional<Mat4x4> facing = getCamera().cameraMatrix();
    if (!facing)
    {
        return;
    }
    // Subtracting from the size, instead of adding first and count, can't overflow, and the check
    // above keeps it positive. With 10 billboards, first 8 and count 5 leave 2.
    uint32 left = std::min<uint32>(count, static_cast<uint32>(billboards.size()) - first);
    const BillboardInstance* next = billboards.data() + first;
    // A reservation holds one segment at most.
    const uint32 chunk = std::max<uint32>(m_instanceLimits.segment, 1);
    while (left > 0)
    {
        const uint32 n = std::min(left, chunk);
        Mat4x4* matrices = nullptr;
        Float4* colors = nullptr;
        if (!m_instances.reserve(n, m_commands, &matrices, &colors))
        {
            // Drops this chunk and the rest, but chunks already recorded are still drawn.
            return;
        }
        for (uint32 i = 0; i < n; ++i)
        {
            const BillboardInstance& b = next[i];
            // Builds the world matrix row by row: the camera's first axis scaled by the width, its
            // second by the height, the third unscaled, and the billboard's position in place of
            // the camera's.
            matrices[i] = {
                {Scaled(facing->rows[0], b.width), Scaled(facing->rows[1], b.height), facing->rows[2], b.position}};
            // Copied unconverted, whereas drawMesh() passes its colour through LinearFloat4.
            colors[i] = b.color;
        }
        m_commands.setPrimitiveMode(MeshPrimitives);
        m_commands.bindMesh(mesh);
        if (texture.hasValue())
        {
            m_commands.setTexture(ShaderStage::Pixel, 0, texture.value());
        }
        m_commands.recordBillboards(n, UnlitMode, texture.hasValue() ? 1 : 0);
        next += n;
        left -= n;
    }
}

// Runs after a camera or a viewport command, since the matrix depends on both.
void CD3D11ForwardRenderer::uploadViewProjection(const Run& run)
{
    // A degenerate frustum keeps the last matrix.
    if (const auto viewProjection = run.camera.viewProjection(run.aspectRatio))
    {
        StoreMatrix(m_view.viewProjectionMatrix, *viewProjection);
    }
    static_cast<void>(m_vertexConstants.update(&m_view, sizeof(m_view)));
}

// Carries out one command the shared runner did not take. The mesh arguments describe what the
// runner last bound, so that it can be restored after a line draw.
void CD3D11ForwardRenderer::runOwnCommand(const Command3D& command, Run& run, uint32 boundMesh, bool hasBoundMesh)
{
    const auto& p = command.payload;
    ISorvantShader* shaders = E::GetShader();
    switch (static_cast<ForwardKind>(command.kind))
    {
    case ForwardKind::UploadLines:
        // Sends all recorded line data at once and notes where it landed; later Lines commands
        // read their position from run.lines.
        run.lines = m_lines.upload(*m_context);
        break;
    case ForwardKind::Camera:
        // A bad index keeps the current camera, whose values are then uploaded again.
        if (p[0] < m_commands.cameras().size())
        {
            run.camera = m_commands.cameras()[p[0]];
        }
        uploadViewProjection(run);
        // The eye position shares a block with the fog, so a camera change updates the pixel
        // constants too.
        m_fog.cameraPosition[0] = static_cast<float>(run.camera.eye.x);
        m_fog.cameraPosition[1] = static_cast<float>(run.camera.eye.y);
        m_fog.cameraPosition[2] = static_cast<float>(run.camera.eye.z);
        static_cast<void>(m_pixelConstants.update(&m_fog, sizeof(m_fog)));
        break;
    case ForwardKind::Ambient:
        for (std::size_t i = 0; i < 4; ++i)
        {
            // The floats travel as raw bits in integer words: 0x3F800000 becomes 1.0f. A numeric
            // cast would give a huge number instead.
            m_view.ambientColor[i] = std::bit_cast<float>(p[i]);
        }
        static_cast<void>(m_vertexConstants.update(&m_view, sizeof(m_view)));
        break;
    case ForwardKind::Light:
        if (p[0] < MaxLights && p[1] < m_commands.lights().size())
        {
            static_assert(sizeof(ShaderConstants::ForwardLight) == sizeof(ForwardLight));
            // A raw copy, so both structs need the same field order; the assertion checks only
            // their size.
            std::memcpy(&m_view.lights[p[0]], &m_commands.lights()[p[1]], sizeof(ForwardLight));
            static_cast<void>(m_vertexConstants.update(&m_view, sizeof(m_view)));
        }
        break;
    case ForwardKind::Fog:
        if (p[0] < m_commands.fogs().size())
        {
            const FogParameters& fog = m_commands.fogs()[p[0]];
            m_fog.fogType = fog.type;
            for (std::size_t i = 0; i < 4; ++i)
            {
                m_fog.fogParam[i] = static_cast<float>(fog.params[i]);
            }
            const Float4 color = Float4::Of(fog.color.linearised());
            m_fog.fogColor[0] = color.x;
            m_fog.fogColor[1] = color.y;
            m_fog.fogColor[2] = color.z;
            m_fog.fogColor[3] = color.w;
            static_cast<void>(m_pixelConstants.update(&m_fog, sizeof(m_fog)));
        }
        break;
    case ForwardKind::PrimitiveMode:
        if (p[0] == MeshPrimitives || p[0] == LinePrimitives)
        {
            E::GetInputLayout()->set(p[0] == MeshPrimitives ? m_meshLayout : m_lineLayout);
        }
        break;
    case ForwardKind::Lines:
        m_lines.bind(*m_context);
        m_context->iaSetPrimitiveTopology(gpu::PrimitiveTopology::LineList);
        m_context->drawIndexed(p[0], run.lines.firstIndex, static_cast<int32>(run.lines.baseVertex));
        // Moves on to the next command's indices. Starting at 0, commands of 4 and 2 indices draw
        // 0 to 3 and then 4 to 5.
        run.lines.firstIndex += p[0];
        m_context->iaSetPrimitiveTopology(gpu::PrimitiveTopology::TriangleList);
        // Mesh draws after the lines find the mesh pipeline whole again.
        m_instances.bind(*m_context);
        // If no mesh was bound before the lines, there is nothing to restore.
        if (hasBoundMesh)
        {
            E::GetMesh()->bind(boundMesh);
        }
        ++run.lineDraws;
        break;
    case ForwardKind::VertexMode:
        // The payload is unsigned, so this one comparison covers the whole range 0 to 2.
        if (p[0] <= static_cast<uint32>(LineMode))
        {
            shaders->setBuiltinVS(FirstVertexShader + p[0]);
        }
        break;
    case ForwardKind::PixelMode:
        if (p[0] <= static_cast<uint32>(LineMode))
        {
            shaders->setBuiltinPS(FirstPixelShader + p[0]);
        }
        break;
    case ForwardKind::Viewport:
    {
        const auto width = static_cast<int32>(p[2]);
        const auto height = static_cast<int32>(p[3]);
        if (!HasArea(width, height))
        {
            break;
        }
        run.aspectRatio = static_cast<double>(width) / static_cast<double>(height);
        // The casts bring back signed origins: -10 was stored as 4294967286 and becomes -10 again.
        E::GetGraphics()->getRenderTarget().setViewport(Vec2(static_cast<int32>(p[0]), static_cast<int32>(p[1])),
                                                        Vec2(width, height));
        uploadViewProjection(run);
        break;
    }
    default:
        break;
    }
}

void CD3D11ForwardRenderer::flush()
{
    ISorvantShader* shaders = E::GetShader();
    shaders->setConstantBuffer(0, 0, m_vertexConstants);
    shaders->setConstantBuffer(1, 0, m_pixelConstants);
    E::GetGraphics()->getRenderTarget().setForwardTarget();
    m_instances.bind(*m_context);

    // Starts with a default camera and an aspect ratio of 1.0; the recorded commands replace both
    // as they are replayed.
    Run run;
    Command3DRunner runner(m_commands, m_instances, *m_context);
    for (const Command3D& command : m_commands.commands())
    {
        if (!runner.run(command))
        {
            runOwnCommand(command, run, runner.boundMesh(), runner.hasBoundMesh());
        }
    }
    // The list's own reset: the frame's reset step is not run here.
    m_commands.reset(E::GetGraphics()->getRenderTarget().getTargetSize());
    m_instances.reset();
    m_lines.reset();
    if (ISorvantProfiler* profiler = E::GetProfiler())
    {
        // Line draws bypass the runner, so their count is added to its own.
        profiler->addDrawCallsForward(runner.draws() + run.lineDraws);
    }
}

} // namespace sorv
