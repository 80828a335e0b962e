#pragma once
// Time stretching through libSoundTouchDll.so.1, opened by soname on the
// first question of availability. Without it every operation is a no-op
// and one info line says so.

#include "engine/audio/ISorvantSoundTouch.hpp"
#include "platform/system/DynamicLibrary.hpp"

#include <mutex>
#include <string>

namespace sorv {

class CSoundTouch : public ISorvantSoundTouch
{
public:
    static constexpr const char* LibraryName = "libSoundTouchDll.so.1";

    // The library by the name (tests name one that is absent).
    explicit CSoundTouch(std::string soname = LibraryName);
    // Entry points given directly; available without loading anything.
    explicit CSoundTouch(const SoundTouchFunctions& functions);

    [[nodiscard]] bool init() override;
    void stretch(const Wave& source, Wave& destination, uint32 targetRate, double tempo,
                 double pitchSemitones) override;
    void setParameters(WaveStretcher& stretcher, double tempo, double pitchSemitones, uint32 outputRate) override;
    [[nodiscard]] bool putSamples(WaveStretcher& stretcher, const WaveSample* frames, uint32 count,
                                  bool flush) override;
    uint32 numSamples(WaveStretcher& stretcher) override;
    uint32 receiveSamples(WaveStretcher& stretcher, float* interleaved, uint32 count) override;
    uint32 receiveSamples(WaveStretcher& stretcher, WaveSample* frames, uint32 count) override;
    const SoundTouchFunctions* functions() override { return &m_functions; }

private:
    [[nodiscard]] bool load();

    std::string m_soname;
    platform::DynamicLibrary m_library;
    SoundTouchFunctions m_functions;
    bool m_injected = false;
    std::once_flag m_once;
    bool m_available = false;
};

} // namespace sorv
