#include "platform/system/ReplacementFile.hpp"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace sorv::platform {

namespace {

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
    {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a symbolic link finally names; the path itself otherwise.
std::string Dereferenced(const std::string& path)
{
    struct stat status = {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
    {
        return path;
    }
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// The umask of the process, read without changing it (umask(2) would race
// with other threads creating files).
mode_t CurrentUmask()
{
    PosixFile status = PosixFile::OpenForReading("/proc/self/status");
    char text[4096];
    const std::int64_t n = status.readAt(text, 0, sizeof(text) - 1);
    const std::string_view view(text, n > 0 ? static_cast<std::size_t>(n) : 0);
    const std::size_t at = view.find("Umask:");
    if (at == std::string_view::npos)
    {
        return 022;
    }
    return static_cast<mode_t>(std::strtoul(std::string(view.substr(at + 6, 12)).c_str(), nullptr, 8));
}

// A hidden name in the target's folder that no other writer uses now.
int CreateSibling(const std::string& target, std::string& created)
{
    static std::atomic<unsigned> counter{0};
    std::string name = NameOf(target);
    if (name.size() > 200)
    {
        name.resize(200); // leaves room for the suffix within NAME_MAX
    }
    const std::string stem = FolderOf(target) + "/." + name + ".";
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const unsigned long tag = (static_cast<unsigned long>(::getpid()) << 20) ^
                                  static_cast<unsigned long>(std::time(nullptr)) ^ (counter.fetch_add(1) * 2654435761u);
        const std::string candidate = stem + std::to_string(tag % 1000000000ul) + ".tmp";
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            created = candidate;
            return fd;
        }
        if (errno != EEXIST && errno != EINTR)
        {
            return -1;
        }
    }
    return -1;
}

} // namespace

ReplacementFile::~ReplacementFile()
{
    discard();
}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : m_file(std::move(other.m_file)), m_original(std::move(other.m_original)), m_target(std::move(other.m_target)),
      m_temporary(std::exchange(other.m_temporary, {})), m_mode(other.m_mode), m_error(other.m_error)
{
}

ReplacementFile& ReplacementFile::operator=(ReplacementFile&& other) noexcept
{
    if (this != &other)
    {
        discard();
        m_file = std::move(other.m_file);
        m_original = std::move(other.m_original);
        m_target = std::move(other.m_target);
        m_temporary = std::exchange(other.m_temporary, {});
        m_mode = other.m_mode;
        m_error = other.m_error;
    }
    return *this;
}

ReplacementFile ReplacementFile::Begin(const std::string& target)
{
    ReplacementFile result;
    result.m_target = Dereferenced(target);
    struct stat status = {};
    const bool exists = ::stat(result.m_target.c_str(), &status) == 0;
    if (exists)
    {
        // Only a regular file is replaced. Nothing else is opened: a FIFO
        // without a reader would block the open.
        if (!S_ISREG(status.st_mode))
        {
            result.m_error = S_ISDIR(status.st_mode) ? EISDIR : ENOTSUP;
            return result;
        }
        // The rename would pass over what the kernel denies, and over the
        // user's read-only mark.
        if (::faccessat(AT_FDCWD, result.m_target.c_str(), W_OK, AT_EACCESS) != 0)
        {
            result.m_error = errno;
            return result;
        }
        if ((status.st_mode & 0222) == 0)
        {
            result.m_error = EACCES;
            return result;
        }
    }
    result.m_mode = exists ? (status.st_mode & 07777) : (0666 & ~CurrentUmask());
    const int fd = CreateSibling(result.m_target, result.m_temporary);
    if (fd < 0)
    {
        const int reason = errno;
        // A folder the user may not write still lets them write the file.
        if (exists && (reason == EACCES || reason == EPERM))
        {
            result.beginInPlace();
            return result;
        }
        result.m_error = reason;
        return result;
    }
    result.m_file = PosixFile::Adopt(fd);
    // The new file takes the old one's owner and group, or the old file is
    // written in place: another user's file never becomes the user's.
    struct stat created = {};
    if (exists && (::fstat(fd, &created) != 0 || created.st_uid != status.st_uid || created.st_gid != status.st_gid) &&
        ::fchown(fd, status.st_uid, status.st_gid) != 0)
    {
        result.discard();
        result.beginInPlace();
    }
    return result;
}

bool ReplacementFile::beginInPlace()
{
    int fd;
    do
    {
        fd = ::open(m_target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        m_error = errno;
        return false;
    }
    m_original = PosixFile::Adopt(fd);
    const int memory = ::memfd_create("replacement", MFD_CLOEXEC);
    if (memory < 0)
    {
        m_error = errno;
        static_cast<void>(m_original.close());
        return false;
    }
    m_file = PosixFile::Adopt(memory);
    return true;
}

bool ReplacementFile::commit()
{
    if (!m_file.isOpen())
    {
        return false;
    }
    const bool committed = m_original.isOpen() ? commitInPlace() : commitRename();
    discard();
    return committed;
}

bool ReplacementFile::commitRename()
{
    const bool ready = m_file.setMode(m_mode) && m_file.sync();
    const int reason = errno;
    const bool closed = m_file.close();
    if (!ready || !closed)
    {
        m_error = ready ? errno : reason;
        return false;
    }
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
    {
        m_error = errno;
        return false;
    }
    m_temporary.clear();
    // The rename itself reaches the disk with the folder's next sync; asking
    // for it now keeps a crash from bringing back the old file.
    const int folder = ::open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0)
    {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

// The old bytes stay in memory until the new ones are synced. The space
// for the new ones is reserved first, so a full disk fails before any old
// byte changes; putting the old bytes back writes only blocks the file
// already had.
bool ReplacementFile::commitInPlace()
{
    const std::int64_t oldSize = m_original.size();
    const std::int64_t newSize = m_file.size();
    if (oldSize < 0 || newSize < 0)
    {
        m_error = errno;
        return false;
    }
    std::string old(static_cast<std::size_t>(oldSize), '\0');
    if (m_original.readAt(old.data(), 0, oldSize) != oldSize)
    {
        m_error = errno != 0 ? errno : EIO;
        return false;
    }
    if (!m_original.reserve(newSize))
    {
        m_error = errno;
        static_cast<void>(m_original.truncate(oldSize));
        return false;
    }
    const auto copied = [&]
    {
        if (m_original.seek(0) != 0)
        {
            return false;
        }
        char chunk[65536];
        for (std::int64_t at = 0; at < newSize;)
        {
            const std::int64_t n = m_file.readAt(chunk, at, static_cast<std::int64_t>(sizeof(chunk)));
            if (n <= 0 || m_original.write(chunk, static_cast<std::size_t>(n)) != static_cast<std::size_t>(n))
            {
                return false;
            }
            at += n;
        }
        return m_original.truncate(newSize) && m_original.sync();
    };
    errno = 0;
    if (copied())
    {
        return true;
    }
    m_error = errno != 0 ? errno : EIO;
    // Best effort: what could fail here has failed the write already.
    if (m_original.seek(0) == 0 && m_original.write(old.data(), old.size()) == old.size() &&
        m_original.truncate(oldSize))
    {
        static_cast<void>(m_original.sync());
    }
    return false;
}

void ReplacementFile::discard()
{
    // The new file is thrown away: what its close would report is moot.
    static_cast<void>(m_file.close());
    static_cast<void>(m_original.close());
    if (!m_temporary.empty())
    {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

} // namespace sorv::platform
