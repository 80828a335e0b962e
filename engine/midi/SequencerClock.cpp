/*
 * Keeps song time as an amount reached at a stamp, and adds the real time since then, times the
 * speed, whenever it is read, paused or given a new speed.
 */
#include "engine/midi/SequencerClock.hpp"

#include <cmath>

namespace sorv {

void SequencerClock::start(double speed, int64 now)
{
    std::lock_guard lock(m_mutex);
    m_speed = speed;
    m_stamp = now;
    m_elapsed = 0;
    m_running = true;
    m_paused = false;
}

void SequencerClock::stop()
{
    std::lock_guard lock(m_mutex);
    m_elapsed = 0;
    m_running = false;
    m_paused = true;
}

void SequencerClock::pause(int64 now)
{
    std::lock_guard lock(m_mutex);
    // Done before the flag is set, as a paused clock no longer adds time.
    upToDateLocked(now);
    m_paused = true;
}

void SequencerClock::setSpeed(double speed, int64 now)
{
    std::lock_guard lock(m_mutex);
    upToDateLocked(now);
    m_speed = speed;
}

void SequencerClock::resumeAt(int64 elapsed, int64 now)
{
    std::lock_guard lock(m_mutex);
    m_elapsed = elapsed;
    m_stamp = now;
    m_running = true;
    m_paused = false;
}

int64 SequencerClock::elapsed(int64 now)
{
    std::lock_guard lock(m_mutex);
    return upToDateLocked(now);
}

int64 SequencerClock::upToDateLocked(int64 now)
{
    if (!m_running)
    {
        m_elapsed = 0;
        return 0;
    }
    if (m_paused)
    {
        return m_elapsed;
    }
    // At speed 0.5, 3,000 nanoseconds since the stamp add 1,500; moving the stamp keeps them from
    // counting twice.
    m_elapsed += static_cast<int64>(std::trunc(static_cast<double>(now - m_stamp) * m_speed));
    m_stamp = now;
    return m_elapsed;
}

} // namespace sorv
