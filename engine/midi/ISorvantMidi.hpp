#pragma once
// The MIDI component: plays one Standard MIDI File at a time on the
// system's MIDI output from a sequencer thread of its own, with a master
// volume, a speed, a transposition, pause, stop, resumption at a position
// and looping, and sends single messages while nothing is loaded. The
// output opens with the first load or message. Times are microseconds of
// song time.

#include "engine/core/FilePath.hpp"
#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Optional.hpp"
#include "engine/midi/MidiNote.hpp"

namespace sorv {

class ISorvantMidi : public ISorvantComponent
{
public:
    // False when the output cannot open or the file cannot be read; a
    // sequence loaded before is gone either way.
    virtual bool load(const FilePath& path) = 0;
    // Starts the loaded sequence, or resumes a parked one (catching up to
    // the position); false while it plays or with nothing loaded.
    virtual bool play(bool loop) = 0;
    // Returns once the thread has parked.
    virtual void pause() = 0;
    // A pause that also sets the position to 0.
    virtual void stop() = 0;
    // Unloads and closes the output.
    virtual void close() = 0;
    // A sequencer thread exists, parked or not.
    virtual bool isPlaying() = 0;
    virtual double ticksToMicroseconds(uint32 ticks) = 0;
    virtual Optional<double> takeVolumeChange() = 0;
    // 0..1; a change reaches every channel through Control Change 7.
    virtual void setVolume(double volume) = 0;
    virtual double getVolume() = 0;
    // 0.1..10.
    virtual void setSpeed(double speed) = 0;
    virtual double getSpeed() = 0;
    // Semitones, -12..12, through pitch bend.
    virtual void setTranspose(double semitones) = 0;
    virtual double getTranspose() = 0;
    virtual double getLength() = 0;
    virtual double getPosition() = 0;
    // The song clock, brought up to date.
    virtual double getClock() = 0;
    // Taken by the next resumption.
    virtual void setPosition(double microseconds) = 0;
    // A pause was asked for, or the song played once has ended.
    virtual bool isPaused() = 0;
    virtual const MidiNoteLists& getNotes() = 0;
    // One short message (up to 3 bytes, status first) or system exclusive
    // bytes from 0xF0; false while a sequence is loaded.
    virtual bool sendMessage(const Array<uint8>& bytes) = 0;
};

} // namespace sorv
