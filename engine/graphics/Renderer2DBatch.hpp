#pragma once
// Renderer2DBatch: the 2D renderer's vertices and indices. Draws write into
// CPU arrays that only grow and are reused every frame; at replay each
// batch goes to two dynamic GPU buffers with one map per buffer, appended
// behind the data already there (no-overwrite) or, when it does not fit in
// the rest, from the start with a discarding map.

#include "engine/core/Types.hpp"
#include "engine/graphics/Vertex2D.hpp"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace sorv
{

namespace platform::gpu
{
class Buffer;
class Device;
class DeviceContext;
} // namespace platform::gpu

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

    // Where the draws of an uploaded batch read in the GPU buffers.
    struct Placement
    {
        int32 baseVertex = 0;
        uint32 startIndex = 0;
    };

    Renderer2DBatch();

    // Makes the vertex, index and quad index buffers; false when one cannot be made.
    [[nodiscard]] bool createBuffers(platform::gpu::Device& device);

    // Room for one draw. Nothing (the draw is dropped) past the frame's
    // vertex limit, and for a draw larger than a batch, which could not be
    // uploaded in one. True for a draw that closed the open batch first:
    // the caller records the upload of the next batch before its draw.
    std::optional<Reservation> reserve(uint32 vertexCount, uint32 indexCount, bool& closedBatch);

    // Uploads the next batch of the frame; nothing when a buffer cannot be
    // mapped (the batch is passed over so that later batches upload their
    // own data).
    std::optional<Placement> upload(platform::gpu::DeviceContext& context);

    // Empties the CPU arrays for the next frame; the GPU positions stay.
    void reset();

    uint32 vertexCount() const { return m_vertexCount; }
    uint32 indexCount() const { return m_indexCount; }
    std::size_t batchCount() const { return m_batchStarts.size(); }
    // What the frame's draws wrote so far; indices count from the start of their batch.
    std::span<const Vertex2D> vertices() const { return {m_vertices.data(), m_vertexCount}; }
    std::span<const uint32> indices() const { return {m_indices.data(), m_indexCount}; }

    const std::shared_ptr<platform::gpu::Buffer>& vertexBuffer() const { return m_vertexBuffer; }
    const std::shared_ptr<platform::gpu::Buffer>& indexBuffer() const { return m_indexBuffer; }
    // The prebuilt indices of QuadCount quads (0, 1, 2, 2, 1, 3 over each
    // four vertices), for the quads of custom vertex shaders.
    const std::shared_ptr<platform::gpu::Buffer>& quadIndexBuffer() const { return m_quadIndexBuffer; }

private:
    struct BatchStart
    {
        uint32 vertex = 0;
        uint32 index = 0;
    };

    std::shared_ptr<platform::gpu::Buffer> m_vertexBuffer;
    std::shared_ptr<platform::gpu::Buffer> m_indexBuffer;
    std::shared_ptr<platform::gpu::Buffer> m_quadIndexBuffer;
    std::vector<Vertex2D> m_vertices;
    std::vector<uint32> m_indices;
    uint32 m_gpuIndexPosition = 0;
    uint32 m_gpuVertexPosition = 0;
    uint32 m_vertexCount = 0;
    uint32 m_indexCount = 0;
    uint32 m_batchVertexCount = 0;
    uint32 m_batchIndexCount = 0;
    uint32 m_nextBatch = 0;
    std::vector<BatchStart> m_batchStarts;
};

} // namespace sorv
