#pragma once
// A writable byte sink: a file or a growing block of memory.

#include "engine/core/Array.hpp"
#include "engine/core/Types.hpp"

namespace sorv {

class IWriter
{
public:
    virtual ~IWriter() = default;
    virtual bool isOpened() const = 0;
    virtual int64 size() = 0;
    virtual int64 getPos() = 0;
    // False when pos is below 0 or beyond the size.
    virtual bool setPos(int64 pos) = 0;
    // Returns the count of bytes accepted.
    virtual std::size_t write(const void* src, std::size_t size) = 0;

    std::size_t write(const Array<uint8>& bytes) { return bytes.empty() ? 0 : write(bytes.data(), bytes.size()); }
};

} // namespace sorv
