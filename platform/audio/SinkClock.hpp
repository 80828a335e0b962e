#pragma once
// The time a real-time sink keeps: the steady clock, or a clock of a
// test's own so that the sink's progress can be checked without waiting.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace sorv::platform::audio {

class SinkClock
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~SinkClock() = default;
    virtual TimePoint now() const = 0;
    // Waits on wake, whose mutex lock holds, until deadline or until wake
    // is notified (or spuriously); the caller checks again after it.
    virtual void waitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, TimePoint deadline) = 0;
};

class SteadySinkClock final : public SinkClock
{
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    void waitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, TimePoint deadline) override
    {
        wake.wait_until(lock, deadline);
    }
};

} // namespace sorv::platform::audio
