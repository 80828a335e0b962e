/*
 * Plays a list of MIDI events in real time, taking its settings from the shared playback state.
 * Each turn of the loop adopts the current speed, starts a pass when the list is at its end, parks
 * when a pause is requested, waits out one event's delay, then sends pending changes and the
 * event. After a park the list is replayed from its head without waiting, note messages being
 * collected instead of sent, until the stored position is reached.
 */
#include "engine/midi/MidiSequencer.hpp"

#include <algorithm>
#include <cmath>

namespace sorv {

namespace {

constexpr uint8 NoteOff = 0x80;
constexpr uint8 NoteOn = 0x90;
constexpr uint8 ControlChange = 0xB0;
constexpr uint8 PitchBend = 0xE0;
constexpr uint8 VolumeController = 7;
constexpr uint8 StartVolume = 100;
constexpr uint16 CentredBend = 8192;
constexpr uint16 HighestBend = 16383;
// A looped pass takes at least this long, so a song without any delay
// cannot spin the thread.
constexpr int64 ShortestLoopPass = 1'000'000;

} // namespace

uint16 MidiSequencer::TransposedBend(uint16 bend, double semitones)
{
    // An octave up from the centre just reaches the top: 8192 + 12 × 682.625 = 16383.5, cut to
    // 16383. Larger shifts from there stay at the limit, because a value past 14 bits would lose
    // its high part when split into two data bytes.
    const double value = std::trunc(static_cast<double>(bend) + semitones * BendPerSemitone);
    return static_cast<uint16>(std::clamp(value, 0.0, static_cast<double>(HighestBend)));
}

namespace {

uint32 ShortMessage(uint8 status, uint8 data1, uint8 data2)
{
    // The status goes in the lowest byte: 0x90, 60, 100 gives 0x643C90.
    return uint32{status} | (uint32{data1} << 8) | (uint32{data2} << 16);
}

} // namespace

void MidiSequencer::send(uint8 status, uint8 data1, uint8 data2)
{
    m_p.output->sendShort(ShortMessage(status, data1, data2));
}

void MidiSequencer::AllNotesOff(platform::midi::MidiOutput& output)
{
    for (int channel = 0; channel < MidiChannels; ++channel)
    {
        for (int note = 0; note < 128; ++note)
        {
            output.sendShort(ShortMessage(static_cast<uint8>(NoteOff | channel), static_cast<uint8>(note), 0));
        }
    }
}

void MidiSequencer::followSpeed()
{
    const double speed = m_p.speed.load();
    if (speed != m_speedSeen)
    {
        m_p.clock.setSpeed(speed, now());
        m_speedSeen = speed;
    }
}

bool MidiSequencer::park()
{
    m_p.setParked(true);
    m_p.timer.waitUntil(SequencerTimer::Forever, [this] { return !m_p.pauseRequested.load() || !m_p.playing.load(); });
    m_p.setParked(false);
    return m_p.playing.load();
}

void MidiSequencer::rewindForCatchUp()
{
    m_catchUp = true;
    for (auto& channel : m_held)
    {
        channel.fill(0);
    }
    m_current = m_p.sequence;
    m_songTime = 0.0;
}

bool MidiSequencer::startPass()
{
    const int32 command = m_p.command.load();
    if (m_p.sequence && (command == PlayOnce || command == PlayLooped))
    {
        if (m_passed && command == PlayLooped)
        {
            // Cut short by a pause or the end, which the next step handles.
            m_p.timer.waitUntil(m_passStart + ShortestLoopPass, [this] { return m_p.interrupted(); });
        }
        m_current = m_p.sequence;
        m_p.position = 0.0;
    }
    else
    {
        // The end of a song played once, or of an empty one.
        m_p.clock.stop();
        m_p.position = 0.0;
        AllNotesOff(*m_p.output);
        // Set by the thread itself, or park() would find no pause to wait for and return at once.
        m_p.pauseRequested = true;
        if (!park())
        {
            return false;
        }
        rewindForCatchUp();
    }
    m_p.clock.start(m_speedSeen, now());
    m_passed = true;
    m_passStart = now();
    int32 once = m_p.command.load();
    if (once == PlayOnce || once == ResumeOnce)
    {
        // A one-time command is used up as its pass begins, so the next end of the list parks. The
        // exchange leaves a command stored since the load in place.
        m_p.command.compare_exchange_strong(once, NoCommand);
    }
    m_songTime = 0.0;
    return true;
}

bool MidiSequencer::parkForPause()
{
    // The clock stays paused during the replay; endCatchUp() sets it going again from the
    // position.
    m_p.clock.pause(now());
    AllNotesOff(*m_p.output);
    if (!park())
    {
        return false;
    }
    rewindForCatchUp();
    return true;
}

bool MidiSequencer::waitForEvent()
{
    const uint32 delta = m_current->delta;
    if (delta == 0)
    {
        return true;
    }
    const double dt = m_p.ticksToMicroseconds(delta);
    if (m_catchUp)
    {
        // With the position at 1,200,000, an event due at 1,000,000 is passed without a wait; one
        // due at 1,500,000 ends the catch-up in the middle of its delay.
        if (m_songTime + dt <= m_p.position.load())
        {
            m_songTime += dt;
            return true;
        }
        // The position lies inside this delay: the song sounds from there,
        // and the event waits for its own time.
        endCatchUp();
        // endCatchUp() has read the position for the clock, so it can now go back to the delay's
        // start; the whole delay is added next.
        m_p.position = m_songTime;
    }
    m_p.position = m_p.position.load() + dt;
    m_songTime += dt;
    for (;;)
    {
        const int64 t = now();
        // Song microseconds still to go, turned into real nanoseconds: 300,000 at speed 2 are
        // 150,000,000. At speed 0 a remaining time becomes infinite, and the wait lasts until the
        // speed changes or an interruption comes.
        const double ahead = (m_songTime - m_p.clock.microseconds(t)) / m_speedSeen * 1000.0;
        // Written as a negation so that NaN, from 0 / 0 at speed 0, counts as due.
        if (!(ahead >= 1.0))
        {
            return true;
        }
        const double room = static_cast<double>(SequencerTimer::Forever - t);
        const int64 deadline = ahead >= room ? SequencerTimer::Forever : t + static_cast<int64>(ahead);
        const double speed = m_speedSeen;
        if (m_p.timer.waitUntil(deadline, [&] { return m_p.interrupted() || m_p.speed.load() != speed; }))
        {
            return true;
        }
        if (m_p.interrupted())
        {
            // Paused inside the delay: the song stands where the clock is.
            m_p.position = std::clamp(m_p.clock.microseconds(now()), m_songTime - dt, m_songTime);
            return false;
        }
        followSpeed();
    }
}

void MidiSequencer::sendVolumeChange()
{
    const Optional<double> volume = m_p.takeVolumeChange();
    if (!volume.hasValue())
    {
        return;
    }
    m_masterVolume = volume.value();
    for (int channel = 0; channel < MidiChannels; ++channel)
    {
        // Scaled from the stored volume, not the last one sent, so changes do not build up: 100 at
        // 0.5 sends 50, and at 0.75 afterwards 75.
        send(static_cast<uint8>(ControlChange | channel), VolumeController,
             static_cast<uint8>(std::trunc(m_channelVolume[channel] * m_masterVolume)));
    }
}

void MidiSequencer::sendTransposition()
{
    const double transpose = m_p.transpose.load();
    if (transpose == m_transposeSent)
    {
        return;
    }
    m_transposeSent = transpose;
    for (int channel = 0; channel < MidiChannels; ++channel)
    {
        const uint16 bend = TransposedBend(m_bend[channel], transpose);
        send(static_cast<uint8>(PitchBend | channel), bend & 0x7F, (bend >> 7) & 0x7F);
    }
}

void MidiSequencer::play(const MidiEvent& event)
{
    if (event.status == 0xFF)
    {
        if (event.metaType == 0x51 && event.length == 3)
        {
            // Big-endian: the bytes 07 A1 20 give 500,000. Later delays are converted with it, so
            // tempo events are carried out during catch-up as well.
            m_p.tempo = (uint32{event.data[0]} << 16) | (uint32{event.data[1]} << 8) | event.data[2];
        }
        return;
    }
    if (event.status == 0xF0 || event.status == 0xF7)
    {
        if (event.length > 0)
        {
            m_p.output->sendSysex({event.data, event.length});
        }
        return;
    }
    const uint8 kind = event.status & 0xF0;
    const int channel = event.status & 0x0F;
    uint8 data1 = event.data1;
    uint8 data2 = event.data2;
    if (kind == ControlChange && data1 == VolumeController)
    {
        m_channelVolume[channel] = data2;
        data2 = static_cast<uint8>(std::trunc(data2 * m_masterVolume));
    }
    else if (kind == PitchBend)
    {
        m_bend[channel] = static_cast<uint16>((data2 & 0x7F) * 128 + (data1 & 0x7F));
        const uint16 bend = TransposedBend(m_bend[channel], m_transposeSent);
        data1 = bend & 0x7F;
        data2 = (bend >> 7) & 0x7F;
    }
    if (m_catchUp && kind == NoteOff)
    {
        m_held[channel][data1 & 0x7F] = 0;
    }
    else if (m_catchUp && kind == NoteOn)
    {
        // A Note On with velocity 0 stores 0 and so counts as released. Other messages are still
        // sent during catch-up, which sets up the channels before the held notes sound.
        m_held[channel][data1 & 0x7F] = data2;
    }
    else
    {
        send(event.status, data1, data2);
    }
}

void MidiSequencer::endCatchUp()
{
    for (int channel = 0; channel < MidiChannels; ++channel)
    {
        for (int note = 0; note < 128; ++note)
        {
            if (const uint8 velocity = m_held[channel][note])
            {
                send(static_cast<uint8>(NoteOn | channel), static_cast<uint8>(note), velocity);
            }
        }
    }
    m_catchUp = false;
    // The position must still hold the resumption point here, because the clock restarts from it:
    // 1,200,000 microseconds become 1,200,000,000 nanoseconds.
    m_p.clock.resumeAt(static_cast<int64>(std::trunc(m_p.position.load() * 1000.0)), now());
}

void MidiSequencer::run()
{
    m_channelVolume.fill(StartVolume);
    m_bend.fill(CentredBend);
    m_speedSeen = m_p.speed.load();
    m_p.clock.start(m_speedSeen, now());
    while (m_p.playing.load())
    {
        followSpeed();
        if (!m_current && !startPass())
        {
            break;
        }
        if (m_p.pauseRequested.load() && !parkForPause())
        {
            break;
        }
        // The current event is still null after an empty song is resumed; the next turn parks
        // again in startPass().
        if (!m_current || !waitForEvent())
        {
            continue;
        }
        sendVolumeChange();
        sendTransposition();
        play(*m_current);
        if (m_catchUp && m_songTime >= m_p.position.load())
        {
            endCatchUp();
        }
        m_current = m_current->next;
    }
    m_p.clock.stop();
}

} // namespace sorv
