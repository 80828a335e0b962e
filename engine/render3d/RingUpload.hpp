#pragma once
// One copy of a segment into a ring of a dynamic GPU buffer: behind what
// the ring holds with a no-overwrite map, or from its start with a
// discarding map when the segment does not fit behind it.

#include "engine/core/Types.hpp"

#include <cstddef>
#include <optional>

namespace sorv {

namespace platform::gpu {
class Buffer;
class DeviceContext;
} // namespace platform::gpu

// Where the segment now lies in the ring, counted in elements; nothing when
// the map failed.
std::optional<uint32> CopyIntoRing(platform::gpu::DeviceContext& context, platform::gpu::Buffer& buffer,
                                   uint32 writePosition, uint32 ringSize, const void* elements, uint32 count,
                                   std::size_t elementSize);

} // namespace sorv
