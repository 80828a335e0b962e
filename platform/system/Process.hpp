#pragma once
// Starting other programs: an argument vector, never a shell.

#include <string>
#include <sys/types.h>
#include <vector>

namespace sorv::platform {

struct SpawnResult
{
    bool started = false;
    // The started program's process id; 0 when it did not start.
    pid_t pid = 0;
    // errno of the failed step (exec, fork, chdir) when it did not start.
    int error = 0;
};

// Runs `program` with `arguments` (argv[1] onwards) in `workingDirectory`.
// The program inherits only standard input, output and error, and is
// detached: it never becomes a zombie of this process, whether it is
// still running or long finished when we exit. Its environment is the one
// the user gave us (UserEnvironment.hpp), without our changes.
SpawnResult SpawnDetached(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& workingDirectory);

// The first of `candidates` found as an executable in PATH; empty if none.
std::string FindInPath(const std::vector<std::string>& candidates);

} // namespace sorv::platform
