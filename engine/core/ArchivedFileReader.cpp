/*
 * Presents a byte range of a shared source as a reader of its own. The constructor fits the range
 * inside the source, available() cuts each request to the range, and read() and lookahead() then
 * add m_offset to reach the source. m_pos belongs to this object, so readers sharing a source keep
 * separate positions.
 */
#include "engine/core/ArchivedFileReader.hpp"

#include "engine/core/SaturatingAdd.hpp"

#include <algorithm>

namespace sorv {

ArchivedFileReader::ArchivedFileReader(std::shared_ptr<IReader> source, uint64 offset, uint64 size)
    : m_source(std::move(source))
{
    if (!m_source)
    {
        return;
    }
    // Unsigned and without offset + size, so no value from a file can wrap.
    const auto total = static_cast<uint64>(std::max<int64>(m_source->size(), 0));
    offset = std::min(offset, total);
    // Needs the offset already limited, or the subtraction could wrap. With 1000 bytes in total,
    // offset 900 and size 300 leave a size of 100.
    size = std::min(size, total - offset);
    m_offset = static_cast<int64>(offset);
    m_size = static_cast<int64>(size);
}

int64 ArchivedFileReader::available(int64 pos, int64 size) const
{
    if (!m_source || pos < 0 || pos > m_size || size <= 0)
    {
        return 0;
    }
    return std::min(size, m_size - pos);
}

bool ArchivedFileReader::isOpened() const
{
    return m_source && m_source->isOpened();
}

int64 ArchivedFileReader::size() const
{
    return m_size;
}

int64 ArchivedFileReader::getPos() const
{
    return m_pos;
}

bool ArchivedFileReader::setPos(int64 pos)
{
    if (!m_source || pos < 0 || pos > m_size)
    {
        return false;
    }
    m_pos = pos;
    return true;
}

int64 ArchivedFileReader::skip(int64 offset)
{
    if (!m_source)
    {
        return 0;
    }
    // The saturating sum keeps a huge offset from overflowing before the clamp.
    m_pos = std::clamp<int64>(SaturatingAdd(m_pos, offset), 0, m_size);
    return m_pos;
}

int64 ArchivedFileReader::read(void* dst, int64 pos, int64 size)
{
    const int64 n = available(pos, size);
    // A negative result from the source is turned into 0.
    return n == 0 ? 0 : std::max<int64>(m_source->read(dst, m_offset + pos, n), 0);
}

bool ArchivedFileReader::supportsLookahead() const
{
    return m_source && m_source->supportsLookahead();
}

int64 ArchivedFileReader::lookahead(void* dst, int64 pos, int64 size) const
{
    const int64 n = available(pos, size);
    return n == 0 ? 0 : std::max<int64>(m_source->lookahead(dst, m_offset + pos, n), 0);
}

} // namespace sorv
