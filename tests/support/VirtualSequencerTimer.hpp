#pragma once
// Virtual time for the MIDI sequencer. A jumping timer moves its time to a
// wait's deadline at once, so a song plays through without waiting; a held
// one keeps every wait until the test advances the time or the waiter's
// stop condition holds. Either way each wait is recorded, and a test can
// block until the thread waits.

#include "engine/midi/SequencerTimer.hpp"

#include <condition_variable>
#include <mutex>
#include <vector>

namespace sorv::test {

struct SequencerWait
{
    int64 from = 0;
    int64 deadline = 0;

    int64 length() const { return deadline - from; }
};

class VirtualSequencerTimer final : public SequencerTimer
{
public:
    explicit VirtualSequencerTimer(bool jumpToDeadlines) : m_jump(jumpToDeadlines) {}

    int64 nanoseconds() override
    {
        std::lock_guard lock(m_mutex);
        return m_now;
    }

    bool waitUntil(int64 deadline, const std::function<bool()>& stop) override
    {
        std::unique_lock lock(m_mutex);
        m_waits.push_back({m_now, deadline});
        for (;;)
        {
            if (stop())
            {
                return false;
            }
            if (m_now >= deadline)
            {
                return true;
            }
            if (m_jump && deadline != Forever)
            {
                m_now = deadline;
                return true;
            }
            ++m_waiting;
            m_changed.notify_all();
            m_changed.wait(lock);
            --m_waiting;
        }
    }

    void wake() override
    {
        std::lock_guard lock(m_mutex);
        m_changed.notify_all();
    }

    void advance(int64 nanoseconds)
    {
        std::lock_guard lock(m_mutex);
        m_now += nanoseconds;
        m_changed.notify_all();
    }

    // Blocks until a thread waits and its newest wait has the given
    // deadline (Forever: parked).
    void waitForWaitUntil(int64 deadline)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_waiting > 0 && m_waits.back().deadline == deadline; });
    }
    // Blocks until a thread waits with a deadline at least this far ahead.
    void waitForWaitOfAtLeast(int64 length)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_waiting > 0 && m_waits.back().length() >= length; });
    }

    std::vector<SequencerWait> waits() const
    {
        std::lock_guard lock(m_mutex);
        return m_waits;
    }

private:
    const bool m_jump;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int64 m_now = 1'000'000'000;
    int m_waiting = 0;
    std::vector<SequencerWait> m_waits;
};

} // namespace sorv::test
