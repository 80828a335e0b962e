#pragma once
// Code that must run on the UI thread, which owns the window and the
// toolkits, from whichever thread calls.

#include <functional>

namespace sorv::UIThread {

// Runs the call on the UI thread through the engine's mailbox and waits for
// it; on the UI thread, or without an engine (a component used on its own),
// it runs at once. False when it could not run (the UI thread no longer
// serves requests).
[[nodiscard]] bool Run(const std::function<void()>& call);

} // namespace sorv::UIThread
