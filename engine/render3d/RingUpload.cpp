/*
 * Copies one segment into the ring and returns its start; the write position comes by value, so
 * the caller advances it.
 */
#include "engine/render3d/RingUpload.hpp"

#include "platform/gpu/DeviceContext.hpp"

#include <cstring>

namespace sorv {

namespace gpu = platform::gpu;

std::optional<uint32> CopyIntoRing(gpu::DeviceContext& context, gpu::Buffer& buffer, uint32 writePosition,
                                   uint32 ringSize, const void* elements, uint32 count, std::size_t elementSize)
{
    // Added in 64 bits so the sum cannot wrap. In a ring of 100, 30 elements at 70 still fit; at
    // 71 they start over at 0.
    const bool fits = uint64{writePosition} + count <= ringSize;
    const uint32 position = fits ? writePosition : 0;
    gpu::MappedSubresource mapped;
    if (gpu::Failed(
            context.map(buffer, 0, fits ? gpu::MapType::WriteNoOverwrite : gpu::MapType::WriteDiscard, 0, &mapped)))
    {
        return std::nullopt;
    }
    std::memcpy(static_cast<std::byte*>(mapped.data) + std::size_t{position} * elementSize, elements,
                std::size_t{count} * elementSize);
    context.unmap(buffer, 0);
    return position;
}

} // namespace sorv
