#pragma once

#include "engine/graphics/CaptureKeys.hpp"

namespace sorv {

// PrintScreen going down this frame: a screenshot without Control, the
// recording's start or stop with it.
CaptureKeys CaptureKeysWentDown();

} // namespace sorv
