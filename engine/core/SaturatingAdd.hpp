#pragma once

#include "engine/core/Types.hpp"

#include <limits>

namespace sorv {

// a + b, held at the int64 limits instead of overflowing (positions moved
// by offsets that come from files).
inline int64 SaturatingAdd(int64 a, int64 b) noexcept
{
    int64 sum;
    if (__builtin_add_overflow(a, b, &sum))
    {
        return b > 0 ? std::numeric_limits<int64>::max() : std::numeric_limits<int64>::min();
    }
    return sum;
}

} // namespace sorv
