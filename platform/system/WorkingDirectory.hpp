#pragma once
// Changing the process's working directory.

#include <string>

namespace sorv::platform {

// False when the directory cannot be entered.
[[nodiscard]] bool SetWorkingDirectory(const std::string& path);

} // namespace sorv::platform
