#pragma once
// The video frame to show, where in the window, and a number that changes
// with every new frame (so a copy of it on the GPU is refilled only then).

#include "engine/core/Rect.hpp"
#include "engine/image/Image.hpp"

namespace sorv {

struct PresentedVideo
{
    // Null: nothing to show.
    const Image* image = nullptr;
    Rect region;
    uint64 serial = 0;
};

} // namespace sorv
