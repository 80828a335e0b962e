#pragma once
// How many frames a decoder reserves before decoding: the stream's own
// total, but never more than its input could hold (a frame per 1/256 byte
// is beyond any codec this engine reads), so a forged total cannot decide
// an allocation. A negative total means the stream does not know.

#include "engine/core/Types.hpp"

#include <algorithm>

namespace sorv {

inline uint32 DecodeCapacity(int64 total, int64 inputBytes)
{
    if (total <= 0 || inputBytes <= 0)
    {
        return 0;
    }
    const int64 bound = inputBytes > INT64_MAX / 256 ? INT64_MAX : inputBytes * 256;
    return static_cast<uint32>(std::min<int64>({total, bound, INT32_MAX}));
}

} // namespace sorv
