#pragma once
// The entry points of the time-stretching library's C interface, as they
// are exported by libSoundTouchDll.so.1 (float samples). The pointer types
// are our own: the library's header declares them without C linkage.

#include "engine/core/Types.hpp"

namespace sorv {

using SoundTouchHandle = void*;

struct SoundTouchFunctions
{
    SoundTouchHandle (*createInstance)() = nullptr;
    void (*destroyInstance)(SoundTouchHandle) = nullptr;
    void (*setRate)(SoundTouchHandle, float) = nullptr;
    void (*setTempo)(SoundTouchHandle, float) = nullptr;
    void (*setPitchSemiTones)(SoundTouchHandle, float) = nullptr;
    void (*setChannels)(SoundTouchHandle, uint32) = nullptr;
    void (*setSampleRate)(SoundTouchHandle, uint32) = nullptr;
    void (*putSamples)(SoundTouchHandle, const float*, uint32) = nullptr;
    int (*setSetting)(SoundTouchHandle, int, int) = nullptr;
    int (*getSetting)(SoundTouchHandle, int) = nullptr;
    uint32 (*numUnprocessedSamples)(SoundTouchHandle) = nullptr;
    uint32 (*receiveSamples)(SoundTouchHandle, float*, uint32) = nullptr;
    uint32 (*numSamples)(SoundTouchHandle) = nullptr;
    void (*flush)(SoundTouchHandle) = nullptr;
    int (*isEmpty)(SoundTouchHandle) = nullptr;
};

} // namespace sorv
