#pragma once
// Whether a path names a program that System::StartProcess can start.

#include "engine/core/FilePath.hpp"

namespace sorv::FileSystem {

// An existing file on disk that the user may execute (a relative path is
// taken from the working directory). Folders, embedded resources and files
// without the execute permission are not.
bool IsExecutableFile(const FilePath& path);

} // namespace sorv::FileSystem
