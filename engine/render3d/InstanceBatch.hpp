#pragma once
// InstanceBatch: the per-instance data of a 3D renderer (a world matrix and
// a colour per drawn instance), collected between frames and streamed to
// two dynamic GPU buffers during the flush. The buffers are a ring across
// frames: each segment is appended behind the last with a no-overwrite map,
// and wraps to the start with a discarding map where it no longer fits. A
// frame larger than one segment is split; the reservation that opens a new
// segment records its upload in the command list, so that the draws after
// it read their part of the ring.

#include "engine/core/Array.hpp"
#include "engine/core/Float4.hpp"
#include "engine/core/Mat4x4.hpp"
#include "engine/core/Types.hpp"

#include <memory>

namespace sorv {

namespace platform::gpu {
class Buffer;
class Device;
class DeviceContext;
} // namespace platform::gpu

class Command3DList;

// Capacities in instances.
struct InstanceBatchLimits
{
    // A segment, and so one reservation; never more than the ring.
    uint32 segment = 65536;
    // The GPU buffers: 64 bytes an instance for the matrices, 16 for the
    // colours.
    uint32 ring = 65536;
    uint32 frame = 4194304;
};

class InstanceBatch
{
public:
    explicit InstanceBatch(InstanceBatchLimits limits = {});
    InstanceBatch(const InstanceBatch&) = delete;
    InstanceBatch& operator=(const InstanceBatch&) = delete;

    // Makes the two buffers anew (without data: the device takes their
    // memory at first use), then resets; false when one cannot be made.
    [[nodiscard]] bool init(platform::gpu::Device& device);
    // Room for count consecutive instances, which the caller fills at once
    // through the two places; false, nothing reserved, past the frame's
    // limit or above one segment.
    bool reserve(uint32 count, Command3DList& commands, Mat4x4** matrices, Float4** colors)
    {
        // The arrays have room and the open segment takes them.
        if (uint64{m_count} + count <= m_room && count + m_segmentFill <= m_limits.segment)
        {
            *matrices = m_matrices.data() + m_count;
            *colors = m_colors.data() + m_count;
            m_count += count;
            m_segmentFill += count;
            return true;
        }
        return reserveGrowingOrSplitting(count, commands, matrices, colors);
    }
    // Copies the next segment into the ring; the instance where it begins
    // there, which the draws after it start from. After a failed map the
    // segment is skipped and its draws read from 0.
    uint32 upload(platform::gpu::DeviceContext& context);
    // Slot 0 stays free for the mesh's vertices; the matrices go to slot 1,
    // the colours to slot 2.
    void bind(platform::gpu::DeviceContext& context) const;
    // Ends the frame; the ring's position stays.
    void reset();
    bool isEmpty() const { return m_count == 0; }

    uint32 count() const { return m_count; }
    uint32 writePosition() const { return m_writePosition; }
    const Array<uint32>& segmentStarts() const { return m_segmentStarts; }
    const std::shared_ptr<platform::gpu::Buffer>& matrixBuffer() const { return m_matrixBuffer; }
    const std::shared_ptr<platform::gpu::Buffer>& colorBuffer() const { return m_colorBuffer; }

private:
    bool reserveGrowingOrSplitting(uint32 count, Command3DList& commands, Mat4x4** matrices, Float4** colors);

    InstanceBatchLimits m_limits;
    std::shared_ptr<platform::gpu::Buffer> m_matrixBuffer;
    std::shared_ptr<platform::gpu::Buffer> m_colorBuffer;
    Array<Mat4x4> m_matrices;
    Array<Float4> m_colors;
    uint32 m_writePosition = 0;
    uint32 m_count = 0;
    // The instances the arrays hold, up to the frame's limit.
    uint64 m_room = 0;
    uint32 m_segmentFill = 0;
    uint32 m_nextSegment = 0;
    // The first instance of each segment, in the arrays.
    Array<uint32> m_segmentStarts{0};
};

} // namespace sorv
