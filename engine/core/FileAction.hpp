#pragma once

#include "engine/core/Types.hpp"

namespace sorv {

// The last change of a monitored file.
enum class FileAction : int32
{
    None = 0,
    Removed = 1,
    Modified = 2,
    Other = 3,
};

} // namespace sorv
