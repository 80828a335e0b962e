#pragma once
// The song clock of the MIDI sequencer: nanoseconds of song time that run at
// the playback speed, so every event's wait is measured against the song's
// own time and the errors of single waits never add up. Any thread may
// read it; its own mutex guards it. Times are the sequencer timer's
// nanoseconds.

#include "engine/core/Types.hpp"

#include <mutex>

namespace sorv {

class SequencerClock
{
public:
    // Running from 0 at the speed.
    void start(double speed, int64 now);
    // Not running: 0 from now on.
    void stop();
    // Holds the time reached.
    void pause(int64 now);
    // The time so far at the old speed, then on at the new one.
    void setSpeed(double speed, int64 now);
    // Running on from the given song time.
    void resumeAt(int64 elapsed, int64 now);

    // Song time in nanoseconds, brought up to date.
    int64 elapsed(int64 now);
    // The same in whole microseconds.
    double microseconds(int64 now) { return static_cast<double>(elapsed(now) / 1000); }

private:
    int64 upToDateLocked(int64 now);

    std::mutex m_mutex;
    double m_speed = 1.0;
    int64 m_stamp = 0;
    int64 m_elapsed = 0;
    bool m_running = false;
    bool m_paused = false;
};

} // namespace sorv
