#pragma once
// A shared handle on a loaded sound of the sound component; id 0 is the
// null sound, a half-amplitude 440 Hz tone, so a sound whose load failed
// still plays something. Copies share the id; the last copy releases it
// while the engine and its sound component exist.

#include "engine/audio/LoopRange.hpp"
#include "engine/audio/SoundSource.hpp"
#include "engine/audio/Wave.hpp"
#include "engine/core/FilePath.hpp"
#include "engine/core/SorvantHandle.hpp"

#include <utility>

namespace sorv {

class Sound
{
public:
    struct Handle
    {
        static void Release(uint32 id);
    };

    // The null sound.
    Sound() = default;
    // kind 1 makes a 3D sound (a mono voice that can be placed); counted as
    // an asset creation by the profiler, made or not.
    Sound(const FilePath& path, const LoopRange& loop, int32 kind = 0, double maxSpeed = 1.0);
    // The same from frames at hand (a wave, or a silence that holds no
    // frames until they are asked for).
    Sound(SoundSource&& source, const LoopRange& loop, int32 kind = 0, double maxSpeed = 1.0);
    virtual ~Sound() = default;
    Sound(const Sound&) = default;
    Sound& operator=(const Sound&) = default;

    uint32 id() const { return m_handle.id(); }
    bool isEmpty() const { return id() == 0; }
    // This handle becomes the null sound; other copies keep theirs.
    void release() { m_handle.release(); }

    bool play(double fadeSeconds = 0.0) const;
    void pause(double fadeSeconds = 0.0) const;
    bool isPlaying() const;
    bool isLoop() const;
    uint64 loopBegin() const;
    uint64 loopEnd() const;
    // An end of 0 loops to the wave's end.
    void setLoop(bool loop, uint64 begin = 0, uint64 end = 0) const;
    double lengthSeconds() const;
    // The next frame handed to the voice: ahead of what is heard by the
    // audio queued (about 1/30 s).
    uint64 positionSamples() const;
    double positionSeconds() const;
    void setPositionSamples(uint64 frame) const;
    void setPositionSeconds(double seconds) const;
    void setVolume(double volume) const;
    void setVolumeLR(double left, double right) const;
    double volumeLeft() const;
    double volumeRight() const;
    void setSpeed(double ratio) const;
    double speed() const;
    bool playExtraVoice(double volume = 1.0) const;
    // A silent sound's frames are made here.
    const Wave& wave() const;

private:
    // Frame count and sampling rate, as the wave would answer them.
    std::pair<uint64, uint32> length() const;

    SharedHandle<Handle> m_handle;
};

} // namespace sorv
