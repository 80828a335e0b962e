/*
 * Restarts the program by replacing its process image through execve. The argument and environment
 * strings are built first, then the folder is changed, the descriptors are marked and the new
 * image is started. The pointer arrays given to execve refer to text owned by the string vectors,
 * so those must stay alive and unchanged until the call. Since execve returns only on failure,
 * what follows it goes back to the earlier folder and reports the reason.
 */
#include "platform/system/ProgramRestart.hpp"

#include "platform/system/UserEnvironment.hpp"

#include "platform/system/CommandLine.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern char** environ;

namespace sorv::platform {

namespace {

std::string_view NameOf(std::string_view entry)
{
    // Without a '=', find gives npos and the whole entry counts as the name.
    return entry.substr(0, entry.find('='));
}

// The strings as execve takes them; valid while they live unchanged.
std::vector<char*> NullEnded(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& text : strings)
    {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Kernels before 5.11 have no close-on-exec range: each open descriptor
// is marked on its own.
void MarkDescriptorsCloseOnExec()
{
    // Marking instead of closing keeps the descriptors usable should execve fail, among them the
    // one that leads back to the earlier folder.
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
    {
        return;
    }
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr)
    {
        return;
    }
    const int listing = dirfd(folder);
    while (const dirent* entry = readdir(folder))
    {
        const int descriptor = std::atoi(entry->d_name);
        // "." and ".." become 0 through atoi and drop out with the standard streams; the listing's
        // own descriptor is closed below.
        if (descriptor > 2 && descriptor != listing)
        {
            fcntl(descriptor, F_SETFD, fcntl(descriptor, F_GETFD) | FD_CLOEXEC);
        }
    }
    closedir(folder);
}

} // namespace

// {"A=1", "B=2"} with the entry "B=3" gives {"A=1", "B=3"}. A null environment yields just the
// entries, and a name given twice in entries stays twice.
std::vector<std::string> EnvironmentWith(char* const* environment, const std::vector<std::string>& entries)
{
    std::vector<std::string> result;
    for (char* const* entry = environment; entry != nullptr && *entry != nullptr; ++entry)
    {
        const std::string_view name = NameOf(*entry);
        bool replaced = false;
        for (const std::string& added : entries)
        {
            // Whole names are compared, so an entry for PATH leaves PATH_EXTRA alone.
            replaced = replaced || NameOf(added) == name;
        }
        if (!replaced)
        {
            result.emplace_back(*entry);
        }
    }
    result.insert(result.end(), entries.begin(), entries.end());
    return result;
}

std::string RestartThisProgram(const std::string& workingDirectory, const std::vector<std::string>& entries)
{
    std::vector<std::string> arguments = ProcessArguments();
    if (arguments.empty())
    {
        return "the command line cannot be read";
    }
    // The user's environment: the new start makes its own choices again.
    std::vector<std::string> userEnvironment = UserEnvironment();
    // These pointers refer into userEnvironment; EnvironmentWith copies the text, so environment
    // no longer depends on them.
    const std::vector<char*> user = NullEnded(userEnvironment);
    std::vector<std::string> environment = EnvironmentWith(user.data(), entries);
    std::vector<char*> argv = NullEnded(arguments);
    std::vector<char*> envp = NullEnded(environment);

    // Entered only for the new start: a failed one leaves us where we were.
    const int here = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0)
    {
        // Saved at once, because close may overwrite errno.
        const int reason = errno;
        if (here >= 0)
        {
            close(here);
        }
        return workingDirectory + ": " + std::strerror(reason);
    }
    MarkDescriptorsCloseOnExec();
    // The link leads to the running executable itself, so neither PATH nor the changed folder
    // affects which program starts; argv[0] stays as it was given.
    execve("/proc/self/exe", argv.data(), envp.data());
    const int reason = errno;
    if (here >= 0)
    {
        // A failure to go back is dropped, as the caller is told why execve failed.
        static_cast<void>(fchdir(here));
        close(here);
    }
    return std::strerror(reason);
}

} // namespace sorv::platform
