/*
 * Keeps the bytes, the read position and the opened flag in one shared state object. Both create
 * overloads change that object in place instead of replacing it, so every copy sees the new
 * content. Reads go through one clamped copy: read also moves the position, while lookahead leaves
 * it alone.
 */
#include "engine/core/ByteArray.hpp"

#include "engine/core/BinaryWriter.hpp"
#include "engine/core/SaturatingAdd.hpp"

#include <algorithm>
#include <cstring>

namespace sorv {

class ByteArray::CByteArray
{
public:
    Array<uint8> bytes;
    int64 position = 0;
    bool opened = false;

    int64 count() const { return static_cast<int64>(bytes.size()); }

    // The clamped copy every read goes through.
    int64 copy(void* dst, int64 pos, int64 size) const
    {
        if (!dst || pos < 0 || size <= 0 || pos >= count())
        {
            return 0;
        }
        // The subtraction cannot overflow as pos + size could. With 10 bytes, pos 8 and size 5
        // this gives min(5, 2) = 2.
        const int64 n = std::min(size, count() - pos);
        std::memcpy(dst, bytes.data() + pos, static_cast<std::size_t>(n));
        return n;
    }
};

ByteArray::ByteArray() : m_impl(std::make_shared<CByteArray>())
{
}

ByteArray::ByteArray(Array<uint8>&& bytes) : ByteArray()
{
    create(std::move(bytes));
}

ByteArray::ByteArray(const void* data, int64 size) : ByteArray()
{
    // The object tells through isOpened().
    static_cast<void>(create(data, size));
}

bool ByteArray::create(Array<uint8>&& bytes)
{
    m_impl->bytes = std::move(bytes);
    m_impl->position = 0;
    m_impl->opened = true;
    return true;
}

bool ByteArray::create(const void* data, int64 size)
{
    m_impl->position = 0;
    // Size 0 with a non-null pointer passes and gives an opened, empty array.
    if (!data || size < 0)
    {
        m_impl->bytes.clear();
        m_impl->opened = false;
        return false;
    }
    const auto* first = static_cast<const uint8*>(data);
    m_impl->bytes.assign(first, first + size);
    m_impl->opened = true;
    return true;
}

const uint8* ByteArray::data() const
{
    return m_impl->bytes.data();
}

bool ByteArray::save(const FilePath& path) const
{
    BinaryWriter writer(path, OpenMode::Replace);
    const std::size_t count = m_impl->bytes.size();
    // An empty array skips the write, so its result rests on close alone, which is false when the
    // open failed.
    const bool written = count == 0 || writer.write(m_impl->bytes.data(), count) == count;
    // close stands first so that it runs even after a short write.
    return writer.close() && written;
}

bool ByteArray::isOpened() const
{
    return m_impl->opened;
}

int64 ByteArray::size() const
{
    return m_impl->count();
}

int64 ByteArray::getPos() const
{
    return m_impl->position;
}

bool ByteArray::setPos(int64 pos)
{
    if (pos < 0 || pos > m_impl->count())
    {
        return false;
    }
    m_impl->position = pos;
    return true;
}

int64 ByteArray::skip(int64 offset)
{
    m_impl->position = SaturatingAdd(m_impl->position, offset);
    return m_impl->position;
}

// The position follows pos even when nothing is read: with 10 bytes, pos 20 returns 0 and leaves
// the position at 20. A null dst or a negative pos changes nothing.
int64 ByteArray::read(void* dst, int64 pos, int64 size)
{
    if (!dst || pos < 0)
    {
        return 0;
    }
    m_impl->position = pos;
    const int64 n = m_impl->copy(dst, pos, size);
    m_impl->position += n;
    return n;
}

int64 ByteArray::lookahead(void* dst, int64 pos, int64 size) const
{
    return m_impl->copy(dst, pos, size);
}

} // namespace sorv
