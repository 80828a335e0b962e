/*
 * Runs one sound's commands as a small state machine: command() records what is wanted as Pending
 * and calls step(), and later steps move the gain along the clock and act on the target when due.
 * A play starts the voice on its first step, whereas a fade-out holds its pause or stop back until
 * the ramp is over. The gain outlives a change of command, so a fade-out continues from the level
 * reached.
 */
#include "engine/audio/SoundFade.hpp"

#include <algorithm>

namespace sorv {

void FadeClock::reset()
{
    m_accumulated = 0;
    m_running = false;
    m_paused = true;
}

void FadeClock::start()
{
    reset();
    m_start = m_now();
    m_running = true;
    m_paused = false;
}

uint32 FadeClock::elapsed() const
{
    if (!m_running)
    {
        return 0;
    }
    if (m_paused)
    {
        return m_accumulated;
    }
    // Unsigned subtraction survives a wrap of the clock: a start at 4294967290 and a reading of 10
    // give 16 ms.
    return m_now() + m_accumulated - m_start;
}

bool SoundFade::command(FadeCommand plain, FadeCommand fading, double fadeSeconds)
{
    const double ms = fadeSeconds * 1000.0;
    return ms > 0.0 ? command(fading, ms) : command(plain, 0.0);
}

bool SoundFade::command(FadeCommand c, double fadeMs)
{
    // A sound that played to its end takes a play at once, before the next
    // step has noticed the end.
    if (m_phase == FadePhase::Applied && IsPlay(m_command) && m_target.streamEnded())
    {
        m_phase = FadePhase::Finished;
    }
    // A play given to a sound already playing changes nothing, not even its gain. In the Finished
    // phase it goes through and starts the voice again.
    if (IsPlay(c) && IsPlay(m_command) && m_phase == FadePhase::Applied)
    {
        return true;
    }
    // Ignored in every phase, so a plain pause does not cut short a fade-out to pause that is
    // still running.
    if (IsPause(c) && IsPause(m_command))
    {
        return true;
    }
    m_command = c;
    m_fadeMs = fadeMs;
    m_phase = FadePhase::Pending;
    m_clock.reset();
    return step();
}

void SoundFade::setGain(double gain)
{
    m_gain = gain;
    m_target.setFadeVolume(static_cast<float>(gain * gain));
}

bool SoundFade::playTail()
{
    if (m_phase == FadePhase::Pending)
    {
        // Set when a fade to stop was cut off before its rewind: the play then starts from the
        // first frame, as after a full stop.
        if (m_rewindOnPlay)
        {
            m_rewindOnPlay = false;
            m_target.moveToStart();
        }
        // A voice that did not start is retried by the next play.
        m_phase = m_target.startVoice() ? FadePhase::Applied : FadePhase::Finished;
        return m_phase == FadePhase::Applied;
    }
    if (m_phase == FadePhase::Applied && m_target.streamEnded())
    {
        m_phase = FadePhase::Finished;
    }
    return true;
}

void SoundFade::fadeOut(bool stop)
{
    if (!m_clock.running())
    {
        m_clock.start();
    }
    const double elapsed = m_clock.elapsed();
    const double t = 1.0 - std::min(elapsed / m_fadeMs, 1.0);
    // The gain only falls here. Fading out over 1000 ms from a gain of 0.4 holds it until 600 ms
    // have passed; at 700 ms it is 0.3, a volume of 0.09.
    if (t < m_gain)
    {
        setGain(t);
    }
    // The first step only marks the fade as running, so the pause or stop comes in a later step at
    // the earliest. A stop cut off earlier stays remembered even if this fade ends in a pause.
    if (m_phase == FadePhase::Pending)
    {
        m_phase = FadePhase::FadingOut;
        m_rewindOnPlay = m_rewindOnPlay || stop;
    }
    else if (m_phase == FadePhase::FadingOut && elapsed >= m_fadeMs)
    {
        m_phase = FadePhase::Applied;
        if (stop)
        {
            m_target.rewind();
            m_rewindOnPlay = false;
        }
        else
        {
            m_target.pauseVoice();
        }
    }
}

bool SoundFade::step()
{
    switch (m_command)
    {
    case FadeCommand::Play:
        if (m_clock.running())
        {
            m_clock.reset();
        }
        if (m_gain != 1.0)
        {
            setGain(1.0);
        }
        return playTail();
    case FadeCommand::FadeInPlay:
    {
        if (!m_clock.running())
        {
            m_clock.start();
        }
        const double t = std::min(m_clock.elapsed() / m_fadeMs, 1.0);
        if (t != m_gain)
        {
            setGain(t);
        }
        return playTail();
    }
    case FadeCommand::Pause:
    case FadeCommand::Stop:
        if (m_clock.running())
        {
            m_clock.reset();
        }
        if (m_gain != 0.0)
        {
            setGain(0.0);
        }
        if (m_phase == FadePhase::Pending)
        {
            m_phase = FadePhase::Applied;
            if (m_command == FadeCommand::Stop)
            {
                m_target.rewind();
            }
            else
            {
                m_target.pauseVoice();
            }
        }
        return true;
    case FadeCommand::FadeOutPause:
        fadeOut(false);
        return true;
    case FadeCommand::FadeOutStop:
        fadeOut(true);
        return true;
    }
    return true;
}

void SoundFade::rewound()
{
    // Pauses and stops are left alone: a play after them is accepted anyway, and a fade-out under
    // way still finishes.
    if (IsPlay(m_command))
    {
        m_command = FadeCommand::Stop;
        m_phase = FadePhase::Applied;
    }
}

} // namespace sorv
