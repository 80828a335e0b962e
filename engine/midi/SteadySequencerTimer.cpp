/*
 * Gives the sequencer its real-time waits through one condition variable and one mutex, with the
 * stop condition and the deadline checked again after each wakeup.
 */
#include "engine/midi/SequencerTimer.hpp"

#include "engine/core/Time.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace sorv {

namespace {

class SteadySequencerTimer final : public SequencerTimer
{
public:
    int64 nanoseconds() override { return static_cast<int64>(Time::Nanoseconds()); }

    bool waitUntil(int64 deadline, const std::function<bool()>& stop) override
    {
        std::unique_lock lock(m_mutex);
        for (;;)
        {
            // Asked before the deadline, so when both hold the wait answers false.
            if (stop())
            {
                return false;
            }
            const int64 now = nanoseconds();
            if (now >= deadline)
            {
                return true;
            }
            if (deadline == Forever)
            {
                // Ends only through wake() or a spurious wakeup.
                m_woken.wait(lock);
            }
            else
            {
                m_woken.wait_for(lock, std::chrono::nanoseconds(deadline - now));
            }
        }
    }

    void wake() override
    {
        // The lock keeps the notification from falling between the waiter's check and its sleep.
        std::lock_guard lock(m_mutex);
        m_woken.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_woken;
};

} // namespace

std::unique_ptr<SequencerTimer> MakeSteadySequencerTimer()
{
    return std::make_unique<SteadySequencerTimer>();
}

} // namespace sorv
