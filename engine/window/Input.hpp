#pragma once
// The input hub's public functions (application thread).

#include "engine/core/String.hpp"

namespace sorv::Input {

// The characters typed during the previous frame, in order, control
// characters included (8 Backspace, 9 Tab, 13 Enter, 27 Escape).
String TypedChars();

} // namespace sorv::Input
