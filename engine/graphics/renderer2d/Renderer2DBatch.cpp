/*
 * Gives draws room for their vertices and indices, straight in a mapped pair of dynamic buffers
 * or, when no pair can be mapped, in CPU arrays. While recording, reserveInNewRoom opens a batch,
 * grows one held in CPU arrays, or closes it and opens the next. The open batch is the last entry
 * of m_batches, and the two m_frame...Before counters hold the totals of the closed ones.
 * finishRecording unmaps what is still open, upload then hands out one placement per batch in
 * recording order, and reset starts the next frame.
 */
#include "engine/graphics/renderer2d/Renderer2DBatch.hpp"

#include "engine/core/Format.hpp"
#include "engine/core/Logger.hpp"
#include "engine/graphics/D3D11Device.hpp"
#include "platform/gpu/Device.hpp"

#include <algorithm>

namespace sorv {

namespace gpu = platform::gpu;

namespace {

constexpr std::size_t InitialVertices = 4096;
constexpr std::size_t InitialIndices = 8192;

// Never shrinks. An empty array with initial 4096 and 9,000 needed goes 4096, 8192, 16384. The
// resize may move the storage, so pointers into the array must be taken again afterwards.
template <class T> void GrowByDoubling(std::vector<T>& array, std::size_t needed, std::size_t initial)
{
    std::size_t size = std::max(array.size(), initial);
    while (size < needed)
    {
        size *= 2;
    }
    if (size > array.size())
    {
        array.resize(size);
    }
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

// The whole buffer mapped for writing; null when the map fails.
template <class T> T* MapForWriting(gpu::DeviceContext& context, gpu::Buffer& buffer, gpu::MapType type)
{
    gpu::MappedSubresource mapped;
    if (gpu::Failed(context.map(buffer, 0, type, 0, &mapped)))
    {
        return nullptr;
    }
    return static_cast<T*>(mapped.data);
}

} // namespace

Renderer2DBatch::Renderer2DBatch()
{
    reset();
}

bool Renderer2DBatch::createBuffers(D3D11Device& device)
{
    gpu::Device* gpuDevice = device.getDevice();
    if (gpuDevice == nullptr)
    {
        return false;
    }
    // Set before addPair, which takes the device from it, and cleared again on failure so that
    // openBatch goes to the CPU arrays.
    m_device = &device;
    m_pairs.clear();
    const bool pairMade = addPair();

    std::vector<uint32> quadIndices;
    quadIndices.reserve(std::size_t{QuadCount} * 6);
    for (uint32 quad = 0; quad < QuadCount; ++quad)
    {
        // Four vertices a quad, the two triangles sharing the edge between the second and third:
        // quad 1 gives 4, 5, 6 and 6, 5, 7.
        const uint32 first = quad * 4;
        quadIndices.insert(quadIndices.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
    }
    gpu::BufferDesc desc;
    desc.byteWidth = static_cast<uint32>(quadIndices.size() * sizeof(uint32));
    desc.usage = gpu::Usage::Immutable;
    desc.bindFlags = gpu::BindFlag::IndexBuffer;
    const gpu::SubresourceData initial{quadIndices.data(), 0, 0};
    m_quadIndexBuffer = gpuDevice->createBuffer(desc, &initial).object;
    if (!pairMade || !m_quadIndexBuffer)
    {
        m_device = nullptr;
        return false;
    }
    // Run again now that m_device is set, since reset marks the frame's first batch as placed only
    // with a device.
    reset();
    return true;
}

bool Renderer2DBatch::addPair()
{
    gpu::Device* device = m_device->getDevice();
    if (device == nullptr)
    {
        return false;
    }
    // Each buffer holds one full batch, and a pair is kept only when both were made.
    BufferPair pair{MakeDynamicBuffer(*device, MaxBatchVertices * sizeof(Vertex2D), gpu::BindFlag::VertexBuffer),
                    MakeDynamicBuffer(*device, MaxBatchIndices * sizeof(uint32), gpu::BindFlag::IndexBuffer)};
    if (!pair.vertices || !pair.indices)
    {
        return false;
    }
    m_pairs.push_back(std::move(pair));
    return true;
}

std::optional<Renderer2DBatch::Reservation> Renderer2DBatch::reserveInNewRoom(uint32 vertexCount, uint32 indexCount,
                                                                              bool& closedBatch)
{
    closedBatch = false;
    // Refused before any state changes, so the open batch stays usable for smaller draws.
    if (vertexCount > MaxBatchVertices || indexCount > MaxBatchIndices)
    {
        Logger::Write(
            LogLevel::Warning,
            FormatWith(
                u"2D Renderer: 頂点 {} 個、インデックス {} 個の描画は 1 つのバッチに収まらないため描画しません。",
                vertexCount, indexCount));
        return std::nullopt;
    }
    // The frame limit spans all batches. The sum is taken in size_t so that a large count cannot
    // wrap below it.
    if (std::size_t{this->vertexCount()} + vertexCount > MaxFrameVertices)
    {
        return std::nullopt;
    }
    if (!m_open)
    {
        openBatch(vertexCount, indexCount);
    }
    else if (!m_batches.back().placed && m_batchVertexCount + vertexCount <= MaxBatchVertices &&
             m_batchIndexCount + indexCount <= MaxBatchIndices)
    {
        // Only a batch in CPU arrays can grow in place; a placed one is bound to the buffers it
        // was mapped in.
        useCpuArrays(vertexCount, indexCount);
    }
    else
    {
        // closeBatch appends the empty entry that openBatch then fills in. closedBatch tells the
        // caller that its draw begins another batch.
        closeBatch();
        closedBatch = true;
        openBatch(vertexCount, indexCount);
    }
    // Taken before the counts advance: after 8 vertices in this batch, the next draw gets base
    // vertex 8. The base counts from the batch's start, not the buffer's, which upload reports
    // separately.
    const Reservation reservation{m_batchVertices + m_batchVertexCount, m_batchIndices + m_batchIndexCount,
                                  m_batchVertexCount};
    m_batchVertexCount += vertexCount;
    m_batchIndexCount += indexCount;
    return reservation;
}

void Renderer2DBatch::openBatch(uint32 vertexCount, uint32 indexCount)
{
    m_open = true;
    // A new pair is made only when the frame has used all existing ones. m_nextPair moves on only
    // after a successful map, so a failed one leaves the pair for the next batch.
    if (m_device != nullptr && (m_nextPair < m_pairs.size() || addPair()) &&
        mapPair(m_nextPair, vertexCount, indexCount))
    {
        ++m_nextPair;
        return;
    }
    m_batches.back().placed = false;
    useCpuArrays(vertexCount, indexCount);
}

bool Renderer2DBatch::mapPair(std::size_t pairIndex, uint32 vertexCount, uint32 indexCount)
{
    BufferPair& pair = m_pairs[pairIndex];
    // Both buffers of the pair start again together. Were the indices to go
    // on behind the last frame's while the vertices start again (a full
    // batch of rectangles does every frame), they would walk through their
    // whole buffer, five frames of them, and on a driver that gives a
    // discarded buffer new storage each of those frames would write pages
    // never touched before (600 to 1,900 page faults in each of the first
    // frames on the no-op driver, against none once the buffers are warm).
    const bool fitsBehind =
        pair.vertexFill + vertexCount <= MaxBatchVertices && pair.indexFill + indexCount <= MaxBatchIndices;
    const uint32 vertexStart = fitsBehind ? pair.vertexFill : 0;
    const uint32 indexStart = fitsBehind ? pair.indexFill : 0;
    // No-overwrite promises the GPU that data already written stays untouched, so writing must
    // start at the fill. Discard gives up the old contents, so it may start at 0.
    const gpu::MapType type = fitsBehind ? gpu::MapType::WriteNoOverwrite : gpu::MapType::WriteDiscard;

    gpu::DeviceContext* taken = m_device->getContext();
    if (taken == nullptr)
    {
        return false;
    }
    gpu::DeviceContext& context = *taken;
    uint32* indices = MapForWriting<uint32>(context, *pair.indices, type);
    Vertex2D* vertices = indices != nullptr ? MapForWriting<Vertex2D>(context, *pair.vertices, type) : nullptr;
    // Both maps or neither: indices mapped without vertices are unmapped again, and the batch
    // entry is still unchanged for the fallback.
    if (vertices == nullptr)
    {
        if (indices != nullptr)
        {
            context.unmap(*pair.indices, 0);
        }
        return false;
    }
    m_batches.back() = Batch{true, pairIndex, vertexStart, indexStart};
    m_batchVertices = vertices + vertexStart;
    m_batchIndices = indices + indexStart;
    // Capped by the frame limit too, so that room left in the buffer cannot carry the frame past
    // it.
    m_vertexRoom = std::min(MaxBatchVertices - vertexStart, MaxFrameVertices - m_frameVerticesBefore);
    m_indexRoom = MaxBatchIndices - indexStart;
    m_mapped = true;
    return true;
}

void Renderer2DBatch::useCpuArrays(uint32 vertexCount, uint32 indexCount)
{
    GrowByDoubling(m_vertices, std::size_t{this->vertexCount()} + vertexCount, InitialVertices);
    GrowByDoubling(m_indices, std::size_t{this->indexCount()} + indexCount, InitialIndices);
    // Taken again because growing may have moved the arrays. The offset counts the vertices of
    // placed batches as well, so their stretch of the CPU arrays stays unused.
    m_batchVertices = m_vertices.data() + m_frameVerticesBefore;
    m_batchIndices = m_indices.data() + m_frameIndicesBefore;
    m_vertexRoom = static_cast<uint32>(std::min<std::size_t>(
        {MaxBatchVertices, m_vertices.size() - m_frameVerticesBefore, MaxFrameVertices - m_frameVerticesBefore}));
    m_indexRoom = static_cast<uint32>(std::min<std::size_t>(MaxBatchIndices, m_indices.size() - m_frameIndicesBefore));
}

void Renderer2DBatch::closeBatch()
{
    // Must come first: it needs the batch's counts, which forgetOpenBatch clears, and its entry at
    // the back of m_batches.
    unmapOpenBatch();
    m_frameVerticesBefore += m_batchVertexCount;
    m_frameIndicesBefore += m_batchIndexCount;
    forgetOpenBatch();
    m_batches.push_back(Batch{});
}

void Renderer2DBatch::forgetOpenBatch()
{
    m_batchVertexCount = 0;
    m_batchIndexCount = 0;
    m_batchVertices = nullptr;
    m_batchIndices = nullptr;
    m_vertexRoom = 0;
    m_indexRoom = 0;
    m_open = false;
}

void Renderer2DBatch::unmapOpenBatch()
{
    if (!m_mapped)
    {
        return;
    }
    const Batch& batch = m_batches.back();
    BufferPair& pair = m_pairs[batch.pair];
    if (gpu::DeviceContext* context = m_device->getContext())
    {
        context->unmap(*pair.indices, 0);
        context->unmap(*pair.vertices, 0);
    }
    // The next mapping of this pair starts here: a batch from 300 with 40 vertices leaves a fill
    // of 340.
    pair.vertexFill = batch.vertexStart + m_batchVertexCount;
    pair.indexFill = batch.indexStart + m_batchIndexCount;
    m_mapped = false;
}

void Renderer2DBatch::finishRecording()
{
    unmapOpenBatch();
    // A draw after this opens a new batch rather than writing behind the
    // unmapped one.
    m_vertexRoom = 0;
    // The batch's counts and entry stay, as only reset or closeBatch clears them.
    m_indexRoom = 0;
}

std::optional<Renderer2DBatch::Placement> Renderer2DBatch::upload()
{
    if (m_nextBatch >= m_batches.size())
    {
        return std::nullopt;
    }
    // The position advances for a batch in CPU arrays too, which yields no placement, so that
    // later calls still match their batches.
    const Batch& batch = m_batches[m_nextBatch++];
    if (!batch.placed)
    {
        return std::nullopt;
    }
    return Placement{static_cast<int32>(batch.vertexStart), batch.indexStart, batch.pair};
}

void Renderer2DBatch::reset()
{
    // Before the counts and m_batches are cleared, since it reads both. The pairs keep their
    // fills, so the next frame writes behind this one's data while it fits.
    unmapOpenBatch();
    m_frameVerticesBefore = 0;
    m_frameIndicesBefore = 0;
    forgetOpenBatch();
    m_nextPair = 0;
    m_nextBatch = 0;
    // A frame without draws binds the first pair and draws nothing from it.
    m_batches.assign(1, Batch{m_device != nullptr, 0, 0, 0});
}

std::shared_ptr<gpu::Buffer> Renderer2DBatch::vertexBuffer(std::size_t pair) const
{
    // Null for an index without a pair, as pair 0 is before any has been made.
    return pair < m_pairs.size() ? m_pairs[pair].vertices : nullptr;
}

std::shared_ptr<gpu::Buffer> Renderer2DBatch::indexBuffer(std::size_t pair) const
{
    return pair < m_pairs.size() ? m_pairs[pair].indices : nullptr;
}

} // namespace sorv
