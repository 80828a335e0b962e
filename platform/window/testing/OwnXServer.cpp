#include "platform/window/testing/OwnXServer.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace sorv::platform::window::testing {

namespace {

// Where the server writes its display number.
constexpr int DisplayFd = 3;

} // namespace

OwnXServer::OwnXServer(int width, int height)
{
    int ends[2];
    if (pipe(ends) != 0)
    {
        m_error = "pipe";
        return;
    }
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> arguments = {
        "Xvfb", "-displayfd", std::to_string(DisplayFd), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (std::string& a : arguments)
    {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0)
    {
        // The server ends with the test, however the test ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(ends[0]);
        if (dup2(ends[1], DisplayFd) == DisplayFd)
        {
            // Its output would hold the test runner's pipe open.
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execvp("Xvfb", argv.data());
        }
        _exit(127);
    }
    close(ends[1]);
    if (m_pid < 0)
    {
        m_error = std::string("fork: ") + std::strerror(errno);
        close(ends[0]);
        return;
    }
    // The number ends with a newline once the server accepts clients; an
    // end of the pipe without it means the server failed.
    std::string number;
    char c = 0;
    while (read(ends[0], &c, 1) == 1 && c != '\n')
    {
        number += c;
    }
    close(ends[0]);
    if (c != '\n' || number.empty())
    {
        m_error = "Xvfb reported no display";
        return;
    }
    m_display = ":" + number;
}

OwnXServer::~OwnXServer()
{
    if (m_pid > 0)
    {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
}

} // namespace sorv::platform::window::testing
