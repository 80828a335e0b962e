#pragma once
// Starting this program again in place of the running one: the same
// process (its id, its parent, its standard streams), a fresh image of the
// same executable with the same arguments, in the environment the user
// gave us (UserEnvironment.hpp) with the entries asked for. For what a process can choose
// only once, before it first loads a library that reads the environment.

#include <string>
#include <vector>

namespace sorv::platform {

// Replaces the running program with a new start of itself in
// `workingDirectory` (as it stood at the start, so that relative arguments
// mean what they meant), the user's environment with `entries`
// ("NAME=value") added in place of any of the same name. No descriptor but standard input,
// output and error reaches the new start; every other thread ends with the
// old image. Returns only when the start could not be made, with errno's
// text; the descriptors are then close-on-exec.
std::string RestartThisProgram(const std::string& workingDirectory, const std::vector<std::string>& entries);

// The environment `environment` (NULL-ended) with `entries` ("NAME=value")
// in place of the entries of the same names, added at the end.
std::vector<std::string> EnvironmentWith(char* const* environment, const std::vector<std::string>& entries);

} // namespace sorv::platform
