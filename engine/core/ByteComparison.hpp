#pragma once
// Byte comparisons used by format detection.

#include "engine/core/Types.hpp"

#include <cstring>

namespace sorv {

// The first three bytes equal the three characters of magic ("ID3", "GIF").
inline bool MatchesMagic3(const uint8* bytes, const char* magic)
{
    return std::memcmp(bytes, magic, 3) == 0;
}

} // namespace sorv
