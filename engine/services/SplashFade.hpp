#pragma once
// The splash window's life on the splash thread: it fades in and stays
// until the stop flag is set.

#include "engine/core/Array.hpp"
#include "engine/services/ISplashSurface.hpp"

#include <atomic>
#include <functional>

namespace sorv {

// Premultiplied BGRA from RGBA: each colour channel times alpha / 255,
// truncated, so a pixel with alpha 0 is fully transparent.
Array<uint8> PremultipliedBGRA(const uint8* rgba, std::size_t pixelCount);

// What ends one turn of the fade, given the stop flag (notified when it is
// set): 10 ms pass. Tests hold the fade at a turn of their choosing until
// the flag is set.
using SplashTurnWait = std::function<void(const std::atomic<bool>& stop)>;
void WaitOneSplashTurn(const std::atomic<bool>& stop);

// Opacity 15, shown, then 20 more per turn up to 255 (12 turns) while one
// message is handled per turn; ends in the turn in which the flag is set
// or the quit message arrives, with the window destroyed.
void RunSplashFade(ISplashSurface& surface, const std::atomic<bool>& stop,
                   const SplashTurnWait& wait = WaitOneSplashTurn);

} // namespace sorv
