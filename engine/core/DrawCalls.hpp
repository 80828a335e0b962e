#pragma once

#include "engine/core/Types.hpp"

namespace sorv {

// Draw calls of one frame, by renderer.
struct DrawCalls
{
    int32 deferred = 0;
    int32 forward = 0;
    int32 renderer2D = 0;
    int32 fullScreen = 0;
};

} // namespace sorv
