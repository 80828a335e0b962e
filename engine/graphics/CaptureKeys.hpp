#pragma once
// What the capture keys asked for in this frame: PrintScreen alone takes a
// screenshot, with Control held it starts or stops a screen recording at
// the window's client size. The keys belong to the window, beside the
// graphics, so the hub that owns both reads them and hands this in.

#include "engine/core/Size.hpp"

#include <functional>

namespace sorv {

struct CaptureKeys
{
    bool screenshot = false;
    bool recording = false;
    // The window's client size, given with a recording request.
    Size windowSize{0, 0};
};

using CaptureKeysDown = std::function<CaptureKeys()>;

} // namespace sorv
