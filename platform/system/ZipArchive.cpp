/*
 * Feeds minizip from a file or a memory block through callbacks, so the same listing and
 * extraction code serves both. Opening builds a fresh State, walks the central directory into
 * three parallel vectors and installs the State only when the walk succeeds; readEntry then uses
 * an index into entries() to find the saved position. The read position in ByteSource and
 * minizip's current entry are shared by all reads, so reads of one archive must not overlap,
 * neither from other threads nor from within a sink.
 */
#include "platform/system/ZipArchive.hpp"

#include "platform/system/PosixFile.hpp"
#include "platform/system/ZipExtraFields.hpp"

#include <cstring>
#include <unzip.h>

namespace sorv::platform {

namespace {

// What minizip reads through: a file or a block of memory, with a position.
struct ByteSource
{
    PosixFile file;
    std::vector<unsigned char> memory;
    bool inMemory = false;
    ZPOS64_T size = 0;
    ZPOS64_T position = 0;
};

// minizip hands the pointer returned here to the other callbacks as their stream, so they work on
// the ByteSource set as opaque. Write modes are refused.
voidpf ZCALLBACK OpenSource(voidpf opaque, const void*, int mode)
{
    return (mode & ZLIB_FILEFUNC_MODE_WRITE) ? nullptr : opaque;
}

uLong ZCALLBACK ReadSource(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto* source = static_cast<ByteSource*>(stream);
    if (source->position >= source->size)
    {
        return 0;
    }
    // Cuts the request at the end: with size 100 and position 90, a request for 64 gives 10. The
    // check above keeps the subtraction from wrapping.
    const ZPOS64_T n = std::min<ZPOS64_T>(size, source->size - source->position);
    std::int64_t got;
    if (source->inMemory)
    {
        std::memcpy(buffer, source->memory.data() + source->position, n);
        got = static_cast<std::int64_t>(n);
    }
    else
    {
        got = source->file.readAt(buffer, static_cast<std::int64_t>(source->position), static_cast<std::int64_t>(n));
    }
    source->position += static_cast<ZPOS64_T>(got);
    return static_cast<uLong>(got);
}

uLong ZCALLBACK WriteSource(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK TellSource(voidpf, voidpf stream)
{
    return static_cast<ByteSource*>(stream)->position;
}

long ZCALLBACK SeekSource(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* source = static_cast<ByteSource*>(stream);
    ZPOS64_T base = 0;
    switch (origin)
    {
    case ZLIB_FILEFUNC_SEEK_SET:
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = source->position;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = source->size;
        break;
    default:
        return -1;
    }
    // Unsigned sums wrap: minizip moves back (over an entry's extra fields,
    // once they are read) with the two's complement of the distance.
    const ZPOS64_T target = base + offset;
    // From position 100, an offset of 2^64 - 20 wraps to 80. Moving back past the start, say by 20
    // from 10, wraps to a huge value and is refused here along with targets beyond the end; the
    // end itself is allowed.
    if (target > source->size)
    {
        return -1;
    }
    source->position = target;
    return 0;
}

// Nothing to release: the ByteSource belongs to State, which outlives the minizip handle.
int ZCALLBACK CloseSource(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK SourceError(voidpf, voidpf)
{
    return 0;
}

constexpr uLong EncryptedFlag = 0x0001;
constexpr uLong UTF8NameFlag = 0x0800;

} // namespace

struct ZipArchive::State
{
    ByteSource source;
    unzFile archive = nullptr;
    std::vector<Entry> entries;
    // Same index as entries; OpenAndList pushes to all three vectors together.
    std::vector<unz64_file_pos> positions;
    std::vector<bool> encrypted;
};

ZipArchive::ZipArchive() = default;

ZipArchive::~ZipArchive()
{
    close();
}

void ZipArchive::close()
{
    if (m_state && m_state->archive)
    {
        // Comes before the reset, because minizip still holds a pointer to the source inside
        // State.
        unzClose(m_state->archive);
    }
    m_state.reset();
}

bool ZipArchive::isOpen() const
{
    return m_state != nullptr;
}

const std::vector<ZipArchive::Entry>& ZipArchive::entries() const
{
    static const std::vector<Entry> none;
    return m_state ? m_state->entries : none;
}

namespace {

// Opens the archive over the state's source and lists its central directory.
bool OpenAndList(unzFile& archive, ByteSource& source, std::vector<ZipArchive::Entry>& entries,
                 std::vector<unz64_file_pos>& positions, std::vector<bool>& encrypted)
{
    zlib_filefunc64_def functions{};
    functions.zopen64_file = OpenSource;
    functions.zread_file = ReadSource;
    functions.zwrite_file = WriteSource;
    functions.ztell64_file = TellSource;
    functions.zseek64_file = SeekSource;
    functions.zclose_file = CloseSource;
    functions.zerror_file = SourceError;
    functions.opaque = &source;
    // The name is only a label: OpenSource ignores it.
    archive = unzOpen2_64("archive", &functions);
    if (!archive)
    {
        return false;
    }
    int status = unzGoToFirstFile(archive);
    while (status == UNZ_OK)
    {
        unz_file_info64 info{};
        // The first call asks only for the lengths, so the strings can be sized before the second
        // fills them.
        if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        {
            return false;
        }
        std::string name(info.size_filename, '\0');
        std::string extra(info.size_file_extra, '\0');
        unz64_file_pos position{};
        if (unzGetCurrentFileInfo64(archive, &info, name.data(), static_cast<uLong>(name.size()), extra.data(),
                                    static_cast<uLong>(extra.size()), nullptr, 0) != UNZ_OK ||
            unzGetFilePos64(archive, &position) != UNZ_OK)
        {
            return false;
        }
        // Needs name intact, so it runs before the move below.
        std::optional<std::string> unicodePath = UnicodePathField(extra, name);
        entries.push_back({std::move(name), (info.flag & UTF8NameFlag) != 0, std::move(unicodePath)});
        positions.push_back(position);
        encrypted.push_back((info.flag & EncryptedFlag) != 0);
        status = unzGoToNextFile(archive);
    }
    // Another status means the walk broke off early, and a partial list counts as failure.
    return status == UNZ_END_OF_LIST_OF_FILE;
}

} // namespace

// A failed open leaves the archive closed, since the former one is closed before the new one is
// tried.
bool ZipArchive::openFile(const std::string& path)
{
    close();
    auto state = std::make_unique<State>();
    state->source.file = PosixFile::OpenForReading(path);
    if (!state->source.file.isOpen())
    {
        return false;
    }
    state->source.size = static_cast<ZPOS64_T>(state->source.file.size());
    if (!OpenAndList(state->archive, state->source, state->entries, state->positions, state->encrypted))
    {
        // The handle can exist although listing failed, and destroying State would not close it.
        if (state->archive)
        {
            unzClose(state->archive);
        }
        return false;
    }
    // Moves only the pointer: State stays at its address, which minizip keeps through opaque.
    m_state = std::move(state);
    return true;
}

bool ZipArchive::openMemory(std::vector<unsigned char> bytes)
{
    close();
    auto state = std::make_unique<State>();
    state->source.memory = std::move(bytes);
    state->source.inMemory = true;
    state->source.size = state->source.memory.size();
    if (!OpenAndList(state->archive, state->source, state->entries, state->positions, state->encrypted))
    {
        if (state->archive)
        {
            unzClose(state->archive);
        }
        return false;
    }
    m_state = std::move(state);
    return true;
}

// Blocks reach sink before the checksum is known, so on false the caller must drop what it has
// received.
bool ZipArchive::readEntry(std::size_t index, const std::function<bool(const void* data, std::size_t size)>& sink)
{
    if (!m_state || index >= m_state->entries.size() || m_state->encrypted[index])
    {
        return false;
    }
    unzFile archive = m_state->archive;
    if (unzGoToFilePos64(archive, &m_state->positions[index]) != UNZ_OK || unzOpenCurrentFile(archive) != UNZ_OK)
    {
        return false;
    }
    std::vector<unsigned char> buffer(65536);
    bool complete = true;
    for (;;)
    {
        const int n = unzReadCurrentFile(archive, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (n < 0)
        {
            complete = false;
            break;
        }
        // An empty entry ends here at once: sink is not called, and the read can still succeed.
        if (n == 0)
        {
            break;
        }
        if (!sink(buffer.data(), static_cast<std::size_t>(n)))
        {
            complete = false;
            break;
        }
    }
    // Closing after the last byte is where a checksum mismatch shows.
    const int closed = unzCloseCurrentFile(archive);
    return complete && closed == UNZ_OK;
}

} // namespace sorv::platform
