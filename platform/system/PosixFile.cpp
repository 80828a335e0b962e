#include "platform/system/PosixFile.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace sorv::platform {

// A file whose close must succeed is closed by its owner, who hears the
// answer; here and in the move below no one is left to tell.
PosixFile::~PosixFile()
{
    static_cast<void>(close());
}

PosixFile::PosixFile(PosixFile&& other) noexcept : m_fd(std::exchange(other.m_fd, -1))
{
}

PosixFile& PosixFile::operator=(PosixFile&& other) noexcept
{
    if (this != &other)
    {
        static_cast<void>(close());
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

PosixFile PosixFile::OpenForReading(const std::string& path)
{
    // O_NONBLOCK keeps a FIFO from blocking the open; it is cleared again
    // once the descriptor is known to be a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
    {
        return {};
    }
    PosixFile file(fd);
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
    {
        return {};
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    {
        return {};
    }
    return file;
}

PosixFile PosixFile::OpenForWriting(const std::string& path, bool truncate)
{
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : 0);
    int fd;
    do
    {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd < 0 ? PosixFile() : PosixFile(fd);
}

PosixFile PosixFile::Adopt(int descriptor)
{
    return PosixFile(descriptor);
}

std::int64_t PosixFile::size() const
{
    struct stat status = {};
    if (m_fd < 0 || ::fstat(m_fd, &status) != 0)
    {
        return -1;
    }
    return static_cast<std::int64_t>(status.st_size);
}

std::int64_t PosixFile::readAt(void* dst, std::int64_t pos, std::int64_t size) const
{
    if (m_fd < 0 || pos < 0 || size <= 0)
    {
        return 0;
    }
    auto* out = static_cast<char*>(dst);
    std::int64_t total = 0;
    while (total < size)
    {
        // Each call moves at most 1 GiB, well inside what one pread takes.
        const std::int64_t chunk = std::min<std::int64_t>(size - total, std::int64_t{1} << 30);
        const ssize_t n = ::pread(m_fd, out + total, static_cast<std::size_t>(chunk), pos + total);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            break;
        }
        total += n;
    }
    return total;
}

std::size_t PosixFile::write(const void* src, std::size_t size)
{
    if (m_fd < 0)
    {
        return 0;
    }
    const auto* in = static_cast<const char*>(src);
    std::size_t total = 0;
    while (total < size)
    {
        const std::size_t chunk = std::min<std::size_t>(size - total, std::size_t{1} << 30);
        const ssize_t n = ::write(m_fd, in + total, chunk);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            break;
        }
        total += static_cast<std::size_t>(n);
    }
    return total;
}

std::int64_t PosixFile::seek(std::int64_t pos)
{
    if (m_fd < 0 || pos < 0)
    {
        return -1;
    }
    return static_cast<std::int64_t>(::lseek(m_fd, static_cast<off_t>(pos), SEEK_SET));
}

std::int64_t PosixFile::seekToEnd()
{
    return m_fd < 0 ? -1 : static_cast<std::int64_t>(::lseek(m_fd, 0, SEEK_END));
}

std::int64_t PosixFile::tell() const
{
    return m_fd < 0 ? -1 : static_cast<std::int64_t>(::lseek(m_fd, 0, SEEK_CUR));
}

bool PosixFile::sync()
{
    return m_fd >= 0 && ::fsync(m_fd) == 0;
}

bool PosixFile::truncate(std::int64_t size)
{
    return m_fd >= 0 && size >= 0 && ::ftruncate(m_fd, static_cast<off_t>(size)) == 0;
}

bool PosixFile::reserve(std::int64_t size)
{
    if (m_fd < 0 || size <= 0)
    {
        return m_fd >= 0;
    }
    // The call answers with its error instead of setting errno.
    const int error = ::posix_fallocate(m_fd, 0, static_cast<off_t>(size));
    errno = error;
    return error == 0;
}

bool PosixFile::setMode(unsigned mode)
{
    return m_fd >= 0 && ::fchmod(m_fd, static_cast<mode_t>(mode)) == 0;
}

bool PosixFile::close()
{
    if (m_fd < 0)
    {
        return true;
    }
    // Linux releases the descriptor even when close reports an error, so
    // it is never retried.
    const int result = ::close(std::exchange(m_fd, -1));
    return result == 0 || errno == EINTR;
}

} // namespace sorv::platform
