#pragma once
// The sound component: every loaded sound under a 32-bit id (0 is the null
// sound, a 440 Hz tone made by init), played through our mixer. Every
// operation may come from any thread; those taking an id hold the
// component's mutex until they return, and for an id the component does
// not hold they do nothing and answer false, 0, zeros or an empty Wave.

#include "engine/audio/LoopRange.hpp"
#include "engine/audio/Sound3D.hpp"
#include "engine/audio/SoundSource.hpp"
#include "engine/audio/StreamVoice.hpp"
#include "engine/audio/Wave.hpp"
#include "engine/core/ISorvantComponent.hpp"

#include <utility>

namespace sorv {

class ISorvantSound : public ISorvantComponent
{
public:
    // The voice engine, the null sound and the update thread that steps fades.
    [[nodiscard]] virtual bool init() = 0;
    // Clamped into 0..1; takes no lock.
    virtual void setMasterVolume(double volume) = 0;
    virtual double getMasterVolume() = 0;

    // The new sound's id, 0 on failure. A Wave is a source of its own.
    virtual uint32 createSound(SoundSource&& source, const LoopRange& loop, double maxSpeed, bool mono3D) = 0;
    // Id 0 is ignored.
    virtual void release(uint32 id) = 0;

    // A fade time above 0 fades in or out; play answers false only when the
    // voice could not be started (a later play tries again).
    virtual bool play(uint32 id, double fadeSeconds) = 0;
    virtual void pause(uint32 id, double fadeSeconds) = 0;
    // Pauses and rewinds to the first frame.
    virtual void stop(uint32 id, double fadeSeconds) = 0;
    virtual bool isPlaying(uint32 id) = 0;
    virtual bool isPaused(uint32 id) = 0;
    // Frames played since the last rewind, as of the last mixer pass.
    virtual uint64 playedSampleCount(uint32 id) = 0;
    // The next frame to be handed to the voice (low 32 bits): it runs ahead
    // of what is heard by what is queued (about 1/30 s).
    virtual uint32 positionSamples(uint32 id) = 0;
    // Mono float frames for a 3D sound; a silent sound's frames are made
    // here.
    virtual const Wave& getWave(uint32 id) = 0;
    // The source's frame count and sampling rate, as its wave would answer
    // them (0 frames at 44100 Hz for an id not held), without making frames.
    virtual std::pair<uint64, uint32> getLength(uint32 id) = 0;
    virtual bool isLoop(uint32 id) = 0;
    virtual std::pair<uint64, uint64> getLoop(uint32 id) = 0;
    // A started sound is stopped and rewound; the next play starts it.
    virtual void setLoop(uint32 id, bool loop, uint64 begin, uint64 end) = 0;
    virtual void setPositionSamples(uint32 id, uint64 frame) = 0;
    virtual void setVolumeLR(uint32 id, std::pair<double, double> volume) = 0;
    virtual std::pair<double, double> getVolumeLR(uint32 id) = 0;
    virtual void setSpeed(uint32 id, double ratio) = 0;
    virtual double getSpeed(uint32 id) = 0;
    virtual std::pair<double, double> getSpeedRange(uint32 id) = 0;
    // Time stretching without pitch change, 0.1..10.
    virtual void setTempo(uint32 id, double tempo) = 0;
    virtual double getTempo(uint32 id) = 0;
    // Pitch shift in semitones without tempo change.
    virtual void setPitch(uint32 id, double semitones) = 0;
    virtual double getPitch(uint32 id) = 0;
    virtual bool playExtraVoice3D(uint32 id, const SoundEmitter3D& emitter, const SoundListener3D& listener) = 0;
    // A one-shot voice of the whole wave, beside the main voice.
    virtual bool playExtraVoice(uint32 id, std::pair<double, double> volume, double speed) = 0;
    virtual void pauseExtraVoices(uint32 id) = 0;
    virtual void resumeExtraVoices(uint32 id) = 0;
    virtual void stopExtraVoices(uint32 id) = 0;
    virtual bool update3D(uint32 id, const SoundEmitter3D& emitter, const SoundListener3D& listener) = 0;
    virtual bool is3D(uint32 id) = 0;
    // Overwrites frames of the source wave in place.
    [[nodiscard]] virtual bool setSamples(uint32 id, uint32 offset, const WaveSample* frames, uint32 count) = 0;
    // One fade step of every sound; whether the update thread goes on.
    virtual bool update() = 0;
    // A voice of the format fed by the source, which must outlive the
    // handle; the component frees it when it goes itself. Empty before
    // init or for a format the mixer does not take.
    virtual StreamVoice createStreamVoice(const platform::audio::WaveFormat& format, StreamVoiceSource& source) = 0;
};

} // namespace sorv
