/*
 * Keeps a byte vector behind the engine's reader and writer interfaces, so codecs can run without
 * files. Each class owns its bytes and one position; the reader's read calls all end in the
 * positional lookahead, which does the bounds checks and the copying.
 */
#pragma once
// In-memory reader and writer for the codec tests.
// Temporary: to be replaced by ByteArray and MemoryWriter once they land.

#include "engine/core/IReader.hpp"
#include "engine/core/IWriter.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace sorv::test {

using Bytes = std::vector<uint8>;

class BytesReader final : public IReader
{
public:
    explicit BytesReader(Bytes bytes) : m_bytes(std::move(bytes)) {}

    bool isOpened() const override { return true; }
    int64 size() const override { return static_cast<int64>(m_bytes.size()); }
    int64 getPos() const override { return m_pos; }
    // The size itself is a valid position, the end of the data. A refused position leaves the old
    // one in place.
    bool setPos(int64 pos) override
    {
        if (pos < 0 || pos > size())
        {
            return false;
        }
        m_pos = pos;
        return true;
    }
    int64 skip(int64 offset) override { return m_pos += offset; }
    // The position moves to pos even when nothing can be read there.
    int64 read(void* dst, int64 pos, int64 count) override
    {
        m_pos = pos;
        return read(dst, count);
    }
    int64 read(void* dst, int64 count) override
    {
        const int64 n = lookahead(dst, m_pos, count);
        m_pos += n;
        return n;
    }
    bool supportsLookahead() const override { return true; }
    int64 lookahead(void* dst, int64 pos, int64 count) const override
    {
        if (pos < 0 || count <= 0 || pos >= size())
        {
            return 0;
        }
        // Near the end the count is cut short: 10 bytes, position 8 and a count of 5 copy 2.
        const int64 n = std::min(count, size() - pos);
        std::memcpy(dst, m_bytes.data() + pos, static_cast<std::size_t>(n));
        return n;
    }
    int64 lookahead(void* dst, int64 count) const override { return lookahead(dst, m_pos, count); }

private:
    Bytes m_bytes;
    int64 m_pos = 0;
};

class BytesWriter final : public IWriter
{
public:
    bool isOpened() const override { return true; }
    int64 size() override { return static_cast<int64>(m_bytes.size()); }
    int64 getPos() override { return m_pos; }
    bool setPos(int64 pos) override
    {
        if (pos < 0 || pos > size())
        {
            return false;
        }
        m_pos = pos;
        return true;
    }
    std::size_t write(const void* src, std::size_t count) override
    {
        // Writing inside the data overwrites it, and the vector grows only by what sticks out:
        // with 10 bytes and position 8, writing 4 replaces two and appends two. As setPos refuses
        // positions past the end, no gap can arise.
        if (m_bytes.size() < std::size_t(m_pos) + count)
        {
            m_bytes.resize(std::size_t(m_pos) + count);
        }
        std::memcpy(m_bytes.data() + m_pos, src, count);
        m_pos += static_cast<int64>(count);
        return count;
    }
    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
    int64 m_pos = 0;
};

} // namespace sorv::test
