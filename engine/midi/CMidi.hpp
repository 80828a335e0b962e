#pragma once
// The MIDI component on a MIDI output and a sequencer timer, both given in:
// the ALSA sequencer and the steady clock in the program, a recording
// output and virtual time in tests. The output is made and opened on the
// first load or message; nothing runs before. The sequence, its events and
// their data live in one private heap per load.

#include "engine/core/IReader.hpp"
#include "engine/midi/ISorvantMidi.hpp"
#include "engine/midi/MidiEvent.hpp"
#include "engine/midi/MidiPlayback.hpp"
#include "engine/midi/SequencerTimer.hpp"
#include "platform/midi/MidiOutput.hpp"

#include <functional>
#include <memory>
#include <memory_resource>
#include <thread>

namespace sorv {

class CMidi final : public ISorvantMidi
{
public:
    using OutputMaker = std::function<std::unique_ptr<platform::midi::MidiOutput>()>;

    // The ALSA sequencer and the steady clock.
    CMidi();
    CMidi(OutputMaker makeOutput, std::unique_ptr<SequencerTimer> timer);
    ~CMidi() override;

    bool load(const FilePath& path) override;
    // The file's bytes from a reader.
    bool load(IReader& reader);
    bool play(bool loop) override;
    void pause() override;
    void stop() override;
    void close() override;
    bool isPlaying() override { return m_playback.playing.load(); }
    double ticksToMicroseconds(uint32 ticks) override { return m_playback.ticksToMicroseconds(ticks); }
    Optional<double> takeVolumeChange() override { return m_playback.takeVolumeChange(); }
    void setVolume(double volume) override;
    double getVolume() override { return m_playback.volume.load(); }
    void setSpeed(double speed) override;
    double getSpeed() override { return m_playback.speed.load(); }
    void setTranspose(double semitones) override;
    double getTranspose() override { return m_playback.transpose.load(); }
    double getLength() override { return m_length; }
    double getPosition() override { return m_playback.position.load(); }
    double getClock() override;
    void setPosition(double microseconds) override;
    bool isPaused() override { return m_playback.pauseRequested.load(); }
    const MidiNoteLists& getNotes() override { return m_notes; }
    bool sendMessage(const Array<uint8>& bytes) override;

private:
    bool open();
    void unload();
    bool parseFile(const FilePath& path);
    bool parseFile(IReader& reader);
    void markLoaded();
    // Parks the thread; at once when there is none.
    void requestPause();

    OutputMaker m_makeOutput;
    std::unique_ptr<platform::midi::MidiOutput> m_output;
    bool m_opened = false;
    std::unique_ptr<SequencerTimer> m_timer;
    MidiPlayback m_playback{*m_timer};
    std::unique_ptr<std::pmr::monotonic_buffer_resource> m_heap;
    double m_length = 0.0;
    MidiNoteLists m_notes;
    bool m_loaded = false;
    std::thread m_thread;
};

} // namespace sorv
