#include "platform/system/ReplacementFile.hpp"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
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
    : m_file(std::move(other.m_file)), m_target(std::move(other.m_target)),
      m_temporary(std::exchange(other.m_temporary, {})), m_mode(other.m_mode)
{
}

ReplacementFile& ReplacementFile::operator=(ReplacementFile&& other) noexcept
{
    if (this != &other)
    {
        discard();
        m_file = std::move(other.m_file);
        m_target = std::move(other.m_target);
        m_temporary = std::exchange(other.m_temporary, {});
        m_mode = other.m_mode;
    }
    return *this;
}

ReplacementFile ReplacementFile::Begin(const std::string& target)
{
    ReplacementFile result;
    result.m_target = Dereferenced(target);
    struct stat status = {};
    const bool exists = ::stat(result.m_target.c_str(), &status) == 0;
    // Only a regular file is replaced, and never one whose owner may not
    // write it (the user's read-only mark, which the rename would not see).
    // Nothing else is opened: a FIFO without a reader would block the open.
    if (exists && (!S_ISREG(status.st_mode) || (status.st_mode & S_IWUSR) == 0))
    {
        return {};
    }
    result.m_mode = exists ? (status.st_mode & 07777) : (0666 & ~CurrentUmask());
    const int fd = CreateSibling(result.m_target, result.m_temporary);
    if (fd < 0)
    {
        return {};
    }
    result.m_file = PosixFile::Adopt(fd);
    return result;
}

bool ReplacementFile::commit()
{
    if (!m_file.isOpen())
    {
        return false;
    }
    const bool ready = m_file.setMode(m_mode) && m_file.sync();
    const bool closed = m_file.close();
    if (!ready || !closed || ::rename(m_temporary.c_str(), m_target.c_str()) != 0)
    {
        discard();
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

void ReplacementFile::discard()
{
    // The new file is thrown away: what its close would report is moot.
    static_cast<void>(m_file.close());
    if (!m_temporary.empty())
    {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

} // namespace sorv::platform
