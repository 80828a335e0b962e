#pragma once
// The frames a sound plays: a wave, or silence of a length. Silence is held
// as its length alone, however long it is, and streams from one shared
// block of zeros; it becomes a Wave of silent frames only when something
// asks for the frames themselves (the wave, an extra voice, a write).
// What the voice holds queued from the silence (1/30 s) stays silent after
// a write, where a wave's queued frames would carry it.

#include "engine/audio/Wave.hpp"

namespace sorv {

class SoundSource
{
public:
    // Implicit: a wave is the common source.
    SoundSource(Wave&& wave) : m_wave(std::move(wave)) {}
    // The rate is clamped as a Wave's.
    static SoundSource Silence(uint32 frames, uint32 rate);

    bool isEmpty() const { return size() == 0; }
    uint64 size() const { return m_silentFrames > 0 ? m_silentFrames : m_wave.size(); }
    uint32 samplingRate() const { return m_wave.samplingRate; }
    // The frames from `at` (below size()) on; at least a second of the
    // source's rate, or up to its end, lies there in one piece.
    const WaveSample* frames(uint64 at) const;
    // The frames as a Wave; silence becomes one here, on the first call (a
    // silence that cannot be allocated gives an empty Wave at its rate and
    // still streams).
    Wave& wave();
    // As Wave::convertToMonoFloat; silence stays as it is (zero bits are
    // the float 0 too).
    void convertToMonoFloat();

private:
    SoundSource() = default;

    Wave m_wave;
    // Frames of silence not made into the wave yet.
    uint32 m_silentFrames = 0;
};

} // namespace sorv
