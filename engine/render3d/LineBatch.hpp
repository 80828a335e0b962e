#pragma once
// LineBatch: the forward renderer's coloured line segments, streamed to a
// dynamic vertex and index buffer pair used as rings, as InstanceBatch does
// with instances. Indices count from the first vertex of their segment and
// the draw passes the segment's place in the vertex ring as its base
// vertex, so a segment can wrap to the start without rewriting them.

#include "engine/core/Array.hpp"
#include "engine/core/Types.hpp"
#include "engine/render3d/LineVertex.hpp"

#include <memory>
#include <utility>

namespace sorv {

namespace platform::gpu {
class Buffer;
class Device;
class DeviceContext;
} // namespace platform::gpu

class ForwardCommandList;

// Capacities in vertices and indices.
struct LineBatchLimits
{
    // A segment, and so one reservation; never more than the rings.
    uint32 segmentVertices = 0x4000;
    uint32 segmentIndices = 0x20000;
    uint32 ringVertices = 16384;
    uint32 ringIndices = 131072;
    uint32 frameVertices = 4194304;
};

class LineBatch
{
public:
    // Where a segment lies in the rings.
    struct Placement
    {
        uint32 baseVertex = 0;
        uint32 firstIndex = 0;

        friend constexpr bool operator==(const Placement&, const Placement&) = default;
    };

    explicit LineBatch(LineBatchLimits limits = {});
    LineBatch(const LineBatch&) = delete;
    LineBatch& operator=(const LineBatch&) = delete;

    // Makes the buffers anew (without data), then resets; false when one
    // cannot be made.
    [[nodiscard]] bool init(platform::gpu::Device& device);
    // Room for the vertices and indices of one draw, filled by the caller at
    // once; base is the number to add to the indices it writes. False,
    // nothing reserved, past the frame's vertex limit or above one segment.
    bool reserve(uint32 vertexCount, uint32 indexCount, ForwardCommandList& commands, LineVertex** vertices,
                 uint32** indices, uint32* base)
    {
        // The arrays have room and the open segment takes them.
        if (uint64{m_vertexCount} + vertexCount <= m_vertexRoom && uint64{m_indexCount} + indexCount <= m_indexRoom &&
            vertexCount + m_segmentVertices <= m_limits.segmentVertices &&
            indexCount + m_segmentIndices <= m_limits.segmentIndices)
        {
            handOut(vertexCount, indexCount, vertices, indices, base);
            return true;
        }
        return reserveGrowingOrSplitting(vertexCount, indexCount, commands, vertices, indices, base);
    }
    // Copies the next segment into the rings; (0, 0) after a failed map,
    // and the segment is skipped.
    Placement upload(platform::gpu::DeviceContext& context);
    void bind(platform::gpu::DeviceContext& context) const;
    // Ends the frame; the rings' positions stay.
    void reset();
    bool isEmpty() const { return m_vertexCount == 0; }

    uint32 vertexCount() const { return m_vertexCount; }
    uint32 indexCount() const { return m_indexCount; }
    const Array<Placement>& segmentStarts() const { return m_segmentStarts; }
    const std::shared_ptr<platform::gpu::Buffer>& vertexBuffer() const { return m_vertexBuffer; }
    const std::shared_ptr<platform::gpu::Buffer>& indexBuffer() const { return m_indexBuffer; }

private:
    bool reserveGrowingOrSplitting(uint32 vertexCount, uint32 indexCount, ForwardCommandList& commands,
                                   LineVertex** vertices, uint32** indices, uint32* base);
    void handOut(uint32 vertexCount, uint32 indexCount, LineVertex** vertices, uint32** indices, uint32* base)
    {
        *vertices = m_vertices.data() + m_vertexCount;
        *indices = m_indices.data() + m_indexCount;
        *base = m_segmentVertices;
        m_vertexCount += vertexCount;
        m_indexCount += indexCount;
        m_segmentVertices += vertexCount;
        m_segmentIndices += indexCount;
    }

    LineBatchLimits m_limits;
    std::shared_ptr<platform::gpu::Buffer> m_vertexBuffer;
    std::shared_ptr<platform::gpu::Buffer> m_indexBuffer;
    Array<LineVertex> m_vertices;
    Array<uint32> m_indices;
    uint32 m_indexWritePosition = 0;
    uint32 m_vertexWritePosition = 0;
    uint32 m_vertexCount = 0;
    uint32 m_indexCount = 0;
    // What the arrays hold, the vertices up to the frame's limit.
    uint64 m_vertexRoom = 0;
    uint64 m_indexRoom = 0;
    uint32 m_segmentVertices = 0;
    uint32 m_segmentIndices = 0;
    uint32 m_nextSegment = 0;
    // The first vertex and index of each segment, in the arrays.
    Array<Placement> m_segmentStarts{Placement{}};
};

} // namespace sorv
