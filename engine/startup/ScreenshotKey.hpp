#pragma once

namespace sorv {

// Whether PrintScreen went down this frame without Ctrl: with Ctrl held it
// belongs to screen recording, which is not built yet, and takes no
// screenshot.
bool PrintScreenWentDown();

} // namespace sorv
