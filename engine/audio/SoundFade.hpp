#pragma once
// The play, pause and stop commands of one sound and their fades: each
// command is recorded and acts in the steps that follow, one at once and
// one about every 20 ms from the update thread. Fades set the voice's
// overall volume to the square of a linear ramp.

#include "engine/core/Types.hpp"

#include <functional>

namespace sorv {

enum class FadePhase : int32
{
    Pending = 0,   // just given
    FadingOut = 1, // a fade-out runs; the pause or stop is still due
    Applied = 2,   // acted on the voice
    Finished = 3,  // played to its end, or its start failed
};

enum class FadeCommand : int32
{
    Play = 0,
    FadeInPlay = 1,
    Pause = 2,
    FadeOutPause = 3,
    Stop = 4,
    FadeOutStop = 5,
};

// A millisecond stopwatch on a clock that may wrap around.
class FadeClock
{
public:
    explicit FadeClock(std::function<uint32()> now) : m_now(std::move(now)) {}

    void reset();
    void start();
    bool running() const { return m_running; }
    uint32 elapsed() const;

private:
    std::function<uint32()> m_now;
    uint32 m_start = 0;
    uint32 m_accumulated = 0;
    bool m_running = false;
    bool m_paused = true;
};

// What the commands act on: the sound's voice and stream.
class FadeTarget
{
public:
    virtual ~FadeTarget() = default;
    virtual void setFadeVolume(float volume) = 0;
    // False when the voice did not start.
    virtual bool startVoice() = 0;
    virtual void pauseVoice() = 0;
    // A started sound: stops, rewinds to the first frame and resets volumes,
    // tempo and pitch. One never started is left as it is.
    virtual void rewind() = 0;
    virtual void moveToStart() = 0;
    // The stream played to its end since it was last started.
    virtual bool streamEnded() const = 0;
};

class SoundFade
{
public:
    SoundFade(FadeTarget& target, std::function<uint32()> now) : m_target(target), m_clock(std::move(now)) {}

    // fadeSeconds above 0 fades; NaN and negative times do not. False only
    // when a play could not start the voice.
    bool command(FadeCommand plain, FadeCommand fading, double fadeSeconds);
    bool command(FadeCommand command, double fadeMs);
    bool step();

    // A rewind outside the commands (a new loop): the next play starts.
    void rewound();

    FadeCommand current() const { return m_command; }
    FadePhase phase() const { return m_phase; }
    double gain() const { return m_gain; }

private:
    bool playTail();
    void setGain(double gain);
    void fadeOut(bool stop);
    static bool IsPlay(FadeCommand c) { return c == FadeCommand::Play || c == FadeCommand::FadeInPlay; }
    static bool IsPause(FadeCommand c) { return c == FadeCommand::Pause || c == FadeCommand::FadeOutPause; }

    FadeTarget& m_target;
    FadeClock m_clock;
    double m_fadeMs = 0.0;
    double m_gain = 0.0;
    // A new sound is stopped already: nothing is due for it.
    FadePhase m_phase = FadePhase::Applied;
    FadeCommand m_command = FadeCommand::Stop;
    bool m_rewindOnPlay = false;
};

} // namespace sorv
