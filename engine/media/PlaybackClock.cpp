/*
 * Derives playback time from the source's present reading whenever it is asked, with state changes
 * and queries under one mutex.
 */
#include "engine/media/PlaybackClock.hpp"

#include <chrono>

namespace sorv {

PlaybackClock::PlaybackClock() : PlaybackClock(SteadySeconds)
{
}

double PlaybackClock::SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void PlaybackClock::start()
{
    std::lock_guard lock(m_mutex);
    if (!m_running)
    {
        // The subtraction in pause undoes this one: 5 s held at source 100 store 95, and pausing
        // at 103 gives 8 s. Running it twice would corrupt the time, hence the m_running test.
        m_base = m_source() - m_base;
        m_running = true;
    }
}

void PlaybackClock::pause()
{
    std::lock_guard lock(m_mutex);
    if (m_running)
    {
        m_base = m_source() - m_base;
        m_running = false;
    }
}

void PlaybackClock::reset()
{
    std::lock_guard lock(m_mutex);
    m_running = false;
    m_base = 0;
}

double PlaybackClock::seconds() const
{
    std::lock_guard lock(m_mutex);
    return m_running ? m_source() - m_base : m_base;
}

} // namespace sorv
