/*
 * Reads from either an open file or a span of bytes inside the executable, chosen by the syntax of
 * the path in open(). Both kinds end in CBinaryReader::readAt, which takes an explicit position;
 * read() then moves the shared position, while lookahead() does not. Since copies share one
 * CBinaryReader, opening, closing or seeking through one copy shows in the others.
 */
#include "engine/core/BinaryReader.hpp"

#include "engine/core/EmbeddedFile.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SaturatingAdd.hpp"
#include "platform/system/PosixFile.hpp"

#include <algorithm>
#include <cstring>
#include <span>

namespace sorv {

namespace {

// Message-table lines of the "-BinaryReader" section.
constexpr uint32 ReaderOpenFailedLine = 14;
constexpr uint32 LoadFailedLine = 17;

} // namespace

class BinaryReader::CBinaryReader
{
public:
    platform::PosixFile file;
    std::span<const uint8> resource; // the bytes in the executable; unused for files
    bool isResource = false;
    FilePath path;
    int64 size = 0;
    int64 position = 0;
    bool opened = false;

    void close()
    {
        // Closing what was only read loses nothing.
        static_cast<void>(file.close());
        resource = {};
        isResource = false;
        path.clear();
        size = 0;
        position = 0;
        opened = false;
    }

    // Leaves position alone, which lets lookahead() use it too. The file branch leaves the end of
    // the file to PosixFile, while the resource branch has to cut the count itself: at 95 of 100
    // bytes, a request for 20 copies 5.
    int64 readAt(void* dst, int64 pos, int64 count) const
    {
        if (!opened || !dst || pos < 0 || count <= 0)
        {
            return 0;
        }
        if (!isResource)
        {
            return file.readAt(dst, pos, count);
        }
        if (pos >= size)
        {
            return 0;
        }
        const int64 n = std::min(count, size - pos);
        std::memcpy(dst, resource.data() + pos, static_cast<std::size_t>(n));
        return n;
    }
};

BinaryReader::BinaryReader() : m_impl(std::make_shared<CBinaryReader>())
{
}

BinaryReader::BinaryReader(const FilePath& path) : BinaryReader()
{
    // The object tells through isOpened().
    static_cast<void>(open(path));
}

bool BinaryReader::open(const FilePath& path)
{
    CBinaryReader& impl = *m_impl;
    // Done before the path is looked at, so a failed open leaves a closed reader with size and
    // position 0.
    impl.close();
    if (IsEmbeddedPathSyntax(path))
    {
        const std::span<const uint8> bytes = FindEmbeddedFile(path);
        // Tests the pointer, not the length, so a present resource of zero bytes with a non-null
        // pointer still opens.
        if (!bytes.data())
        {
            Logger::WriteMessage(LogLevel::Fail, LoadFailedLine, path);
            return false;
        }
        impl.resource = bytes;
        impl.isResource = true;
        impl.size = static_cast<int64>(bytes.size());
    }
    else
    {
        impl.file = platform::PosixFile::OpenForReading(ToUTF8(path));
        const int64 size = impl.file.size();
        if (!impl.file.isOpen() || size < 0)
        {
            // A reader's close loses nothing; the failed open is logged here.
            static_cast<void>(impl.file.close());
            Logger::WriteMessage(LogLevel::Fail, ReaderOpenFailedLine, path);
            return false;
        }
        impl.size = size;
    }
    impl.path = path;
    impl.opened = true;
    return true;
}

void BinaryReader::close()
{
    m_impl->close();
}

ByteArray BinaryReader::readAll()
{
    // Position 0 is valid even for an empty file, so this fails only on a closed reader.
    if (!setPos(0))
    {
        return ByteArray();
    }
    Array<uint8> bytes(static_cast<std::size_t>(m_impl->size));
    const int64 n = read(bytes.data(), static_cast<int64>(bytes.size()));
    // A file that shrank since it was opened gives only what is there.
    bytes.resize(static_cast<std::size_t>(n));
    return ByteArray(std::move(bytes));
}

bool BinaryReader::isOpened() const
{
    return m_impl->opened;
}

int64 BinaryReader::size() const
{
    return m_impl->size;
}

int64 BinaryReader::getPos() const
{
    return m_impl->position;
}

bool BinaryReader::setPos(int64 pos)
{
    // The end itself is a valid position; reads there give 0.
    if (!m_impl->opened || pos < 0 || pos > m_impl->size)
    {
        return false;
    }
    m_impl->position = pos;
    return true;
}

int64 BinaryReader::skip(int64 offset)
{
    CBinaryReader& impl = *m_impl;
    if (!impl.opened)
    {
        return impl.position;
    }
    // From position 90 of 100, skip(20) puts a resource at 100 and a file at 110. With skip(-200)
    // a resource goes to 0, while a file stays at 90.
    const int64 target = SaturatingAdd(impl.position, offset);
    if (impl.isResource)
    {
        impl.position = std::clamp<int64>(target, 0, impl.size);
    }
    else if (target >= 0)
    {
        impl.position = target;
    }
    return impl.position;
}

int64 BinaryReader::read(void* dst, int64 pos, int64 size)
{
    if (!m_impl->opened || pos < 0)
    {
        return 0;
    }
    const int64 n = m_impl->readAt(dst, pos, size);
    // Counts from pos, not from the former position: a read at 40 that gets 6 bytes leaves 46. A
    // read that gets nothing still moves the position to pos.
    m_impl->position = pos + n;
    return n;
}

int64 BinaryReader::lookahead(void* dst, int64 pos, int64 size) const
{
    return m_impl->readAt(dst, pos, size);
}

} // namespace sorv
