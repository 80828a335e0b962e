#pragma once
// Whether a file can be started as a program by this user.

#include <string>

namespace sorv::platform {

// A regular file (after symbolic links) that the user may execute. A
// folder, a missing file or one without the execute permission is not.
bool IsRunnableFile(const std::string& path);

} // namespace sorv::platform
