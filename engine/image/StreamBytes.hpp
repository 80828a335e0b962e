#pragma once

#include "engine/core/Array.hpp"
#include "engine/core/IReader.hpp"

namespace sorv::imageImpl {

// Everything from the reader's position to its end, for libraries that
// decode from memory; false on a short read or an empty stream.
[[nodiscard]] inline bool ReadRemaining(IReader& reader, Array<uint8>& bytes)
{
    const int64 remaining = reader.size() - reader.getPos();
    if (remaining <= 0)
    {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(remaining));
    return reader.read(bytes.data(), remaining) == remaining;
}

} // namespace sorv::imageImpl
