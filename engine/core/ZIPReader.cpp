/*
 * Opens a ZIP archive, decodes its entry names once, and writes entries to files or hands back
 * their bytes. Both open() overloads drop the archive held before and set opened last, when the
 * archive has been read and its names collected. The extracting methods check opened first, then
 * go through writeEntry(), which replaces a target whole or leaves it alone. The state is shared
 * between copies, so opening another archive through one copy changes what the others see.
 */
#include "engine/core/ZIPReader.hpp"

#include "engine/core/BinaryReader.hpp"
#include "engine/core/BinaryWriter.hpp"
#include "engine/core/EmbeddedFile.hpp"
#include "engine/core/FileSystem.hpp"
#include "platform/system/ZipArchive.hpp"

#include <algorithm>

namespace sorv {

namespace {

// An entry name that would leave the target folder: absolute, with a ".."
// component, or cut short by a NUL when it becomes a system path.
bool IsUnsafeEntryName(StringView name)
{
    if (name.empty() || name.front() == u'/' || name.find(u'\0') != StringView::npos)
    {
        return true;
    }
    std::size_t start = 0;
    // The bound is inclusive so that an empty part after a final slash ends the loop normally.
    // "a/.." is cut into "a" and ".." and refused; "a..b" passes, since only a whole component
    // counts.
    while (start <= name.size())
    {
        std::size_t end = name.find(u'/', start);
        if (end == StringView::npos)
        {
            end = name.size();
        }
        if (name.substr(start, end - start) == u"..")
        {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// Unflagged names come from tools that wrote the system's own encoding: a
// Unicode path field settles it; failing that, a name that is well-formed
// UTF-8 and not plain ASCII was written on a UTF-8 system (CP932 names
// rarely form valid UTF-8); any other name is CP932.
String EntryName(const platform::ZipArchive::Entry& entry)
{
    if (entry.utf8Name)
    {
        return FromUTF8(entry.name);
    }
    if (entry.unicodePath)
    {
        return FromUTF8(*entry.unicodePath);
    }
    const bool ascii =
        std::all_of(entry.name.begin(), entry.name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // FromUTF8 replaces every ill-formed sequence, so only well-formed
    // bytes come back unchanged.
    if (!ascii && ToUTF8(FromUTF8(entry.name)) == entry.name)
    {
        return FromUTF8(entry.name);
    }
    return Widen(entry.name);
}

// An empty folder stays empty: a slash added to it would turn the working directory into the root.
FilePath WithTrailingSlash(const FilePath& folder)
{
    return (folder.isEmpty() || folder.endsWith(u"/")) ? folder : folder + u'/';
}

} // namespace

class ZIPReader::CZIPReader
{
public:
    platform::ZipArchive archive;
    // names[i] belongs to archive entry i, and the same index is used for both. Entries with an
    // empty name therefore keep their place here and are skipped on extraction instead.
    Array<String> names;
    FilePath path;
    bool opened = false;

    void close()
    {
        archive.close();
        names.clear();
        path.clear();
        opened = false;
    }

    // Appends without clearing, so close() must have emptied names first, as both open() overloads
    // see to.
    void collectNames()
    {
        for (const platform::ZipArchive::Entry& entry : archive.entries())
        {
            names.push_back(EntryName(entry));
        }
    }

    // The entry's bytes into target, whole or not at all.
    bool writeEntry(std::size_t index, const FilePath& target)
    {
        // A trailing slash marks a folder, which has no bytes to write. It is the target that
        // decides, so a name chosen by the caller can ask for a folder too.
        if (target.endsWith(u"/"))
        {
            return FileSystem::CreateDirectories(target);
        }
        if (!FileSystem::CreateParentDirectories(target))
        {
            return false;
        }
        BinaryWriter writer(target, OpenMode::Replace);
        // When the target cannot be opened, the entry is not read at all. A short write makes the
        // callback return false.
        const bool read = writer.isOpened() && archive.readEntry(index, [&writer](const void* data, std::size_t size)
                                                                 { return writer.write(data, size) == size; });
        if (!read)
        {
            writer.discard(); // never half an entry in place
            return false;
        }
        // With Replace the new file takes the old one's place at this point, so a failed close is
        // a failed entry.
        return writer.close();
    }
};

ZIPReader::ZIPReader() : m_impl(std::make_shared<CZIPReader>())
{
}

ZIPReader::ZIPReader(const FilePath& path) : ZIPReader()
{
    // The object tells through isOpened().
    static_cast<void>(open(path));
}

bool ZIPReader::open(const FilePath& path)
{
    if (IsEmbeddedPathSyntax(path))
    {
        if (!FileSystem::IsEmbedded(path))
        {
            // Returning early skips the other overload, so the archive held before is closed here;
            // a failed open leaves the reader closed on this path as well.
            m_impl->close();
            return false;
        }
        BinaryReader reader(path);
        // The reader may go out of scope afterwards because this overload copies the bytes into
        // memory.
        return open(reader);
    }
    CZIPReader& impl = *m_impl;
    impl.close();
    if (!impl.archive.openFile(ToUTF8(path)))
    {
        return false;
    }
    impl.collectNames();
    impl.path = path;
    impl.opened = true;
    return true;
}

bool ZIPReader::open(IReader& source)
{
    CZIPReader& impl = *m_impl;
    impl.close();
    if (!source.isOpened())
    {
        return false;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(std::max<int64>(source.size(), 0)));
    // The buffer was sized for the whole source, but reading starts at its current position: with
    // 100 bytes and position 40, 60 arrive and the rest is trimmed. A negative result counts as 0.
    bytes.resize(static_cast<std::size_t>(std::max<int64>(source.read(bytes.data(), source.size()), 0)));
    if (!impl.archive.openMemory(std::move(bytes)))
    {
        return false;
    }
    impl.collectNames();
    impl.path = u"(ByteArray)";
    impl.opened = true;
    return true;
}

bool ZIPReader::isOpened() const
{
    return m_impl->opened;
}

FilePath ZIPReader::path() const
{
    return m_impl->path;
}

const Array<String>& ZIPReader::names() const
{
    return m_impl->names;
}

bool ZIPReader::extract(uint32 index, const FilePath& folder, const FilePath& name) const
{
    CZIPReader& impl = *m_impl;
    if (!impl.opened || index >= impl.names.size() || impl.names[index].isEmpty())
    {
        return false;
    }
    const String& entryName = impl.names[index];
    // The check applies to the archive's own name; a name passed by the caller is used as given.
    if (name.isEmpty() && IsUnsafeEntryName(entryName))
    {
        return false;
    }
    return impl.writeEntry(index, WithTrailingSlash(folder) + (name.isEmpty() ? entryName : name));
}

bool ZIPReader::read(uint32 index, Array<uint8>& bytes) const
{
    CZIPReader& impl = *m_impl;
    // Emptied before any check, so a refused call does not leave the caller with old contents.
    bytes.clear();
    if (!impl.opened || index >= impl.names.size() || impl.names[index].endsWith(u"/"))
    {
        return false;
    }
    const bool complete = impl.archive.readEntry(index,
                                                 [&bytes](const void* data, std::size_t size)
                                                 {
                                                     const auto* first = static_cast<const uint8*>(data);
                                                     // Appends, so an entry delivered in several pieces
                                                     // comes out in order.
                                                     bytes.insert(bytes.end(), first, first + size);
                                                     return true;
                                                 });
    if (!complete)
    {
        // Pieces received before the failure are dropped.
        bytes.clear();
    }
    return complete;
}

bool ZIPReader::extractAll(const FilePath& folder) const
{
    CZIPReader& impl = *m_impl;
    if (!impl.opened)
    {
        return false;
    }
    // Stays empty for an empty folder, which leaves the entry names relative to the working
    // directory.
    FilePath base;
    if (!folder.isEmpty())
    {
        // What cannot be made is caught by the check of base below.
        static_cast<void>(FileSystem::CreateParentDirectories(folder));
        base = WithTrailingSlash(FileSystem::FullPath(folder));
        if (!FileSystem::Exists(base) && !FileSystem::CreateDirectories(base))
        {
            return false;
        }
    }
    bool complete = true;
    for (std::size_t i = 0; i < impl.names.size(); ++i)
    {
        const String& entryName = impl.names[i];
        if (entryName.isEmpty())
        {
            // An entry without a name is passed over and does not make the result false, unlike a
            // refused one.
            continue;
        }
        // The name is tested first, so a refused entry never reaches the disk. Either failure just
        // clears the flag and the loop goes on.
        if (IsUnsafeEntryName(entryName) || !impl.writeEntry(i, base + entryName))
        {
            complete = false;
        }
    }
    return complete;
}

} // namespace sorv
