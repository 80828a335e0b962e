/*
 * Reads an archive's header and whole index into a map once, then hands out readers that cover one
 * file's offset and size in the shared source. Opening drops the previous archive first, lets
 * readIndex fill the map, and sets the source and the opened flag only when the whole index was
 * read; load relies on that flag. Source, map and flag live in one object that copies of a
 * FileArchive share, so opening through one copy changes what the others see.
 */
#include "engine/core/FileArchive.hpp"

#include "engine/core/BinaryReader.hpp"
#include "engine/core/Logger.hpp"

#include <cstring>
#include <unordered_map>

namespace sorv {

namespace {

// Message-table lines of the "-FileArchive" section.
constexpr uint32 HeaderReadFailedLine = 33;
constexpr uint32 HeaderFormatLine = 34;
constexpr uint32 HeaderVersionLine = 35;
constexpr uint32 IndexReadFailedLine = 36;
constexpr uint32 NameReadFailedLine = 37;
constexpr uint32 NotFoundLine = 38;

constexpr int64 HeaderSize = 24;
constexpr int64 EntryHeadSize = 24;
constexpr uint32 MaxNameLength = 4096;

// Builds the value by shifts, so neither the host's byte order nor the pointer's alignment
// matters: the bytes 01 02 00 00 give 0x0201, or 513.
uint32 LoadU32(const uint8* bytes)
{
    return static_cast<uint32>(bytes[0]) | (static_cast<uint32>(bytes[1]) << 8) |
           (static_cast<uint32>(bytes[2]) << 16) | (static_cast<uint32>(bytes[3]) << 24);
}

uint64 LoadU64(const uint8* bytes)
{
    return static_cast<uint64>(LoadU32(bytes)) | (static_cast<uint64>(LoadU32(bytes + 4)) << 32);
}

struct IndexEntry
{
    uint64 size;
    uint64 offset;
};

} // namespace

class FileArchive::CFileArchive
{
public:
    std::shared_ptr<IReader> source;
    std::unordered_map<String, IndexEntry> index;
    bool opened = false;

    void close()
    {
        source.reset();
        index.clear();
        opened = false;
    }

    // Reads the header and the index; logs and answers false at the first
    // fault.
    bool readIndex(IReader& reader)
    {
        uint8 header[HeaderSize];
        // Goes to the start whatever the source's position was; from here on the index is read in
        // sequence without another seek.
        if (!reader.setPos(0) || reader.read(header, HeaderSize) != HeaderSize)
        {
            Logger::WriteMessage(LogLevel::Fail, HeaderReadFailedLine);
            return false;
        }
        if (std::memcmp(header, "SVAF", 4) != 0)
        {
            Logger::WriteMessage(LogLevel::Fail, HeaderFormatLine);
            return false;
        }
        if (LoadU32(header + 4) != 0)
        {
            Logger::WriteMessage(LogLevel::Fail, HeaderVersionLine);
            return false;
        }
        const uint32 fileCount = LoadU32(header + 8);
        const auto archiveSize = static_cast<uint64>(reader.size());
        Array<uint8> name;
        for (uint32 i = 0; i < fileCount; ++i)
        {
            uint8 head[EntryHeadSize];
            if (reader.read(head, EntryHeadSize) != EntryHeadSize)
            {
                Logger::WriteMessage(LogLevel::Fail, IndexReadFailedLine);
                return false;
            }
            const uint32 nameLength = LoadU32(head + 4);
            // Checked before the length from the file sizes the buffer, which thus stays within 2
            // * 4096 = 8192 bytes.
            if (nameLength > MaxNameLength)
            {
                Logger::WriteMessage(LogLevel::Fail, NameReadFailedLine);
                return false;
            }
            name.resize(2 * std::size_t{nameLength});
            if (reader.read(name.data(), static_cast<int64>(name.size())) != static_cast<int64>(name.size()))
            {
                Logger::WriteMessage(LogLevel::Fail, IndexReadFailedLine);
                return false;
            }
            const IndexEntry entry{LoadU64(head + 8), LoadU64(head + 16)};
            // Data that would start beyond the archive is refused; data that
            // only runs past its end is cut by the reader.
            if (entry.offset > archiveSize)
            {
                // The name has already been read, so the reader stands at the next entry and the
                // rest of the index still loads. An offset equal to the archive's size is kept.
                continue;
            }
            String key(nameLength, u'\0');
            for (uint32 k = 0; k < nameLength; ++k)
            {
                // The low byte comes first: 61 00 becomes u'a'.
                key[k] = static_cast<char16_t>(name[2 * k] | (name[2 * k + 1] << 8));
            }
            index.emplace(std::move(key), entry); // the first of equal names stays
        }
        return true;
    }
};

FileArchive::FileArchive() : m_impl(std::make_shared<CFileArchive>())
{
}

FileArchive::FileArchive(const FilePath& path) : FileArchive()
{
    // The object tells through isOpened().
    static_cast<void>(open(path));
}

FileArchive::FileArchive(std::shared_ptr<IReader> source) : FileArchive()
{
    // The object tells through isOpened().
    static_cast<void>(open(std::move(source)));
}

bool FileArchive::open(const FilePath& path)
{
    return open(std::make_shared<BinaryReader>(path));
}

bool FileArchive::open(std::shared_ptr<IReader> source)
{
    CFileArchive& impl = *m_impl;
    impl.close();
    // A source that did not open has logged why.
    if (!source || !source->isOpened() || !impl.readIndex(*source))
    {
        // readIndex adds entries as it goes, so a fault in the third one would leave the first two
        // behind.
        impl.index.clear();
        return false;
    }
    impl.source = std::move(source);
    impl.opened = true;
    return true;
}

bool FileArchive::isOpened() const
{
    return m_impl->opened;
}

ArchivedFileReader FileArchive::load(StringView name) const
{
    if (!m_impl->opened)
    {
        return {};
    }
    // Only the requested name is lowered; the keys keep the case they have in the archive.
    const auto found = m_impl->index.find(String(name).lowercased());
    if (found == m_impl->index.end())
    {
        Logger::WriteMessage(LogLevel::Fail, NotFoundLine, name);
        return {};
    }
    return ArchivedFileReader(m_impl->source, found->second.offset, found->second.size);
}

} // namespace sorv
