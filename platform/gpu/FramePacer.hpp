#pragma once
// Keeps a presenting loop at the display rate when the driver does not
// wait for vertical sync itself (a virtual display answers every swap at
// once). While swaps already take about a refresh period nothing is added;
// after a few swaps that return far too early the pacer sleeps the rest of
// each period.

#include <chrono>
#include <cstdint>

namespace sorv::platform::gpu {

class FramePacer
{
public:
    using Clock = std::chrono::steady_clock;

    // Swaps this much shorter than half the period, in a row, mean the
    // driver ignores the sync interval.
    static constexpr int EarlySwapsToPace = 3;

    void setRefreshRate(double hertz);
    bool pacing() const { return m_pacing; }

    // Called after each swap with the time it returned and the sync interval
    // asked for; returns how long to sleep before the next frame.
    Clock::duration afterSwap(Clock::time_point now, std::uint32_t syncInterval);

private:
    Clock::duration m_period = std::chrono::microseconds(16667);
    Clock::time_point m_last{};
    bool m_hasLast = false;
    int m_earlySwaps = 0;
    bool m_pacing = false;
};

} // namespace sorv::platform::gpu
