/*
 * Gathers line vertices and indices in CPU arrays during a frame and streams them, segment by
 * segment, into a vertex ring and an index ring. Reservations open segments and record their
 * uploads in the command list; upload then takes the segments in that same order through a
 * counter, and returns where each one landed for the draws that follow. Vertices and indices are
 * always split together, so a segment's indices refer only to its own vertices. reset starts a new
 * frame without moving the ring positions.
 */
#include "engine/render3d/LineBatch.hpp"

#include "engine/render3d/ForwardCommandList.hpp"
#include "engine/render3d/RingUpload.hpp"
#include "platform/gpu/Device.hpp"

#include <algorithm>

namespace sorv {

namespace gpu = platform::gpu;

namespace {

constexpr std::size_t InitialElements = 1024;

std::shared_ptr<gpu::Buffer> MakeLineBuffer(gpu::Device& device, uint64 bytes, uint32 bindFlags)
{
    gpu::BufferDesc desc;
    desc.byteWidth = static_cast<uint32>(bytes);
    desc.usage = gpu::Usage::Dynamic;
    desc.bindFlags = bindFlags;
    desc.cpuAccessFlags = gpu::CpuAccess::Write;
    return device.createBuffer(desc, nullptr).object;
}

template <class T> void GrowByDoubling(Array<T>& array, uint64 needed)
{
    if (array.size() >= needed)
    {
        return;
    }
    // The arrays are made at the first reservation: a program that draws
    // no lines never holds them.
    std::size_t size = std::max(array.size(), InitialElements);
    while (size < needed)
    {
        size *= 2;
    }
    array.resize(size);
}

} // namespace

LineBatch::LineBatch(LineBatchLimits limits) : m_limits(limits)
{
    // Each ring must hold at least one full segment, or a reservation that passes the segment
    // check could find no place in it.
    m_limits.ringVertices = std::max(m_limits.ringVertices, m_limits.segmentVertices);
    m_limits.ringIndices = std::max(m_limits.ringIndices, m_limits.segmentIndices);
}

bool LineBatch::init(gpu::Device& device)
{
    m_vertexBuffer =
        MakeLineBuffer(device, uint64{m_limits.ringVertices} * sizeof(LineVertex), gpu::BindFlag::VertexBuffer);
    // A null index buffer stands for the failure of either buffer, as it is not tried without the
    // vertex buffer.
    m_indexBuffer = m_vertexBuffer ? MakeLineBuffer(device, uint64{m_limits.ringIndices} * sizeof(uint32),
                                                    gpu::BindFlag::IndexBuffer)
                                   : nullptr;
    reset();
    if (!m_indexBuffer)
    {
        m_vertexBuffer = nullptr;
        return false;
    }
    return true;
}

bool LineBatch::reserveGrowingOrSplitting(uint32 vertexCount, uint32 indexCount, ForwardCommandList& commands,
                                          LineVertex** vertices, uint32** indices, uint32* base)
{
    const uint64 neededVertices = uint64{m_vertexCount} + vertexCount;
    if (vertexCount > m_limits.segmentVertices || indexCount > m_limits.segmentIndices ||
        neededVertices > m_limits.frameVertices)
    {
        return false;
    }
    // Both arrays grow before handOut takes its pointers, since a resize may move their storage.
    GrowByDoubling(m_vertices, neededVertices);
    GrowByDoubling(m_indices, uint64{m_indexCount} + indexCount);
    m_vertexRoom = std::min<uint64>(m_vertices.size(), m_limits.frameVertices);
    m_indexRoom = m_indices.size();
    // Whichever of the two runs out opens a new segment for both. With 16000 of 16384 vertices
    // used, a draw of 500 starts a new segment and gets base 0; the next draw in it gets base 500.
    if (vertexCount + m_segmentVertices > m_limits.segmentVertices ||
        indexCount + m_segmentIndices > m_limits.segmentIndices)
    {
        // The start is noted before handOut advances the counts, so it names the first element of
        // this reservation.
        m_segmentStarts.push_back({m_vertexCount, m_indexCount});
        m_segmentVertices = 0;
        m_segmentIndices = 0;
        commands.recordLineUpload();
    }
    handOut(vertexCount, indexCount, vertices, indices, base);
    return true;
}

LineBatch::Placement LineBatch::upload(gpu::DeviceContext& context)
{
    // Counted up before any early return, so a failed segment does not shift the ones after it.
    const std::size_t segment = m_nextSegment++;
    if (segment >= m_segmentStarts.size() || !m_vertexBuffer)
    {
        return {};
    }
    const Placement first = m_segmentStarts[segment];
    // The last segment has no successor and ends at the frame's totals.
    const Placement end =
        segment + 1 < m_segmentStarts.size() ? m_segmentStarts[segment + 1] : Placement{m_vertexCount, m_indexCount};
    const uint32 vertices = end.baseVertex - first.baseVertex;
    const uint32 indices = end.firstIndex - first.firstIndex;
    if (vertices == 0 && indices == 0)
    {
        return {m_vertexWritePosition, m_indexWritePosition};
    }
    // The vertices are copied only after the indices found a place, and neither position moves
    // unless both copies succeed.
    const std::optional<uint32> indexPlace =
        CopyIntoRing(context, *m_indexBuffer, m_indexWritePosition, m_limits.ringIndices,
                     m_indices.data() + first.firstIndex, indices, sizeof(uint32));
    const std::optional<uint32> vertexPlace =
        indexPlace ? CopyIntoRing(context, *m_vertexBuffer, m_vertexWritePosition, m_limits.ringVertices,
                                  m_vertices.data() + first.baseVertex, vertices, sizeof(LineVertex))
                   : std::nullopt;
    if (!vertexPlace)
    {
        return {};
    }
    // Counted from the returned place, because the copy may have wrapped: 2000 indices that no
    // longer fit behind 130000 in a ring of 131072 land at 0 and leave the position at 2000.
    m_indexWritePosition = *indexPlace + indices;
    m_vertexWritePosition = *vertexPlace + vertices;
    return {*vertexPlace, *indexPlace};
}

void LineBatch::bind(gpu::DeviceContext& context) const
{
    // Slots 1 and 2 are set to null, the ones InstanceBatch uses for matrices and colours.
    const std::shared_ptr<gpu::Buffer> buffers[3] = {m_vertexBuffer, nullptr, nullptr};
    const uint32 strides[3] = {sizeof(LineVertex), 0, 0};
    const uint32 offsets[3] = {0, 0, 0};
    context.iaSetVertexBuffers(0, buffers, strides, offsets);
    context.iaSetIndexBuffer(m_indexBuffer, gpu::Format::R32_Uint, 0);
}

void LineBatch::reset()
{
    m_vertexCount = 0;
    m_indexCount = 0;
    m_segmentVertices = 0;
    m_segmentIndices = 0;
    m_nextSegment = 0;
    m_segmentStarts.assign(1, Placement{});
}

} // namespace sorv
