/*
 * Decides after each swap how long to sleep: it first counts early swaps, then, once pacing is on,
 * keeps a schedule of due times in m_last. Nothing here turns pacing off again.
 */
#include "platform/gpu/FramePacer.hpp"

namespace sorv::platform::gpu {

void FramePacer::setRefreshRate(double hertz)
{
    // A rate out of range, NaN included, leaves the earlier period in place.
    if (hertz >= 1.0 && hertz <= 1000.0)
    {
        m_period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hertz));
    }
}

FramePacer::Clock::duration FramePacer::afterSwap(Clock::time_point now, std::uint32_t syncInterval)
{
    if (syncInterval == 0)
    {
        m_last = now;
        m_hasLast = true;
        return Clock::duration::zero();
    }
    const Clock::duration period = m_period * syncInterval;
    if (!m_hasLast)
    {
        m_last = now;
        m_hasLast = true;
        return Clock::duration::zero();
    }
    if (!m_pacing)
    {
        // At 60 Hz a swap is early below about 8.3 ms; one slower swap resets the count.
        m_earlySwaps = now - m_last < period / 2 ? m_earlySwaps + 1 : 0;
        m_pacing = m_earlySwaps >= EarlySwapsToPace;
        m_last = now;
        return Clock::duration::zero();
    }
    const Clock::time_point due = m_last + period;
    if (now >= due)
    {
        // Behind (a slow frame): start counting from now instead of racing to catch up.
        m_last = now;
        return Clock::duration::zero();
    }
    // Taking the due time, not now, keeps small oversleeps from adding up.
    m_last = due;
    return due - now;
}

} // namespace sorv::platform::gpu
