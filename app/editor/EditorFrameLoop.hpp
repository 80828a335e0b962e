#pragma once
// The editor's frame loop: one engine frame, then the editor's update and
// draw, until the engine says the program ends. Close and Escape do not end
// it by themselves (the caller sets the exit-event mask to 0): the editor
// is asked first, so that unsaved edits are not lost.

#include "engine/core/Types.hpp"

#include <functional>

namespace fumenta {

class Editor;

// Run after each frame on the application thread; tests look at the editor
// and drive it through it.
using FrameProbe = std::function<void(Editor&)>;

// True when the frame's exit events hold a close or an Escape.
bool WantsToQuit(sorv::int32 exitEvents);

// Repeats until System::Update returns false: a close or Escape among the
// frame's events ends the program once editor.mayQuit() allows it;
// otherwise the overlay gets "FPS:" and the frame rate and the editor
// updates and draws. `afterFrame` may be empty.
void RunFrameLoop(Editor& editor, const FrameProbe& afterFrame);

} // namespace fumenta
