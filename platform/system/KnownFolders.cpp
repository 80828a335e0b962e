/*
 * Works out per-user folders from the environment, with the password database and /tmp as
 * fallbacks, and creates temporary files. Relative paths in the variables are ignored. An empty
 * string means that there is no usable folder, so callers must test for it before appending a
 * name.
 */
#include "platform/system/KnownFolders.hpp"

#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorv::platform {

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool IsAbsoluteFolder(const std::string& path)
{
    struct stat status = {};
    return !path.empty() && path.front() == '/' && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string WithoutTrailingSlashes(std::string path)
{
    // The size check keeps the root folder "/" from becoming empty.
    while (path.size() > 1 && path.back() == '/')
    {
        path.pop_back();
    }
    return path;
}

std::string HomeFolder()
{
    const std::string home = Environment("HOME");
    if (!home.empty() && home.front() == '/')
    {
        return home;
    }
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof(buffer), &found) == 0 && found && found->pw_dir)
    {
        return found->pw_dir;
    }
    return {};
}

// A folder of ours: not a link, owned by the user, closed to everyone else.
bool IsPrivateFolder(const std::string& path)
{
    // lstat looks at the name itself, so a symbolic link fails the folder test even when it points
    // to a folder.
    struct stat status = {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
    {
        return false;
    }
    // Mode 0750 has the group bits 050 set, so the folder is narrowed to 0700; if that fails, it
    // is refused.
    return (status.st_mode & 077) == 0 || ::chmod(path.c_str(), 0700) == 0;
}

} // namespace

std::string UserDataHome()
{
    const std::string data = Environment("XDG_DATA_HOME");
    if (!data.empty() && data.front() == '/')
    {
        return WithoutTrailingSlashes(data);
    }
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : WithoutTrailingSlashes(home) + "/.local/share";
}

std::string PrivateTempFolder()
{
    const std::string runtime = WithoutTrailingSlashes(Environment("XDG_RUNTIME_DIR"));
    struct stat status = {};
    if (IsAbsoluteFolder(runtime) && ::stat(runtime.c_str(), &status) == 0 && status.st_uid == ::getuid())
    {
        return runtime;
    }
    std::string base = WithoutTrailingSlashes(Environment("TMPDIR"));
    if (!IsAbsoluteFolder(base))
    {
        base = "/tmp";
    }
    // A base of "/" is replaced by nothing to avoid a double slash: user 1000 gets
    // "/sorvant-1000".
    const std::string folder = (base == "/" ? "" : base) + "/sorvant-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    // The result of mkdir is not looked at, since the folder may remain from an earlier run. This
    // check decides for new and existing folders alike.
    return IsPrivateFolder(folder) ? folder : std::string();
}

std::string CreateUniqueFile(const std::string& folder, const std::string& prefix)
{
    std::string path = (folder == "/" ? "" : folder) + "/" + prefix + "XXXXXX";
    // mkostemp writes the chosen characters over the six X's in path itself and creates the file
    // in the same step, so the name is taken from then on.
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0)
    {
        return {};
    }
    ::close(fd);
    return path;
}

} // namespace sorv::platform
