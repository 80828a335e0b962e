/*
 * Collects matrices and colours per instance in two parallel CPU arrays and streams them, one
 * segment at a time, into two dynamic vertex buffers. A reservation that would overfill the open
 * segment starts another and records its upload in the command list. upload finds its segment
 * through a counter, so it has to run once for each segment, in the order they were opened. reset
 * empties the frame's bookkeeping but keeps the arrays' storage and the ring position.
 */
#include "engine/render3d/InstanceBatch.hpp"

#include "engine/render3d/Command3DList.hpp"
#include "engine/render3d/RingUpload.hpp"
#include "platform/gpu/Device.hpp"

#include <algorithm>

namespace sorv {

namespace gpu = platform::gpu;

namespace {

constexpr std::size_t InitialInstances = 4096;

std::shared_ptr<gpu::Buffer> MakeInstanceBuffer(gpu::Device& device, uint64 bytes)
{
    gpu::BufferDesc desc;
    desc.byteWidth = static_cast<uint32>(bytes);
    desc.usage = gpu::Usage::Dynamic;
    desc.bindFlags = gpu::BindFlag::VertexBuffer;
    desc.cpuAccessFlags = gpu::CpuAccess::Write;
    return device.createBuffer(desc, nullptr).object;
}

} // namespace

InstanceBatch::InstanceBatch(InstanceBatchLimits limits) : m_limits(limits)
{
    m_limits.ring = std::max(m_limits.ring, m_limits.segment);
}

bool InstanceBatch::init(gpu::Device& device)
{
    m_matrixBuffer = MakeInstanceBuffer(device, uint64{m_limits.ring} * sizeof(Mat4x4));
    // The colour buffer is tried only once the matrix buffer exists, so a null colour buffer
    // stands for either failure below.
    m_colorBuffer = m_matrixBuffer ? MakeInstanceBuffer(device, uint64{m_limits.ring} * sizeof(Float4)) : nullptr;
    reset();
    if (!m_colorBuffer)
    {
        m_matrixBuffer = nullptr;
        return false;
    }
    return true;
}

bool InstanceBatch::reserveGrowingOrSplitting(uint32 count, Command3DList& commands, Mat4x4** matrices, Float4** colors)
{
    // Summed in 64 bits, so a large count cannot wrap around and pass the frame check.
    const uint64 needed = uint64{m_count} + count;
    if (count > m_limits.segment || needed > m_limits.frame)
    {
        return false;
    }
    if (m_matrices.size() < needed)
    {
        // The arrays are made at the first reservation: a program that
        // draws no 3D never holds them.
        std::size_t size = std::max(m_matrices.size(), InitialInstances);
        while (size < needed)
        {
            // Needing 10000 instances from an empty start goes 4096, 8192, 16384. The resize may
            // move the arrays, so places handed out earlier must already be filled.
            size *= 2;
        }
        m_matrices.resize(size);
        m_colors.resize(size);
        // The cap keeps the inline path of reserve within the frame's limit, whatever size the
        // doubling reached.
        m_room = std::min<uint64>(size, m_limits.frame);
    }
    // A reservation is never cut in two: with 65000 of 65536 filled, 1000 more go whole into a new
    // segment.
    if (count + m_segmentFill > m_limits.segment)
    {
        m_segmentStarts.push_back(m_count);
        m_segmentFill = 0;
        commands.recordInstanceUpload();
    }
    *matrices = m_matrices.data() + m_count;
    *colors = m_colors.data() + m_count;
    m_count += count;
    m_segmentFill += count;
    return true;
}

uint32 InstanceBatch::upload(gpu::DeviceContext& context)
{
    // The counter moves even when the upload fails, so later calls still meet their own segments.
    const std::size_t segment = m_nextSegment++;
    if (segment >= m_segmentStarts.size() || !m_matrixBuffer)
    {
        return 0;
    }
    const uint32 first = m_segmentStarts[segment];
    const uint32 end = segment + 1 < m_segmentStarts.size() ? m_segmentStarts[segment + 1] : m_count;
    const uint32 size = end - first;
    if (size == 0)
    {
        return m_writePosition;
    }
    const std::optional<uint32> placed = CopyIntoRing(context, *m_matrixBuffer, m_writePosition, m_limits.ring,
                                                      m_matrices.data() + first, size, sizeof(Mat4x4));
    // Both copies get the same position, count and ring size, so one returned instance serves
    // matrices and colours.
    if (!placed || !CopyIntoRing(context, *m_colorBuffer, m_writePosition, m_limits.ring, m_colors.data() + first, size,
                                 sizeof(Float4)))
    {
        return 0;
    }
    m_writePosition = *placed + size;
    return *placed;
}

void InstanceBatch::bind(gpu::DeviceContext& context) const
{
    // Slot 0 is passed as null, so a mesh's vertices have to be bound after this call.
    const std::shared_ptr<gpu::Buffer> buffers[3] = {nullptr, m_matrixBuffer, m_colorBuffer};
    const uint32 strides[3] = {0, sizeof(Mat4x4), sizeof(Float4)};
    const uint32 offsets[3] = {0, 0, 0};
    context.iaSetVertexBuffers(0, buffers, strides, offsets);
}

void InstanceBatch::reset()
{
    m_count = 0;
    m_segmentFill = 0;
    m_nextSegment = 0;
    // The first segment is open from the start, so a reservation records uploads only for those
    // after it.
    m_segmentStarts.assign(1, 0);
}

} // namespace sorv
