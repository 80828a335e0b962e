#pragma once
// The speech component on a synthesiser and a voice lent by the sound
// component, both given in: espeak-ng and the engine's sound in the
// program, fakes in tests. Nothing starts before the first prepare or
// speak, which start the synthesiser on the one worker thread that makes
// all its calls. The samples play through the lent voice: pause stops it,
// resume starts it again.

#include "engine/audio/EngineStreamVoice.hpp"
#include "engine/audio/StreamVoice.hpp"
#include "engine/speech/ISorvantSpeech.hpp"
#include "engine/speech/SpeechStream.hpp"
#include "engine/speech/SpeechWorker.hpp"
#include "platform/audio/AudioFormat.hpp"
#include "platform/speech/SpeechEngine.hpp"

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace sorv {

class CSpeech final : public ISorvantSpeech
{
public:
    using EngineMaker = std::function<std::unique_ptr<platform::speech::SpeechEngine>()>;

    // espeak-ng, and a voice of the engine's sound component.
    CSpeech();
    CSpeech(EngineMaker makeEngine, StreamVoiceLender lendVoice);
    ~CSpeech() override;

    bool prepare(uint32 language) override;
    void setDefaultLanguage(uint32 language) override { m_defaultLanguage = language; }
    uint32 getDefaultLanguage() override { return m_defaultLanguage; }
    bool speak(const String& text, uint32 language, bool xml) override;
    bool isSpeaking() override;
    void pause() override;
    void resume() override;
    void setVolume(double volume) override;
    double getVolume() override { return m_volume; }
    void setRate(int32 rate) override;
    int32 getRate() override { return m_rate; }

    // Returns once every request so far is synthesised (not yet played).
    void waitUntilSynthesised();

private:
    // The synthesiser started on the worker; false, logged once, when it
    // cannot start (the next call tries again).
    bool createVoiceObject();
    bool findVoice(uint32 language);
    StreamVoice voice();
    // On the worker, while no voice is lent: asks for one.
    void lendVoice();
    // On the worker: what is still heard of the request before goes.
    void purgeOutput();
    struct Request;
    // On the worker: the request's settings, then its speaking.
    void runRequest(const Request& request, std::promise<bool>& settled);

    EngineMaker m_makeEngine;
    StreamVoiceLender m_lendVoice;
    double m_volume = 1.0;
    int32 m_rate = 0;
    uint32 m_defaultLanguage = 1041;
    // 0 for the synthesiser's default voice.
    uint32 m_currentLanguage = 0;
    // A voice's token per language; an empty entry is the default voice.
    std::unordered_map<uint32, std::optional<std::string>> m_voices;
    std::atomic<bool> m_initialised{false};

    // The worker's: the synthesiser and its sample rate.
    std::unique_ptr<platform::speech::SpeechEngine> m_engine;
    std::shared_ptr<const platform::speech::VoiceCatalogue> m_catalogue;
    uint32 m_sampleRate = 0;

    // The newest request; an older one stops speaking when it sees it.
    std::atomic<uint64> m_newest{0};
    std::atomic<bool> m_synthesising{false};
    // Declared before the voice, which reads it until it goes.
    SpeechStream m_stream;
    // Lent on the worker, started and stopped by the caller.
    std::mutex m_voiceMutex;
    StreamVoice m_voice;
    bool m_paused = false;
    std::unique_ptr<SpeechWorker> m_worker;
};

} // namespace sorv
