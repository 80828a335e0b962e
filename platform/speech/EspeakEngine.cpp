#include "platform/speech/EspeakEngine.hpp"

#include "platform/speech/EspeakCatalogue.hpp"
#include "platform/speech/EspeakSettings.hpp"
#include "platform/system/DynamicLibrary.hpp"

#include <espeak-ng/speak_lib.h>

#include <cstring>
#include <mutex>

namespace sorv::platform::speech {

namespace {

// The entry points, typed from the library's own declarations.
struct EspeakFunctions
{
    decltype(&espeak_Initialize) initialize = nullptr;
    decltype(&espeak_SetSynthCallback) setSynthCallback = nullptr;
    decltype(&espeak_ListVoices) listVoices = nullptr;
    decltype(&espeak_SetVoiceByName) setVoiceByName = nullptr;
    decltype(&espeak_SetVoiceByProperties) setVoiceByProperties = nullptr;
    decltype(&espeak_SetParameter) setParameter = nullptr;
    decltype(&espeak_Synth) synth = nullptr;
    decltype(&espeak_Terminate) terminate = nullptr;
};

bool Resolve(const DynamicLibrary& l, EspeakFunctions& f)
{
    return l.resolve("espeak_Initialize", f.initialize) && l.resolve("espeak_SetSynthCallback", f.setSynthCallback) &&
           l.resolve("espeak_ListVoices", f.listVoices) && l.resolve("espeak_SetVoiceByName", f.setVoiceByName) &&
           l.resolve("espeak_SetVoiceByProperties", f.setVoiceByProperties) &&
           l.resolve("espeak_SetParameter", f.setParameter) && l.resolve("espeak_Synth", f.synth) &&
           l.resolve("espeak_Terminate", f.terminate);
}

// The "languages" of a voice: a priority byte, a name and its zero, again
// and again, up to an empty name.
std::vector<SynthesiserLanguage> VoiceLanguages(const char* list)
{
    std::vector<SynthesiserLanguage> languages;
    while (list && *list)
    {
        const int priority = static_cast<unsigned char>(*list++);
        languages.push_back({priority, list});
        list += std::strlen(list) + 1;
    }
    return languages;
}

// espeak's synthesis callback is process-wide: the sink of the speaking
// in progress, under the lock that allows one at a time.
std::mutex SpeakingLock;
const SampleSink* CurrentSink = nullptr;

int DeliverSamples(short* samples, int count, espeak_EVENT*)
{
    if (!samples || count <= 0 || !CurrentSink)
    {
        return 0;
    }
    // 1 asks espeak to stop.
    return (*CurrentSink)({samples, static_cast<std::size_t>(count)}) ? 0 : 1;
}

class EspeakEngine final : public SpeechEngine
{
public:
    explicit EspeakEngine(std::string soname) : m_soname(std::move(soname)) {}

    ~EspeakEngine() override
    {
        if (m_rate > 0)
        {
            m_functions.terminate();
        }
    }

    bool start(std::string& missing) override
    {
        if (m_rate > 0)
        {
            return true;
        }
        if (!m_library.isOpen())
        {
            m_library = DynamicLibrary(m_soname);
        }
        if (!m_library.isOpen() || !Resolve(m_library, m_functions))
        {
            m_library.close();
            missing = m_soname;
            return false;
        }
        // Without DONT_EXIT espeak ends the process when its data is missing.
        const int rate = m_functions.initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (rate <= 0)
        {
            missing = "espeak-ng-data";
            return false;
        }
        m_rate = rate;
        m_functions.setSynthCallback(DeliverSamples);
        std::vector<SynthesiserVoice> voices;
        for (const espeak_VOICE** voice = m_functions.listVoices(nullptr); voice && *voice; ++voice)
        {
            voices.push_back({(*voice)->name ? (*voice)->name : "", VoiceLanguages((*voice)->languages)});
        }
        m_catalogue = MakeEspeakCatalogue(std::move(voices));
        return true;
    }

    std::uint32_t sampleRate() const override { return static_cast<std::uint32_t>(m_rate); }

    std::shared_ptr<const VoiceCatalogue> catalogue() override { return m_catalogue; }

    bool setVoice(const std::string& token) override
    {
        if (!token.empty())
        {
            return m_functions.setVoiceByName(token.c_str()) == EE_OK;
        }
        espeak_VOICE defaults{};
        return m_functions.setVoiceByProperties(&defaults) == EE_OK;
    }

    bool setRate(int rate) override { return m_functions.setParameter(espeakRATE, WordsPerMinute(rate), 0) == EE_OK; }

    bool setVolume(int volume) override
    {
        return m_functions.setParameter(espeakVOLUME, SynthesiserVolume(volume), 0) == EE_OK;
    }

    bool speak(std::string_view ssml, const SampleSink& sink) override
    {
        const std::string text(ssml);
        std::lock_guard lock(SpeakingLock);
        CurrentSink = &sink;
        const espeak_ERROR result = m_functions.synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                                      espeakCHARS_UTF8 | espeakSSML, nullptr, nullptr);
        CurrentSink = nullptr;
        return result == EE_OK;
    }

private:
    std::string m_soname;
    DynamicLibrary m_library;
    EspeakFunctions m_functions;
    int m_rate = 0;
    std::shared_ptr<const VoiceCatalogue> m_catalogue;
};

} // namespace

std::unique_ptr<SpeechEngine> CreateEspeakEngine(std::string soname)
{
    return std::make_unique<EspeakEngine>(std::move(soname));
}

} // namespace sorv::platform::speech
