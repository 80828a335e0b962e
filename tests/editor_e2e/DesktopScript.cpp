/*
 * Drives desktop windows by running xdotool and small shell scripts as child processes. Each call
 * blocks until its child ends and judges the outcome by the exit status alone. Window ids and
 * titles reach the scripts as positional parameters, so quotes in them cannot break the shell
 * text; commands is itself shell text and is pasted in.
 */
#include "tests/editor_e2e/DesktopScript.hpp"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace fumenta::e2e {

namespace {

// The exit status of the program, or -1 when it could not run.
int RunToEnd(const std::vector<std::string>& argv)
{
    std::vector<char*> pointers;
    for (const std::string& argument : argv)
    {
        pointers.push_back(const_cast<char*>(argument.c_str()));
    }
    // posix_spawnp finds the end of the arguments by this null pointer.
    pointers.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ) != 0)
    {
        return -1;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
    {
        // A signal can interrupt the wait while the child is still running, so only that error is
        // retried.
        if (errno != EINTR)
        {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

bool Xdotool(const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunToEnd(argv) == 0;
}

bool WaitUntilViewable(std::uint64_t window)
{
    // $1 the window.
    const std::string script = "for i in $(seq 600); do "
                               "xdotool search --onlyvisible --class '' | grep -qx \"$1\" && exit 0; sleep 0.1; done; "
                               "exit 1";
    // The extra "sh" fills $0, which makes the window $1.
    return RunToEnd({"/bin/sh", "-c", script, "sh", std::to_string(window)}) == 0;
}

Answered AnswerWindow(const std::string& title, std::uint64_t except, const std::string& commands,
                      const std::string& argument)
{
    // $1 the title, $2 the window to leave alone, $3 the argument.
    const std::string script =
        "look() { xdotool search --onlyvisible --name \"^$1\\$\" | grep -vx \"$2\" | head -n 1; }; "
        "w=; for i in $(seq 600); do w=$(look \"$@\"); [ -n \"$w\" ] && break; sleep 0.1; done; "
        "[ -n \"$w\" ] || exit 3; "
        "xdotool windowfocus --sync \"$w\" || exit 5; " +
        commands +
        "; for i in $(seq 600); do xdotool search --onlyvisible --name \"^$1\\$\" | grep -qx \"$w\" || exit 0; "
        "sleep 0.1; done; "
        "xdotool windowfocus \"$w\" key Escape; exit 4";
    // Status 5, a failed focus, and -1 both end up as NotRun. The exit status of commands is
    // ignored unless it calls exit itself.
    switch (RunToEnd({"/bin/sh", "-c", script, "sh", title, std::to_string(except), argument}))
    {
    case 0:
        return Answered::Closed;
    case 3:
        return Answered::NeverShown;
    case 4:
        return Answered::ClosedByEscape;
    default:
        return Answered::NotRun;
    }
}

} // namespace fumenta::e2e
