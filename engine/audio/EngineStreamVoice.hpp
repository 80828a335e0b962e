#pragma once
// Where a component that makes its own samples gets its voice: a function
// given in (a test's sound component), by default the engine's.

#include "engine/audio/StreamVoice.hpp"
#include "platform/audio/AudioFormat.hpp"

#include <functional>

namespace sorv {

using StreamVoiceLender = std::function<StreamVoice(const platform::audio::WaveFormat&, StreamVoiceSource&)>;

// A voice of the engine's sound component; empty without one, or when it
// lends none for the format.
StreamVoice LendEngineStreamVoice(const platform::audio::WaveFormat& format, StreamVoiceSource& source);

} // namespace sorv
