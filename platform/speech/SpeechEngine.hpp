#pragma once
// The system's speech synthesiser as the speech component uses it: started
// once, a catalogue of its voices, a voice chosen by token, a rate and a
// volume in the system's own scales, and text spoken into 16-bit mono
// samples handed to the caller. Every call comes from one thread, the
// component's speech worker, and every call but start() only after a start
// that succeeded.

#include "platform/speech/VoiceCatalogue.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace sorv::platform::speech {

// One chunk of samples; answering false stops the speaking at once.
using SampleSink = std::function<bool(std::span<const std::int16_t> samples)>;

class SpeechEngine
{
public:
    SpeechEngine() = default;
    virtual ~SpeechEngine() = default;
    SpeechEngine(const SpeechEngine&) = delete;
    SpeechEngine& operator=(const SpeechEngine&) = delete;

    // False, with what is missing, when the synthesiser cannot start; a
    // later call tries again.
    virtual bool start(std::string& missing) = 0;
    // Hz of the samples.
    virtual std::uint32_t sampleRate() const = 0;
    // The voices as they are at the start; any thread may read it.
    virtual std::shared_ptr<const VoiceCatalogue> catalogue() = 0;
    // A token from the catalogue; the empty token is the default voice.
    virtual bool setVoice(const std::string& token) = 0;
    // -10 (slowest) .. 10 (fastest), 0 the voice's own rate.
    virtual bool setRate(int rate) = 0;
    // 0..100.
    virtual bool setVolume(int volume) = 0;
    // UTF-8 SSML; returns once all is spoken or the sink stopped it.
    virtual bool speak(std::string_view ssml, const SampleSink& sink) = 0;
};

} // namespace sorv::platform::speech
