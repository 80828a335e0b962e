/*
 * Lends a stream voice from the engine's sound component, or an empty one.
 */
#include "engine/audio/EngineStreamVoice.hpp"

#include "engine/audio/ISorvantSound.hpp"
#include "engine/core/SorvantEngine.hpp"

namespace sorv {

StreamVoice LendEngineStreamVoice(const platform::audio::WaveFormat& format, StreamVoiceSource& source)
{
    // GetSound() is asked only once an engine instance exists.
    ISorvantSound* sound = SorvantEngine::Instance() ? SorvantEngine::GetSound() : nullptr;
    return sound ? sound->createStreamVoice(format, source) : StreamVoice{};
}

} // namespace sorv
