#pragma once
// The process's life around the engine: start-up on the UI thread, the
// application thread that runs the program's Main, the UI thread's loop and
// the shutdown.

#include "engine/core/ComponentFactories.hpp"

#include <functional>

namespace sorv {

// Runs the engine on the calling thread, which becomes the UI thread, with
// main on the application thread. The exit code: 0 after a normal end, -1
// when the logger or the engine cannot start, the application thread cannot
// be created, or main ended by an exception.
int RunEngine(const ComponentFactories& factories, std::function<void()> main);

// One step of the UI-request mailbox on the UI thread: executes the pending
// request, if any, and completes it. A kind that the UI thread does not know
// is completed with 0, so that the requesting thread never waits for ever.
void ServeUIRequest();

} // namespace sorv
