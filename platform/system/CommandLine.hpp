#pragma once
// The process's command line as the kernel keeps it, one UTF-8 text per
// argument, the program path first.

#include <string>
#include <string_view>
#include <vector>

namespace sorv::platform {

// Empty when the command line cannot be read.
std::vector<std::string> ProcessArguments();

// The arguments of a NUL-separated command line (the last NUL optional).
std::vector<std::string> SplitArguments(std::string_view commandLine);

} // namespace sorv::platform
