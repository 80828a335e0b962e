#pragma once
// The process's working directory.

#include <string>

namespace sorv::platform {

// False when the directory cannot be entered.
[[nodiscard]] bool SetWorkingDirectory(const std::string& path);

// The working directory; empty when it cannot be read.
std::string CurrentWorkingDirectory();

} // namespace sorv::platform
