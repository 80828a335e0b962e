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
};

bool Resolve(const DynamicLibrary& l, EspeakFunctions& f)
{
    return l.resolve("espeak_Initialize", f.initialize) && l.resolve("espeak_SetSynthCallback", f.setSynthCallback) &&
           l.resolve("espeak_ListVoices", f.listVoices) && l.resolve("espeak_SetVoiceByName", f.setVoiceByName) &&
           l.resolve("espeak_SetVoiceByProperties", f.setVoiceByProperties) &&
           l.resolve("espeak_SetParameter", f.setParameter) && l.resolve("espeak_Synth", f.synth);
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

// espeak's state is process-wide, and starting it again after
// espeak_Terminate hangs: the synthesiser starts once per process and stays
// up until the process ends, and every engine speaks on it. Never
// destroyed, so no engine outlives it at exit.
struct EspeakProcess
{
    std::mutex lock;
    std::string soname;
    DynamicLibrary library;
    EspeakFunctions functions;
    int rate = 0;
    std::shared_ptr<const VoiceCatalogue> catalogue;
};

EspeakProcess& Process()
{
    static EspeakProcess& process = *new EspeakProcess;
    return process;
}

// Opens and starts the library once; an engine of another library than the
// one started answers as if its library were missing.
bool StartProcess(const std::string& soname, std::string& missing)
{
    EspeakProcess& process = Process();
    std::lock_guard lock(process.lock);
    if (process.rate > 0)
    {
        if (process.soname == soname)
        {
            return true;
        }
        missing = soname;
        return false;
    }
    if (!process.library.isOpen() || process.soname != soname)
    {
        process.library = DynamicLibrary(soname);
        process.soname = soname;
    }
    if (!process.library.isOpen() || !Resolve(process.library, process.functions))
    {
        process.library.close();
        missing = soname;
        return false;
    }
    // Without DONT_EXIT espeak ends the process when its data is missing.
    const int rate = process.functions.initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0)
    {
        missing = "espeak-ng-data";
        return false;
    }
    process.functions.setSynthCallback(DeliverSamples);
    std::vector<SynthesiserVoice> voices;
    for (const espeak_VOICE** voice = process.functions.listVoices(nullptr); voice && *voice; ++voice)
    {
        voices.push_back({(*voice)->name ? (*voice)->name : "", VoiceLanguages((*voice)->languages)});
    }
    process.catalogue = MakeEspeakCatalogue(std::move(voices));
    process.rate = rate;
    return true;
}

class EspeakEngine final : public SpeechEngine
{
public:
    explicit EspeakEngine(std::string soname) : m_soname(std::move(soname)) {}

    bool start(std::string& missing) override
    {
        if (m_started)
        {
            return true;
        }
        m_started = StartProcess(m_soname, missing);
        return m_started;
    }

    std::uint32_t sampleRate() const override { return static_cast<std::uint32_t>(Process().rate); }

    std::shared_ptr<const VoiceCatalogue> catalogue() override { return Process().catalogue; }

    bool setVoice(const std::string& token) override
    {
        if (!token.empty())
        {
            return functions().setVoiceByName(token.c_str()) == EE_OK;
        }
        espeak_VOICE defaults{};
        return functions().setVoiceByProperties(&defaults) == EE_OK;
    }

    bool setRate(int rate) override { return functions().setParameter(espeakRATE, WordsPerMinute(rate), 0) == EE_OK; }

    bool setVolume(int volume) override
    {
        return functions().setParameter(espeakVOLUME, SynthesiserVolume(volume), 0) == EE_OK;
    }

    bool speak(std::string_view ssml, const SampleSink& sink) override
    {
        const std::string text(ssml);
        std::lock_guard lock(SpeakingLock);
        // The callback is the process's: another user of the library in
        // the process may have set its own since the last speaking.
        Process().functions.setSynthCallback(DeliverSamples);
        CurrentSink = &sink;
        const espeak_ERROR result = functions().synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                                      espeakCHARS_UTF8 | espeakSSML, nullptr, nullptr);
        CurrentSink = nullptr;
        return result == EE_OK;
    }

private:
    static const EspeakFunctions& functions() { return Process().functions; }

    std::string m_soname;
    bool m_started = false;
};

} // namespace

std::unique_ptr<SpeechEngine> CreateEspeakEngine(std::string soname)
{
    return std::make_unique<EspeakEngine>(std::move(soname));
}

} // namespace sorv::platform::speech
