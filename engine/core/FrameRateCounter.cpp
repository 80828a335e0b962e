#include "engine/core/FrameRateCounter.hpp"

namespace sorv {

void FrameRateCounter::countFrame(uint32 nowMilliseconds)
{
    // Unsigned difference: correct across the clock's wrap.
    if (nowMilliseconds - m_windowStart < 1000)
    {
        ++m_framesInWindow;
        return;
    }
    m_frameRate.store(m_framesInWindow, std::memory_order_relaxed);
    m_framesInWindow = 1;
    m_windowStart = nowMilliseconds;
}

} // namespace sorv
