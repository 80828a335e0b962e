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
    // Hands on whatever the writer holds back; true when the writer is open
    // and every byte it accepted so far has reached its sink. A failure is
    // sticky: once a byte is lost, the answer stays false.
    [[nodiscard]] virtual bool flush() { return isOpened(); }

    std::size_t write(const Array<uint8>& bytes) { return bytes.empty() ? 0 : write(bytes.data(), bytes.size()); }
};

} // namespace sorv
