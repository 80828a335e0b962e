/*
 * Halves both sides, holding each at 1, until both are 1: 8 x 2 gives 4 levels, 0 x 0 gives 1.
 */
#include "platform/gpu/ResourceDesc.hpp"

#include <algorithm>

namespace sorv::platform::gpu {

std::uint32_t FullMipChainLength(std::uint32_t width, std::uint32_t height)
{
    std::uint32_t levels = 1;
    while (width > 1 || height > 1)
    {
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
        ++levels;
    }
    return levels;
}

} // namespace sorv::platform::gpu
