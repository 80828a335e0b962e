#pragma once
// What one WaveStretcher holds: its component, the library instance and the
// work buffer through which frames are converted.

#include "engine/audio/SoundTouchFunctions.hpp"
#include "engine/audio/WaveStretcher.hpp"
#include "engine/core/Array.hpp"

namespace sorv {

class ISorvantSoundTouch;

class WaveStretcher::CWaveStretcher
{
public:
    static constexpr uint32 ChunkFrames = 4096;

    CWaveStretcher() = default;
    CWaveStretcher(uint32 rate, ISorvantSoundTouch* component);
    ~CWaveStretcher();
    CWaveStretcher(const CWaveStretcher&) = delete;
    CWaveStretcher& operator=(const CWaveStretcher&) = delete;

    void reset(uint32 rate);

    ISorvantSoundTouch* component = nullptr;
    SoundTouchHandle instance = nullptr;
    uint32 sampleRate = 44100;
    Array<float> work;
    bool flushed = false;

private:
    void destroyInstance();
};

} // namespace sorv
