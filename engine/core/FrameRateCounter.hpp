#pragma once
// Frames per second over windows of 1000 ms of a millisecond clock that
// wraps at 32 bits.

#include "engine/core/Types.hpp"

#include <atomic>

namespace sorv {

class FrameRateCounter
{
public:
    // Counts one frame at the time now. The window starts at time 0, so the
    // first frame closes a window at once and the rate is 1 during the first
    // second.
    void countFrame(uint32 nowMilliseconds);
    // Frames of the last complete window; 0 before the first frame. Any thread.
    int32 frameRate() const { return m_frameRate.load(std::memory_order_relaxed); }

private:
    int32 m_framesInWindow = 1;
    std::atomic<int32> m_frameRate{0};
    uint32 m_windowStart = 0;
};

} // namespace sorv
