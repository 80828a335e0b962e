#pragma once
// The input hub's public functions (application thread).

#include "engine/core/String.hpp"
#include "engine/window/KeyboardState.hpp"

namespace sorv::Input {

// The characters typed during the previous frame, in order, control
// characters included (8 Backspace, 9 Tab, 13 Enter, 27 Escape).
String TypedChars();

// The keyboard's keys and the mouse's buttons in this frame and the
// previous one, held by the input hub until its next frame; all up without
// a hub.
const KeyboardState& Keyboard();

} // namespace sorv::Input
