#pragma once
// Deletion into the user's trash (the freedesktop trash).

#include <string>

namespace sorv::platform {

enum class TrashResult
{
    Trashed,
    NoTrash, // no trash can hold this path; nothing was changed
    Failed,  // the path is missing or could not be moved
};

TrashResult MoveToTrash(const std::string& path);

} // namespace sorv::platform
