#pragma once
// Little-endian fields of the binary image headers.

#include "engine/core/IReader.hpp"
#include "engine/core/IWriter.hpp"
#include "engine/core/Types.hpp"

namespace sorv::imageImpl {

inline uint16 ReadLE16(const uint8* p)
{
    return static_cast<uint16>(p[0] | (p[1] << 8));
}

inline uint32 ReadLE32(const uint8* p)
{
    return uint32(p[0]) | (uint32(p[1]) << 8) | (uint32(p[2]) << 16) | (uint32(p[3]) << 24);
}

inline void WriteLE16(uint8* p, uint32 value)
{
    p[0] = static_cast<uint8>(value);
    p[1] = static_cast<uint8>(value >> 8);
}

inline void WriteLE32(uint8* p, uint32 value)
{
    for (int i = 0; i < 4; ++i)
    {
        p[i] = static_cast<uint8>(value >> (8 * i));
    }
}

// True when the writer took every byte; a short write (a full disk) is a failure.
[[nodiscard]] inline bool WriteAll(IWriter& writer, const void* bytes, std::size_t size)
{
    return size == 0 || writer.write(bytes, size) == size;
}

// Reads exactly size bytes at the reader's position.
[[nodiscard]] inline bool ReadExactly(IReader& reader, void* bytes, int64 size)
{
    return size == 0 || reader.read(bytes, size) == size;
}

} // namespace sorv::imageImpl
