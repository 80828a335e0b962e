#pragma once
// The application's entry, run once on the application thread after the
// engine has started.

#include "app/editor/EditorFrameLoop.hpp"

namespace fumenta {

void Main();

// Main's whole run: the window, the editor's assets, config.ini, the editor
// and its frame loop, with `afterFrame` (may be empty) run after each frame.
void RunEditor(const FrameProbe& afterFrame);

} // namespace fumenta
