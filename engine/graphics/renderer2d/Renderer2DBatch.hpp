#pragma once
// Renderer2DBatch: the 2D renderer's vertices and indices. Draws write
// straight into mapped GPU buffers: batch k of a frame goes into buffer
// pair k of a pool that only grows, so that no batch overwrites one that
// is not drawn yet. A batch is mapped at its first draw, behind the data
// its pair already holds (no-overwrite) when that draw's vertices and
// indices both fit there, else both buffers from the start with
// discarding maps, and ends where its pair is full.
// Without device buffers (no device, or a pair that cannot be made or
// mapped) a batch is written into CPU arrays instead and is not drawn.

#include "engine/core/Types.hpp"
#include "engine/graphics/renderer2d/Vertex2D.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace sorv {

namespace platform::gpu {
class Buffer;
} // namespace platform::gpu

class D3D11Device;

class Renderer2DBatch
{
public:
    static constexpr uint32 MaxBatchVertices = 65536;
    static constexpr uint32 MaxBatchIndices = 524288;
    static constexpr uint32 MaxFrameVertices = 4194304;
    static constexpr uint32 QuadCount = 10000;

    // Where one draw writes: its vertices, its indices, and the number each
    // index adds (indices count from the start of the open batch).
    struct Reservation
    {
        Vertex2D* vertices = nullptr;
        uint32* indices = nullptr;
        uint32 baseVertex = 0;
    };

    // Where the draws of a batch read: the buffer pair and the positions in it.
    struct Placement
    {
        int32 baseVertex = 0;
        uint32 startIndex = 0;
        std::size_t pair = 0;
    };

    Renderer2DBatch();
    Renderer2DBatch(const Renderer2DBatch&) = delete;
    Renderer2DBatch& operator=(const Renderer2DBatch&) = delete;

    // Makes the first vertex and index buffer pair and the quad index
    // buffer on the device, which then maps them on the thread that draws;
    // false when one cannot be made.
    [[nodiscard]] bool createBuffers(D3D11Device& device);

    // Room for one draw. Nothing (the draw is dropped) past the frame's
    // vertex limit, and for a draw larger than a batch, which could not be
    // drawn in one. True for a draw that closed the open batch first: the
    // caller records the upload of the next batch before its draw.
    std::optional<Reservation> reserve(uint32 vertexCount, uint32 indexCount, bool& closedBatch)
    {
        // Most draws fit in the open batch's room.
        if (const auto reservation = reserveInOpenRoom(vertexCount, indexCount))
        {
            closedBatch = false;
            return reservation;
        }
        return reserveInNewRoom(vertexCount, indexCount, closedBatch);
    }
    // Room for one draw where the open batch has it; nothing, with nothing
    // changed, where reserve() would have to find new room.
    std::optional<Reservation> reserveInOpenRoom(uint32 vertexCount, uint32 indexCount)
    {
        if (vertexCount > m_vertexRoom - m_batchVertexCount || indexCount > m_indexRoom - m_batchIndexCount)
        {
            return std::nullopt;
        }
        const Reservation reservation{m_batchVertices + m_batchVertexCount, m_batchIndices + m_batchIndexCount,
                                      m_batchVertexCount};
        m_batchVertexCount += vertexCount;
        m_batchIndexCount += indexCount;
        return reservation;
    }

    // Unmaps the open batch; the frame's draws may then read it. Called
    // before the replay, which ends with reset().
    void finishRecording();

    // The place of the next batch of the frame; nothing for a batch that
    // has no device buffers (its draws are passed over, and later batches
    // still draw their own data).
    std::optional<Placement> upload();

    // Ends the frame (unmapping what is mapped); the buffers' fill stays.
    void reset();

    uint32 vertexCount() const { return m_frameVerticesBefore + m_batchVertexCount; }
    uint32 indexCount() const { return m_frameIndicesBefore + m_batchIndexCount; }
    std::size_t batchCount() const { return m_batches.size(); }
    // What the frame's draws wrote so far when every batch of the frame went
    // to the CPU arrays (no device buffers); indices count from the start of
    // their batch. Never past the arrays.
    std::span<const Vertex2D> vertices() const
    {
        return {m_vertices.data(), std::min<std::size_t>(m_vertices.size(), vertexCount())};
    }
    std::span<const uint32> indices() const
    {
        return {m_indices.data(), std::min<std::size_t>(m_indices.size(), indexCount())};
    }
    // What the open batch's draws wrote so far, in the CPU arrays or in its
    // mapped pair (indices count from the batch's start); empty once the
    // batch is closed or unmapped for the replay.
    std::span<const Vertex2D> openBatchVertices() const
    {
        return m_open ? std::span<const Vertex2D>{m_batchVertices, m_batchVertexCount} : std::span<const Vertex2D>{};
    }
    std::span<const uint32> openBatchIndices() const
    {
        return m_open ? std::span<const uint32>{m_batchIndices, m_batchIndexCount} : std::span<const uint32>{};
    }

    std::size_t pairCount() const { return m_pairs.size(); }
    // The buffers of a pair; null for a pair not made.
    std::shared_ptr<platform::gpu::Buffer> vertexBuffer(std::size_t pair = 0) const;
    std::shared_ptr<platform::gpu::Buffer> indexBuffer(std::size_t pair = 0) const;
    // The prebuilt indices of QuadCount quads (0, 1, 2, 2, 1, 3 over each
    // four vertices), for the quads of custom vertex shaders.
    const std::shared_ptr<platform::gpu::Buffer>& quadIndexBuffer() const { return m_quadIndexBuffer; }

private:
    struct BufferPair
    {
        std::shared_ptr<platform::gpu::Buffer> vertices;
        std::shared_ptr<platform::gpu::Buffer> indices;
        // Where the data drawn from the pair so far ends.
        uint32 vertexFill = 0;
        uint32 indexFill = 0;
    };

    struct Batch
    {
        bool placed = false;
        std::size_t pair = 0;
        uint32 vertexStart = 0;
        uint32 indexStart = 0;
    };

    std::optional<Reservation> reserveInNewRoom(uint32 vertexCount, uint32 indexCount, bool& closedBatch);
    // Gives the open batch its storage, room for at least the first draw.
    void openBatch(uint32 vertexCount, uint32 indexCount);
    [[nodiscard]] bool mapPair(std::size_t pair, uint32 vertexCount, uint32 indexCount);
    void useCpuArrays(uint32 vertexCount, uint32 indexCount);
    void closeBatch();
    // No open batch, nothing written in it, no room.
    void forgetOpenBatch();
    void unmapOpenBatch();
    // Appends a new pair to the pool; false when it cannot be made.
    [[nodiscard]] bool addPair();

    D3D11Device* m_device = nullptr;
    std::vector<BufferPair> m_pairs;
    std::shared_ptr<platform::gpu::Buffer> m_quadIndexBuffer;
    std::vector<Vertex2D> m_vertices;
    std::vector<uint32> m_indices;
    std::vector<Batch> m_batches;
    // The open batch: its storage, how much of it the batch may fill, how
    // much it has filled, and whether it is mapped.
    Vertex2D* m_batchVertices = nullptr;
    uint32* m_batchIndices = nullptr;
    uint32 m_vertexRoom = 0;
    uint32 m_indexRoom = 0;
    uint32 m_batchVertexCount = 0;
    uint32 m_batchIndexCount = 0;
    bool m_open = false;
    bool m_mapped = false;
    // The frame's vertices and indices in the batches before the open one.
    uint32 m_frameVerticesBefore = 0;
    uint32 m_frameIndicesBefore = 0;
    std::size_t m_nextPair = 0;
    std::size_t m_nextBatch = 0;
};

} // namespace sorv
