/*
 * Gathers a frame's 2D geometry in CPU arrays, cut into batches that each fit the GPU buffers, and
 * copies the batches over one by one at replay. Reserving advances the frame and batch counts and
 * notes where a new batch starts; uploading walks those starts in the same order and reports where
 * the data landed. The buffers must be created before the first upload, and a reset begins the
 * next frame. The GPU write positions outlive the reset, so a new frame appends behind the
 * previous one.
 */
#include "engine/graphics/Renderer2DBatch.hpp"

#include "engine/core/Format.hpp"
#include "engine/core/Logger.hpp"
#include "platform/gpu/Device.hpp"

#include <cstring>

namespace sorv
{

namespace gpu = platform::gpu;

namespace
{

constexpr std::size_t InitialVertices = 4096;
constexpr std::size_t InitialIndices = 8192;

// The array must not be empty, or doubling would never reach the needed size. Resizing can move
// the storage, so pointers from earlier reservations do not survive it.
template <class T> void GrowByDoubling(std::vector<T>& array, std::size_t needed)
{
    std::size_t size = array.size();
    while (size < needed)
    {
        size *= 2;
    }
    array.resize(size);
}

std::shared_ptr<gpu::Buffer> MakeDynamicBuffer(gpu::Device& device, uint32 bytes, uint32 bindFlags)
{
    gpu::BufferDesc desc;
    desc.byteWidth = bytes;
    desc.usage = gpu::Usage::Dynamic;
    desc.bindFlags = bindFlags;
    desc.cpuAccessFlags = gpu::CpuAccess::Write;
    return device.createBuffer(desc, nullptr).object;
}

// Copies count elements to the buffer at position, wrapping to the start
// with a discarding map when they do not fit behind it. False when the map
// fails; the position then stays.
template <class T>
bool CopyToRing(gpu::DeviceContext& context, gpu::Buffer& buffer, uint32 capacity, uint32& position, const T* data,
                uint32 count)
{
    uint32 start = position;
    gpu::MapType type = gpu::MapType::WriteNoOverwrite;
    // With capacity 65536, 1000 elements at position 65000 would end at 66000, so they go to 0 and
    // the position becomes 1000. The discard gives fresh memory, as the GPU may still be reading
    // the old contents.
    if (start + count > capacity)
    {
        start = 0;
        type = gpu::MapType::WriteDiscard;
    }
    gpu::MappedSubresource mapped;
    if (gpu::Failed(context.map(buffer, 0, type, 0, &mapped)))
    {
        return false;
    }
    std::memcpy(static_cast<uint8*>(mapped.data) + std::size_t{start} * sizeof(T), data,
                std::size_t{count} * sizeof(T));
    context.unmap(buffer, 0);
    position = start + count;
    return true;
}

} // namespace

Renderer2DBatch::Renderer2DBatch() : m_vertices(InitialVertices), m_indices(InitialIndices)
{
    reset();
}

bool Renderer2DBatch::createBuffers(gpu::Device& device)
{
    m_vertexBuffer = MakeDynamicBuffer(device, MaxBatchVertices * sizeof(Vertex2D), gpu::BindFlag::VertexBuffer);
    m_indexBuffer = MakeDynamicBuffer(device, MaxBatchIndices * sizeof(uint32), gpu::BindFlag::IndexBuffer);

    std::vector<uint32> quadIndices;
    quadIndices.reserve(std::size_t{QuadCount} * 6);
    for (uint32 quad = 0; quad < QuadCount; ++quad)
    {
        // Quad 1 covers vertices 4 to 7 and gets 4, 5, 6, 6, 5, 7.
        const uint32 first = quad * 4;
        quadIndices.insert(quadIndices.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
    }
    gpu::BufferDesc desc;
    desc.byteWidth = static_cast<uint32>(quadIndices.size() * sizeof(uint32));
    // An immutable buffer cannot be written later, so its indices are passed at creation.
    desc.usage = gpu::Usage::Immutable;
    desc.bindFlags = gpu::BindFlag::IndexBuffer;
    const gpu::SubresourceData initial{quadIndices.data(), 0, 0};
    m_quadIndexBuffer = device.createBuffer(desc, &initial).object;
    return m_vertexBuffer && m_indexBuffer && m_quadIndexBuffer;
}

std::optional<Renderer2DBatch::Reservation> Renderer2DBatch::reserve(uint32 vertexCount, uint32 indexCount,
                                                                     bool& closedBatch)
{
    closedBatch = false;
    if (vertexCount > MaxBatchVertices || indexCount > MaxBatchIndices)
    {
        Logger::Write(
            LogLevel::Warning,
            FormatWith(
                u"2D Renderer: 頂点 {} 個、インデックス {} 個の描画は 1 つのバッチに収まらないため描画しません。",
                vertexCount, indexCount));
        return std::nullopt;
    }
    const std::size_t neededVertices = std::size_t{m_vertexCount} + vertexCount;
    if (m_vertices.size() < neededVertices)
    {
        // Checking only on growth is enough: 4096 doubled ten times is exactly MaxFrameVertices,
        // so the array never gets larger than the limit. Nothing has been counted yet, so a
        // refused draw leaves the batch as it was.
        if (neededVertices > MaxFrameVertices)
        {
            return std::nullopt;
        }
        GrowByDoubling(m_vertices, neededVertices);
    }
    const std::size_t neededIndices = std::size_t{m_indexCount} + indexCount;
    if (m_indices.size() < neededIndices)
    {
        GrowByDoubling(m_indices, neededIndices);
    }
    // A draw is never split between batches. With 65534 vertices in the open batch, a draw of 4
    // closes it and becomes the first of the next, with base vertex 0.
    if (m_batchVertexCount + vertexCount > MaxBatchVertices || m_batchIndexCount + indexCount > MaxBatchIndices)
    {
        m_batchStarts.push_back({m_vertexCount, m_indexCount});
        m_batchVertexCount = 0;
        m_batchIndexCount = 0;
        closedBatch = true;
    }
    // Taken after both arrays have grown and before the counts advance, so the pointers are
    // current and mark the start of this draw.
    const Reservation reservation{m_vertices.data() + m_vertexCount, m_indices.data() + m_indexCount,
                                  m_batchVertexCount};
    m_vertexCount += vertexCount;
    m_indexCount += indexCount;
    m_batchVertexCount += vertexCount;
    m_batchIndexCount += indexCount;
    return reservation;
}

std::optional<Renderer2DBatch::Placement> Renderer2DBatch::upload(gpu::DeviceContext& context)
{
    if (m_nextBatch >= m_batchStarts.size() || !m_vertexBuffer || !m_indexBuffer)
    {
        return std::nullopt;
    }
    const BatchStart start = m_batchStarts[m_nextBatch];
    const bool last = m_nextBatch + 1 == m_batchStarts.size();
    // The last batch has no successor to mark its end, so it runs to the current totals; draws
    // reserved after its upload would be missed.
    const BatchStart end = last ? BatchStart{m_vertexCount, m_indexCount} : m_batchStarts[m_nextBatch + 1];
    ++m_nextBatch;

    const uint32 indices = end.index - start.index;
    const uint32 vertices = end.vertex - start.vertex;
    uint32 indexPosition = m_gpuIndexPosition;
    uint32 vertexPosition = m_gpuVertexPosition;
    // An empty batch has nothing to copy and no draw to place.
    if (indices > 0 &&
        !CopyToRing(context, *m_indexBuffer, MaxBatchIndices, indexPosition, m_indices.data() + start.index, indices))
    {
        return std::nullopt;
    }
    if (vertices > 0 && !CopyToRing(context, *m_vertexBuffer, MaxBatchVertices, vertexPosition,
                                    m_vertices.data() + start.vertex, vertices))
    {
        return std::nullopt;
    }
    // The positions now lie behind the copied data, so subtracting the counts gives its start,
    // also after a wrap: 1000 - 1000 = 0.
    const Placement placement{static_cast<int32>(vertexPosition - vertices), indexPosition - indices};
    // Both positions are stored only once both copies have succeeded; after a failed vertex map
    // the next batch reuses the index range, which no draw reads.
    m_gpuIndexPosition = indexPosition;
    m_gpuVertexPosition = vertexPosition;
    return placement;
}

void Renderer2DBatch::reset()
{
    m_vertexCount = 0;
    m_indexCount = 0;
    m_batchVertexCount = 0;
    m_batchIndexCount = 0;
    m_nextBatch = 0;
    // The first batch starts at 0, 0 without being closed by a draw, so there is one entry from
    // the outset.
    m_batchStarts.assign(1, BatchStart{});
}

} // namespace sorv
