#pragma once

#include "engine/core/Types.hpp"

namespace sorv {

// What the clipboard holds, as CClipboard::getContentType reports it: text
// wins over an image, and an image over a file list.
enum class ClipboardContent : int32
{
    None = 0,
    Text = 1,
    Image = 2,
    FilePaths = 3,
};

} // namespace sorv
