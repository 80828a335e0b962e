#pragma once
// The MIDI sequencer thread: it plays the shared sequence through the
// output, waiting on the song clock for each event, with the master volume
// through Control Change 7, the transposition through pitch bend, and
// pauses that park it until it is woken. A resumption replays the song
// silently from its start up to the position (catch-up) and then sounds
// the notes held there.

#include "engine/midi/MidiNote.hpp"
#include "engine/midi/MidiPlayback.hpp"

#include <array>

namespace sorv {

class MidiSequencer
{
public:
    explicit MidiSequencer(MidiPlayback& playback) : m_p(playback) {}

    // Until the component stops playing.
    void run();

    // A centred bend moves by this much per semitone of transposition.
    static constexpr double BendPerSemitone = 682.625;
    // The bend value sent for a stored one under a transposition.
    static uint16 TransposedBend(uint16 bend, double semitones);
    // A Note Off for every note of every channel.
    static void AllNotesOff(platform::midi::MidiOutput& output);

private:
    int64 now() { return m_p.timer.nanoseconds(); }
    void followSpeed();
    // At the end of the list: a new pass, or the end of a song played once
    // (parked). False when the thread is to end.
    bool startPass();
    bool parkForPause();
    // Waits until woken; false when the thread is to end.
    bool park();
    // Back at the first event, to catch up to the position.
    void rewindForCatchUp();
    // The current event's delay; false when a pause or the end cut it short.
    bool waitForEvent();
    void sendVolumeChange();
    void sendTransposition();
    void play(const MidiEvent& event);
    void endCatchUp();
    void send(uint8 status, uint8 data1, uint8 data2);

    MidiPlayback& m_p;
    const MidiEvent* m_current = nullptr;
    // Microseconds of song time at the current event.
    double m_songTime = 0.0;
    bool m_catchUp = false;
    // Whether a pass has begun, and when (timer nanoseconds).
    bool m_passed = false;
    int64 m_passStart = 0;
    // The velocity each note sounds with at the position (0: silent).
    std::array<std::array<uint8, 128>, MidiChannels> m_held{};
    std::array<uint8, MidiChannels> m_channelVolume{};
    std::array<uint16, MidiChannels> m_bend{};
    double m_masterVolume = 1.0;
    double m_transposeSent = 0.0;
    double m_speedSeen = 1.0;
};

} // namespace sorv
