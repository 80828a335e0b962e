/*
 * Keeps index draws inside their data, by clamping a range and by testing indices against a vertex
 * count.
 */
#include "engine/graphics/renderer2d/IndexRange.hpp"

#include <algorithm>

namespace sorv {

IndexRange IndexRange::Within(std::size_t total, uint32 start, uint32 count)
{
    if (start >= total)
    {
        return {};
    }
    // Cannot wrap, as start is below total: total 10, start 8, count 5 gives 2.
    const std::size_t left = total - start;
    return {start, static_cast<uint32>(std::min<std::size_t>(count, left))};
}

bool AllIndicesBelow(std::span<const uint32> indices, std::size_t vertexCount)
{
    return std::all_of(indices.begin(), indices.end(), [vertexCount](uint32 index) { return index < vertexCount; });
}

} // namespace sorv
