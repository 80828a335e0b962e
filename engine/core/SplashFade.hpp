#pragma once
// The splash window's life on the splash thread: it fades in and stays
// until the stop flag is set.

#include "engine/core/Array.hpp"
#include "engine/core/ISplashSurface.hpp"

#include <atomic>

namespace sorv {

// Premultiplied BGRA from RGBA: each colour channel times alpha / 255,
// truncated, so a pixel with alpha 0 is fully transparent.
Array<uint8> PremultipliedBGRA(const uint8* rgba, std::size_t pixelCount);

// Opacity 15, shown, then 20 more per 10 ms turn up to 255 (12 turns) while
// one message is handled per turn; ends in the turn in which the flag is
// set or the quit message arrives, with the window destroyed.
void RunSplashFade(ISplashSurface& surface, const std::atomic<bool>& stop);

} // namespace sorv
