/*
 * Adds the steady time since the last new block to the time of the frames played.
 */
#include "engine/media/VoiceClock.hpp"

#include <algorithm>

namespace sorv {

double VoiceClock::seconds(uint64 played, bool running)
{
    const double now = m_steady();
    if (played != m_played || (running && !m_running))
    {
        m_since = now;
    }
    m_played = played;
    m_running = running;
    const double blocks = static_cast<double>(played) / m_rate;
    const double between = running ? std::clamp(now - m_since, 0.0, MaxBetweenBlocks) : 0.0;
    // With 480 frames at a rate of 48000, 4 ms after they were first seen: 0.01 + 0.004 = 0.014.
    m_last = std::max(m_last, blocks + between);
    return m_last;
}

void VoiceClock::reset()
{
    m_played = 0;
    m_since = 0;
    m_running = false;
    m_last = 0;
}

} // namespace sorv
