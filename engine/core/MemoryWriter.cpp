/*
 * Keeps written bytes in a growing array with a position that write() advances and setPos() moves.
 * Both live in one shared object, so taking the bytes or moving the position through one copy of a
 * writer shows in all its copies. The position stays between 0 and the size.
 */
#include "engine/core/MemoryWriter.hpp"

#include <cstring>

namespace sorv {

class MemoryWriter::CMemoryWriter
{
public:
    Array<uint8> bytes;
    int64 position = 0;
};

MemoryWriter::MemoryWriter() : m_impl(std::make_shared<CMemoryWriter>())
{
}

ByteArray MemoryWriter::takeBytes()
{
    ByteArray result(std::move(m_impl->bytes));
    m_impl->bytes = {};
    m_impl->position = 0;
    return result;
}

int64 MemoryWriter::size()
{
    return static_cast<int64>(m_impl->bytes.size());
}

int64 MemoryWriter::getPos()
{
    return m_impl->position;
}

bool MemoryWriter::setPos(int64 pos)
{
    if (pos < 0 || pos > size())
    {
        return false;
    }
    m_impl->position = pos;
    return true;
}

std::size_t MemoryWriter::write(const void* src, std::size_t size)
{
    CMemoryWriter& impl = *m_impl;
    const auto pos = static_cast<std::size_t>(impl.position);
    // Compared by subtraction because pos + size could wrap around.
    if (!src || size == 0 || size > impl.bytes.max_size() - pos)
    {
        return 0;
    }
    // Writing 4 bytes at position 2 of 5 grows the data to 6; writing 2 at position 1 leaves 5.
    if (pos + size > impl.bytes.size())
    {
        impl.bytes.resize(pos + size);
    }
    std::memcpy(impl.bytes.data() + pos, src, size);
    impl.position += static_cast<int64>(size);
    return size;
}

} // namespace sorv
