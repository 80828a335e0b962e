#pragma once
// A new file that no one else can have put in its place: creation fails when
// the name exists already, also as a symbolic link.

#include "platform/system/PosixFile.hpp"

#include <string>

namespace sorv::platform {

// Opened for writing, readable only by the user; closed when the name is
// taken or cannot be made.
[[nodiscard]] PosixFile CreateExclusiveFile(const std::string& path);

} // namespace sorv::platform
