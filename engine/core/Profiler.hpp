#pragma once
// The public functions of the profiler component.

#include "engine/core/Types.hpp"

namespace sorv::Profiler {

// Frames of the last complete second; 0 before the first frame, 1 during the
// first second.
int32 FrameRate();

// Switches the guard that ends a program creating and destroying assets in
// every frame (through the setting "Profiler.bWarning").
void EnableWarning(bool enabled);

} // namespace sorv::Profiler
