#pragma once
// A program of ours run beside this process and talked to over one local
// socket, which is its standard input and output. It is started from an
// argument vector (never a shell), inherits no descriptor but that socket
// and standard error, and is ours to end: killed and reaped when the
// object goes, so it never outlives us or stays a zombie.

#include <string>
#include <sys/types.h>
#include <vector>

namespace sorv::platform {

class ChildProcess
{
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program` with `arguments` (argv[1] onwards); false with
    // errno's text in error when it cannot. A running child is ended first.
    bool start(const std::string& program, const std::vector<std::string>& arguments, std::string& error);

    bool running() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // Our end of the socket (-1 when not running): non-blocking, so that a
    // wait decides how long each read or write may take.
    int socket() const { return m_socket; }

    // Kills the child, reaps it and closes the socket; nothing when not running.
    void kill();
    // Reaps a child that has ended (its end of the socket closed) and tells
    // how: "signal 11", "exit status 1". Kills it first if it still runs.
    std::string reap();

private:
    pid_t m_pid = 0;
    int m_socket = -1;
};

// Whether path names a file this process may execute.
bool IsExecutableFile(const std::string& path);

} // namespace sorv::platform
