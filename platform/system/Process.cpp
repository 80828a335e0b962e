#include "platform/system/Process.hpp"

#include "platform/system/UserEnvironment.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sorv::platform {

namespace {

// Reports `error` to the parent through the status pipe and ends the
// grandchild. Only async-signal-safe calls: we are between fork and exec.
[[noreturn]] void FailChild(int statusFd, int step, int error)
{
    const int message[2] = {step, error};
    [[maybe_unused]] const ssize_t written = write(statusFd, message, sizeof(message));
    _exit(127);
}

bool ReadFully(int fd, void* buffer, std::size_t size)
{
    auto* bytes = static_cast<char*>(buffer);
    std::size_t got = 0;
    while (got < size)
    {
        const ssize_t n = read(fd, bytes + got, size - got);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

SpawnResult SpawnDetached(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& workingDirectory)
{
    // Everything the child needs is prepared before fork.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
    {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // The environment the user gave us, not ours (UserEnvironment.hpp).
    std::vector<std::string> environment = UserEnvironment();
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (std::string& entry : environment)
    {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    // Two close-on-exec pipes: the middle process reports the program's pid
    // through one; the program itself reports a failed step and errno through
    // the other, which closes unread on a successful exec.
    int pidPipe[2];
    int statusPipe[2];
    if (pipe2(pidPipe, O_CLOEXEC) != 0)
    {
        return {false, 0, errno};
    }
    if (pipe2(statusPipe, O_CLOEXEC) != 0)
    {
        const int error = errno;
        close(pidPipe[0]);
        close(pidPipe[1]);
        return {false, 0, error};
    }

    const pid_t child = fork();
    if (child == 0)
    {
        // Middle process: fork the program and leave at once, so the program
        // is adopted by init and reaped there.
        setsid();
        const pid_t grandchild = fork();
        if (grandchild != 0)
        {
            const pid_t pid = grandchild > 0 ? grandchild : 0;
            [[maybe_unused]] const ssize_t written = write(pidPipe[1], &pid, sizeof(pid));
            _exit(grandchild > 0 ? 0 : 1);
        }
        close_range(3, ~0u, CLOSE_RANGE_CLOEXEC);
        if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0)
        {
            FailChild(statusPipe[1], 1, errno);
        }
        execve(program.c_str(), argv.data(), envp.data());
        FailChild(statusPipe[1], 2, errno);
    }

    const int forkError = errno;
    close(pidPipe[1]);
    close(statusPipe[1]);
    SpawnResult result;
    if (child < 0)
    {
        result.error = forkError;
    }
    else
    {
        int childStatus = 0;
        while (waitpid(child, &childStatus, 0) < 0 && errno == EINTR)
        {
        }
        pid_t pid = 0;
        int failure[2] = {0, 0};
        if (!ReadFully(pidPipe[0], &pid, sizeof(pid)) || pid == 0)
        {
            result.error = EAGAIN;
        }
        else if (ReadFully(statusPipe[0], failure, sizeof(failure)))
        {
            result.error = failure[1];
        }
        else
        {
            result.started = true;
            result.pid = pid;
        }
    }
    close(pidPipe[0]);
    close(statusPipe[0]);
    return result;
}

std::string FindInPath(const std::vector<std::string>& candidates)
{
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (const std::string& name : candidates)
    {
        std::size_t start = 0;
        while (start <= folders.size())
        {
            std::size_t end = folders.find(':', start);
            if (end == std::string::npos)
            {
                end = folders.size();
            }
            const std::string folder = folders.substr(start, end - start);
            if (!folder.empty())
            {
                const std::string candidate = folder + "/" + name;
                if (access(candidate.c_str(), X_OK) == 0)
                {
                    return candidate;
                }
            }
            start = end + 1;
        }
    }
    return {};
}

} // namespace sorv::platform
