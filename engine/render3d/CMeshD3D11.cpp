/*
 * Keeps vertex and index buffers on the device under integer ids, with id 0 for a built-in box.
 * create checks the data, makeDeviceMesh builds the two buffers, and the handle manager then holds
 * the result until release. Dynamic meshes can be rewritten in place at the same size, while bind
 * puts a mesh on the device context for the next draw. init must run first, because it fetches the
 * device the other steps use.
 */
#include "engine/render3d/CMeshD3D11.hpp"

#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/D3D11Device.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "engine/render3d/MeshData.hpp"
#include "platform/gpu/Device.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

namespace sorv {

namespace gpu = platform::gpu;

namespace {

constexpr double NullMeshSize = 3.0;

// Every index names a vertex: the device would read outside the buffer.
bool IndicesInRange(const Array<uint32>& indices, std::size_t vertexCount)
{
    // With 4 vertices index 3 passes and index 4 fails. An empty array passes too, so create tests
    // for emptiness separately.
    return std::all_of(indices.begin(), indices.end(), [vertexCount](uint32 i) { return i < vertexCount; });
}

// Null when it cannot be made, or when its byte width does not fit 32 bits.
std::shared_ptr<gpu::Buffer> MakeBuffer(gpu::Device& device, const void* data, std::size_t bytes, uint32 bindFlags,
                                        bool dynamic)
{
    // Tested before the cast below, which would otherwise wrap: 4294967296 bytes would become a
    // width of 0.
    if (bytes > std::numeric_limits<uint32>::max())
    {
        return nullptr;
    }
    gpu::BufferDesc desc;
    desc.byteWidth = static_cast<uint32>(bytes);
    // An immutable buffer can never be mapped, so later updates need the dynamic kind. Immutable
    // buffers must also receive their contents at creation, which is why the initial data is
    // always passed.
    desc.usage = dynamic ? gpu::Usage::Dynamic : gpu::Usage::Immutable;
    desc.bindFlags = bindFlags;
    desc.cpuAccessFlags = dynamic ? gpu::CpuAccess::Write : 0;
    const gpu::SubresourceData initial{data, 0, 0};
    return device.createBuffer(desc, &initial).object;
}

} // namespace

CMeshD3D11::CMeshD3D11() = default;

CMeshD3D11::~CMeshD3D11()
{
    m_meshes.clear();
}

bool CMeshD3D11::init()
{
    // The graphics component must already exist here, and the device must be stored before
    // makeDeviceMesh reads it.
    m_device = &SorvantEngine::GetGraphics()->getDevice();
    auto null = makeDeviceMesh(MeshData::Box(NullMeshSize, false), false);
    if (!null)
    {
        Logger::Write(LogLevel::Fail, u"CMeshD3D11: Null Mesh の作成に失敗しました。");
        return false;
    }
    m_meshes.addNull(std::move(null));
    return true;
}

std::shared_ptr<MeshData11> CMeshD3D11::makeDeviceMesh(const MeshData& data, bool dynamic)
{
    gpu::Device* device = m_device ? m_device->getDevice() : nullptr;
    if (device == nullptr)
    {
        return nullptr;
    }
    auto mesh = std::make_shared<MeshData11>();
    mesh->vertexBuffer = MakeBuffer(*device, data.vertices.data(), data.vertices.size() * sizeof(MeshVertex),
                                    gpu::BindFlag::VertexBuffer, dynamic);
    // The index buffer is tried only after the vertex buffer succeeded. A failure of either leaves
    // indexBuffer null, so the single test below covers both.
    if (mesh->vertexBuffer)
    {
        mesh->indexBuffer = MakeBuffer(*device, data.indices.data(), data.indices.size() * sizeof(uint32),
                                       gpu::BindFlag::IndexBuffer, dynamic);
    }
    if (!mesh->indexBuffer)
    {
        return nullptr;
    }
    mesh->bounds = data.bounds();
    // Neither cast can lose bits: MakeBuffer has already refused arrays whose size in bytes
    // exceeds 32 bits, and the element counts are smaller still.
    mesh->vertexCount = static_cast<uint32>(data.vertices.size());
    mesh->indexCount = static_cast<uint32>(data.indices.size());
    mesh->initialized = true;
    mesh->dynamic = dynamic;
    return mesh;
}

uint32 CMeshD3D11::create(const MeshData& data, bool dynamic)
{
    if (data.vertices.empty() || data.indices.empty())
    {
        Logger::Write(LogLevel::Fail, u"CMeshD3D11: 空の MeshData から Mesh を作成することはできません。");
        return 0;
    }
    // The range test comes first, so bad indices never reach the device. Both kinds of failure end
    // in the same log line and id 0.
    auto mesh = IndicesInRange(data.indices, data.vertices.size()) ? makeDeviceMesh(data, dynamic) : nullptr;
    if (!mesh)
    {
        Logger::Write(LogLevel::Fail, u"CMeshD3D11: Mesh の作成に失敗しました。");
        return 0;
    }
    return m_meshes.add(std::move(mesh));
}

void CMeshD3D11::release(uint32 id)
{
    // Id 0 is the shared null mesh and also what a failed create returns, so releasing it must do
    // nothing.
    if (id == 0)
    {
        return;
    }
    m_meshes.erase(id);
    if (ISorvantProfiler* profiler = SorvantEngine::GetProfiler())
    {
        profiler->reportAssetRelease();
    }
}

uint32 CMeshD3D11::vertexCount(uint32 id)
{
    const MeshData11* mesh = m_meshes.peek(id);
    return mesh ? mesh->vertexCount : 0;
}

uint32 CMeshD3D11::indexCount(uint32 id)
{
    const MeshData11* mesh = m_meshes.peek(id);
    return mesh ? mesh->indexCount : 0;
}

MeshBounds CMeshD3D11::bounds(uint32 id)
{
    const MeshData11* mesh = m_meshes.peek(id);
    return mesh ? mesh->bounds : MeshBounds();
}

bool CMeshD3D11::updateIndices(uint32 id, const Array<uint32>& indices, bool wait)
{
    const auto mesh = m_meshes.get(id);
    // The buffer is rewritten whole and cannot grow, so the count must match exactly. The new
    // indices pass the same range test as in create.
    if (!mesh || !mesh->dynamic || indices.size() != mesh->indexCount || !IndicesInRange(indices, mesh->vertexCount))
    {
        return false;
    }
    return rewrite(*mesh->indexBuffer, indices.data(), indices.size() * sizeof(uint32), wait);
}

bool CMeshD3D11::updateVertices(uint32 id, const Array<MeshVertex>& vertices, bool wait)
{
    const auto mesh = m_meshes.get(id);
    // An unchanged vertex count also keeps the existing indices in range, so they need no new
    // check.
    if (!mesh || !mesh->dynamic || vertices.size() != mesh->vertexCount)
    {
        return false;
    }
    return rewrite(*mesh->vertexBuffer, vertices.data(), vertices.size() * sizeof(MeshVertex), wait);
}

bool CMeshD3D11::rewrite(gpu::Buffer& buffer, const void* data, std::size_t bytes, bool wait)
{
    gpu::DeviceContext* context = m_device ? m_device->getContext() : nullptr;
    gpu::MappedSubresource mapped;
    if (context == nullptr ||
        gpu::Failed(context->map(buffer, 0, gpu::MapType::WriteDiscard, wait ? 0 : gpu::MapFlag::DoNotWait, &mapped)))
    {
        return false;
    }
    // WriteDiscard leaves the old contents undefined, so the copy must cover the whole buffer;
    // both callers ensure this by comparing counts first.
    std::memcpy(mapped.data, data, bytes);
    context->unmap(buffer, 0);
    return true;
}

void CMeshD3D11::bind(uint32 id)
{
    const MeshData11* mesh = m_meshes.peek(id);
    gpu::DeviceContext* context = m_device ? m_device->getContext() : nullptr;
    // Returning here leaves whatever was bound before in place.
    if (mesh == nullptr || context == nullptr)
    {
        return;
    }
    const std::shared_ptr<gpu::Buffer> buffers[1] = {mesh->vertexBuffer};
    const uint32 strides[1] = {mesh->stride};
    const uint32 offsets[1] = {0};
    context->iaSetVertexBuffers(0, buffers, strides, offsets);
    // R32_Uint matches the uint32 indices that create uploads.
    context->iaSetIndexBuffer(mesh->indexBuffer, gpu::Format::R32_Uint, 0);
}

} // namespace sorv
