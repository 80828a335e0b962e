/*
 * Starts a program on one end of a socket pair and keeps the other end together with its pid. The
 * pid doubles as the running flag: start() sets both fields only once the spawn has succeeded, and
 * reap() clears both. kill(), the destructor and a restart go through reap(), so one place waits
 * for the child and closes the socket.
 */
#include "platform/system/ChildProcess.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sorv::platform {

namespace {

std::string DescribeStatus(int status)
{
    if (WIFSIGNALED(status))
    {
        return "signal " + std::to_string(WTERMSIG(status));
    }
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

} // namespace

ChildProcess::~ChildProcess()
{
    kill();
}

bool ChildProcess::start(const std::string& program, const std::vector<std::string>& arguments, std::string& error)
{
    kill();
    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
    {
        error = std::strerror(errno);
        return false;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
    {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    // posix_spawn, not fork: other threads of ours may hold locks that a
    // forked copy would never see released.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the order they were added: the socket must be on descriptors 0 and 1
    // before the last action closes everything above standard error, the original socket included.
    posix_spawn_file_actions_adddup2(&actions, sockets[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, sockets[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this copy of the child's end stays open, reads on our end would not report end of file
    // after the child exits.
    close(sockets[1]);
    // posix_spawn returns the error number itself, so the text comes from that value and not from
    // errno.
    if (spawned != 0)
    {
        close(sockets[0]);
        error = std::strerror(spawned);
        return false;
    }
    fcntl(sockets[0], F_SETFL, fcntl(sockets[0], F_GETFL) | O_NONBLOCK);
    m_pid = pid;
    m_socket = sockets[0];
    return true;
}

void ChildProcess::kill()
{
    if (running())
    {
        reap();
    }
}

std::string ChildProcess::reap()
{
    if (!running())
    {
        return {};
    }
    int status = 0;
    pid_t done = 0;
    // Asking without waiting first lets a child that has already ended report its own status; 0
    // means that it still runs.
    while ((done = waitpid(m_pid, &status, WNOHANG)) < 0 && errno == EINTR)
    {
    }
    if (done == 0)
    {
        ::kill(m_pid, SIGKILL);
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR)
        {
        }
    }
    close(m_socket);
    m_socket = -1;
    m_pid = 0;
    return DescribeStatus(status);
}

bool IsExecutableFile(const std::string& path)
{
    struct stat info
    {
    };
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

} // namespace sorv::platform
