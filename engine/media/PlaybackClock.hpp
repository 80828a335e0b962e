#pragma once
// The time of a playback without sound: seconds that run while started and
// stand while paused, read from a source of seconds (the steady clock, or a
// test's own).

#include <functional>
#include <mutex>

namespace sorv {

class PlaybackClock
{
public:
    using Source = std::function<double()>;

    // The steady clock.
    PlaybackClock();
    explicit PlaybackClock(Source source) : m_source(std::move(source)) {}

    void start();
    void pause();
    // Back to 0, standing.
    void reset();
    double seconds() const;

    // Seconds of the steady clock.
    static double SteadySeconds();

private:
    Source m_source;
    mutable std::mutex m_mutex;
    bool m_running = false;
    // The time when it stood, or when it started less the time it had.
    double m_base = 0;
};

} // namespace sorv
