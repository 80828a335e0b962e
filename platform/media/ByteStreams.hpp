#pragma once
// What the media layer reads from and writes to: the engine's readers and
// writers behind two small interfaces, so that the library never opens a
// file or follows a protocol of its own.

#include <cstddef>
#include <cstdint>

namespace sorv::platform::media {

class ByteInput
{
public:
    virtual ~ByteInput() = default;
    // -1 when the size is unknown.
    virtual std::int64_t size() = 0;
    virtual std::int64_t position() = 0;
    // False when the position is outside 0..size.
    virtual bool seek(std::int64_t position) = 0;
    // Up to count bytes; 0 at the end, -1 on an error.
    virtual std::int64_t read(void* buffer, std::int64_t count) = 0;
};

class ByteOutput
{
public:
    virtual ~ByteOutput() = default;
    virtual std::int64_t size() = 0;
    virtual std::int64_t position() = 0;
    virtual bool seek(std::int64_t position) = 0;
    // False when not every byte was taken.
    [[nodiscard]] virtual bool write(const void* data, std::size_t count) = 0;
};

} // namespace sorv::platform::media
