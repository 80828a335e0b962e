#pragma once
// Streams for the codec tests: the bytes a MemoryWriter collected, and a
// writer that accepts only a limited number of bytes, like a full disk.

#include "engine/core/ByteArray.hpp"
#include "engine/core/IWriter.hpp"
#include "engine/core/MemoryWriter.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace sorv::test {

using Bytes = std::vector<uint8>;

// Everything written so far; the writer is left empty.
inline Bytes TakeBytes(MemoryWriter& writer)
{
    const ByteArray bytes = writer.takeBytes();
    return Bytes(bytes.data(), bytes.data() + bytes.size());
}

// What the decoder makes of the bytes, read from memory.
template <class Decoder> auto DecodeWith(Decoder decode, Bytes bytes)
{
    ByteArray reader(std::move(bytes));
    return decode(reader);
}

class LimitedWriter final : public IWriter
{
public:
    explicit LimitedWriter(std::size_t capacity) : m_capacity(capacity) {}

    bool isOpened() const override { return true; }
    int64 size() override { return static_cast<int64>(m_bytes.size()); }
    int64 getPos() override { return static_cast<int64>(m_bytes.size()); }
    bool setPos(int64 pos) override { return pos == static_cast<int64>(m_bytes.size()); }
    std::size_t write(const void* src, std::size_t size) override
    {
        const std::size_t n = std::min(size, m_capacity - m_bytes.size());
        const auto* bytes = static_cast<const uint8*>(src);
        m_bytes.insert(m_bytes.end(), bytes, bytes + n);
        return n;
    }

private:
    std::size_t m_capacity;
    std::vector<uint8> m_bytes;
};

} // namespace sorv::test
