#pragma once

#include "engine/core/String.hpp"

namespace sorv {

// A path to a file or folder, or "/" and a decimal number for a file embedded
// in the executable (see FileSystem::IsEmbedded).
using FilePath = String;

} // namespace sorv
