/*
 * Writes files through a memory buffer, either straight to the target (Trunc, Append) or to a
 * replacement that takes the target's place on commit. Small writes gather in the buffer; size(),
 * getPos(), setPos(), flush() and close() first send them to the file. A failed write sets a mark
 * that refuses further writes and makes close() return false without committing. Copies share one
 * CBinaryWriter, whose destructor closes, so a Replace writer that is dropped without discard()
 * still commits.
 */
#include "engine/core/BinaryWriter.hpp"

#include "engine/core/EmbeddedFile.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/Logger.hpp"
#include "platform/system/PosixFile.hpp"
#include "platform/system/ReplacementFile.hpp"

#include <cerrno>
#include <cstring>

namespace sorv {

namespace {

// Message-table line of the "-BinaryWriter" section.
constexpr uint32 WriterOpenFailedLine = 20;

} // namespace

class BinaryWriter::CBinaryWriter
{
public:
    platform::PosixFile direct;            // Trunc and Append
    platform::ReplacementFile replacement; // Replace
    bool replacing = false;
    FilePath path;
    std::unique_ptr<uint8[]> buffer; // allocated on the first buffered write
    std::size_t buffered = 0;
    bool opened = false;
    bool failed = false;
    // The system's error number for the failure; kept past close for the
    // caller to ask.
    int error = 0;

    ~CBinaryWriter() { close(); }

    platform::PosixFile& file() { return replacing ? replacement.file() : direct; }

    void writeOutBuffer()
    {
        if (buffered == 0)
        {
            return;
        }
        if (file().write(buffer.get(), buffered) != buffered)
        {
            fail();
        }
        // Emptied after a failure too; the failed mark then stops later writes, so no data follows
        // the gap.
        buffered = 0;
    }

    void fail()
    {
        failed = true;
        // A short write may leave errno at 0, and error must not be 0 here because failureReason()
        // reads 0 as no failure.
        error = errno != 0 ? errno : EIO;
    }

    bool close()
    {
        if (!opened)
        {
            return false;
        }
        // Has to come before failed is read, since this last write can itself fail.
        writeOutBuffer();
        bool complete = !failed;
        if (replacing)
        {
            if (complete)
            {
                complete = replacement.commit();
                error = complete ? 0 : replacement.error();
            }
            replacement.discard();
        }
        else if (!direct.close() && complete)
        {
            // Reached only when the writes succeeded but closing failed; an earlier write failure
            // keeps its own error number.
            complete = false;
            error = errno;
        }
        buffer.reset();
        buffered = 0;
        path.clear();
        replacing = false;
        opened = false;
        failed = false;
        return complete;
    }
};

BinaryWriter::BinaryWriter() : m_impl(std::make_shared<CBinaryWriter>())
{
}

BinaryWriter::BinaryWriter(const FilePath& path, OpenMode mode) : BinaryWriter()
{
    // The object tells through isOpened().
    static_cast<void>(open(path, mode));
}

bool BinaryWriter::open(const FilePath& path, OpenMode mode)
{
    CBinaryWriter& impl = *m_impl;
    impl.close();
    // Cleared after close(), which may set it for the previous file.
    impl.error = 0;
    if (!path.isEmpty() && !IsEmbeddedPathSyntax(path))
    {
        const FilePath parent = FileSystem::ParentPath(path);
        if (!parent.isEmpty() && !FileSystem::Exists(parent))
        {
            // A folder that cannot be made fails the open below, which logs.
            static_cast<void>(FileSystem::CreateDirectories(parent));
        }
        const std::string native = ToUTF8(path);
        switch (mode)
        {
        case OpenMode::Trunc:
            impl.direct = platform::PosixFile::OpenForWriting(native, true);
            break;
        case OpenMode::Append:
            impl.direct = platform::PosixFile::OpenForWriting(native, false);
            // Moves to the end so that writing continues after the existing content. If that
            // fails, closing the file makes the isOpen() check below treat it as a failed open.
            if (impl.direct.isOpen() && impl.direct.seekToEnd() < 0)
            {
                // Nothing was written yet; the failed open is logged below.
                static_cast<void>(impl.direct.close());
            }
            break;
        case OpenMode::Replace:
            impl.replacement = platform::ReplacementFile::Begin(native);
            impl.replacing = true;
            break;
        }
        // file() chooses by replacing, so the Replace case has to set that flag before this line.
        impl.opened = impl.file().isOpen();
        if (!impl.opened)
        {
            impl.error = mode == OpenMode::Replace ? impl.replacement.error() : errno;
        }
    }
    if (!impl.opened)
    {
        impl.replacing = false;
        Logger::WriteMessage(LogLevel::Fail, WriterOpenFailedLine, path);
        return false;
    }
    impl.path = path;
    return true;
}

bool BinaryWriter::close()
{
    return m_impl->close();
}

void BinaryWriter::discard()
{
    if (m_impl->opened)
    {
        // The mark makes close() skip the commit, so a Replace target keeps its old content. With
        // Trunc and Append, bytes already written stay in the file.
        m_impl->failed = true;
        m_impl->close();
    }
}

String BinaryWriter::failureReason() const
{
    return m_impl->error == 0 ? String() : FromUTF8(std::strerror(m_impl->error));
}

bool BinaryWriter::isOpened() const
{
    return m_impl->opened;
}

int64 BinaryWriter::size()
{
    if (!m_impl->opened)
    {
        return 0;
    }
    // Buffered bytes are not in the file yet and would be missing from its size.
    m_impl->writeOutBuffer();
    const int64 size = m_impl->file().size();
    return size < 0 ? 0 : size;
}

int64 BinaryWriter::getPos()
{
    if (!m_impl->opened)
    {
        return 0;
    }
    m_impl->writeOutBuffer();
    const int64 pos = m_impl->file().tell();
    return pos < 0 ? 0 : pos;
}

bool BinaryWriter::setPos(int64 pos)
{
    // The call to size() also writes out the buffer. Without that, pending bytes would land at the
    // new position instead of the old one.
    if (!m_impl->opened || pos < 0 || pos > size())
    {
        return false;
    }
    return m_impl->file().seek(pos) == pos;
}

std::size_t BinaryWriter::write(const void* src, std::size_t size)
{
    CBinaryWriter& impl = *m_impl;
    if (!impl.opened || impl.failed || !src || size == 0)
    {
        return 0;
    }
    if (size >= BufferSize)
    {
        // Large blocks bypass the buffer, but what is already buffered must go out first to keep
        // the bytes in order.
        impl.writeOutBuffer();
        if (impl.failed)
        {
            return 0;
        }
        const std::size_t written = impl.file().write(src, size);
        if (written != size)
        {
            impl.fail();
        }
        return written;
    }
    // A write that fills the buffer exactly still fits. Sizes here are below BufferSize, so after
    // emptying there is room.
    if (impl.buffered + size > BufferSize)
    {
        impl.writeOutBuffer();
        if (impl.failed)
        {
            return 0;
        }
    }
    if (!impl.buffer)
    {
        impl.buffer = std::make_unique<uint8[]>(BufferSize);
    }
    std::memcpy(impl.buffer.get() + impl.buffered, src, size);
    impl.buffered += size;
    // Means accepted, not yet written: a failure to write these bytes shows up in a later write,
    // flush() or close().
    return size;
}

bool BinaryWriter::flush()
{
    if (!m_impl->opened)
    {
        return false;
    }
    // For Replace the bytes reach the replacement; the target itself changes when close() commits.
    m_impl->writeOutBuffer();
    return !m_impl->failed;
}

} // namespace sorv
