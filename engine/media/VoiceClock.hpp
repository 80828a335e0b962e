#pragma once
// The time of a voice's played frames, smoothed between the mixer's passes:
// a sound device takes its frames in blocks (10 ms from our mixer, more
// when the device asks for larger buffers), so between two blocks the time
// runs on by a steady clock, never further than one long block, never
// backwards, and not at all while the voice stands.

#include "engine/core/Types.hpp"
#include "engine/media/PlaybackClock.hpp"

namespace sorv {

class VoiceClock
{
public:
    // Longest time the steady clock carries the time past the last block.
    static constexpr double MaxBetweenBlocks = 0.1;

    VoiceClock(PlaybackClock::Source steady, uint32 rate) : m_steady(std::move(steady)), m_rate(rate) {}

    // played: the voice's frames since the clock's 0; running: the voice
    // is started. Reads the steady clock.
    double seconds(uint64 played, bool running);
    // Back to 0.
    void reset();

private:
    PlaybackClock::Source m_steady;
    const uint32 m_rate;
    uint64 m_played = 0;
    // The steady time when the played frames last changed, or the voice
    // last started.
    double m_since = 0;
    bool m_running = false;
    double m_last = 0;
};

} // namespace sorv
