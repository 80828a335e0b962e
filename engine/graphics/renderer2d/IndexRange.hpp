#pragma once
// IndexRange: the part of an index list a draw takes, and whether its
// indices all name a vertex that exists. An index past the vertices would
// make the GPU read whatever other draws left in the buffer, so such a
// draw is dropped whole.

#include "engine/core/Types.hpp"

#include <cstddef>
#include <span>

namespace sorv {

struct IndexRange
{
    uint32 start = 0;
    uint32 count = 0;

    // From start on, at most count indices and none past the end of a list
    // of `total`; empty when start is at or beyond the end.
    static IndexRange Within(std::size_t total, uint32 start, uint32 count);

    friend constexpr bool operator==(const IndexRange&, const IndexRange&) = default;
};

// True when every index is below vertexCount.
bool AllIndicesBelow(std::span<const uint32> indices, std::size_t vertexCount);

} // namespace sorv
