/*
 * Turns each speak call into a numbered request that one worker thread synthesises into m_stream,
 * from which the lent voice plays. The caller's thread picks the language, voice and settings,
 * posts the request and waits only until the worker has accepted them. A higher number in m_newest
 * makes the older request stop at its next chunk. m_voiceMutex guards the voice and the paused
 * flag, which both threads use.
 */
#include "engine/speech/CSpeech.hpp"

#include "engine/core/LogOnceIds.hpp"
#include "engine/core/Logger.hpp"
#include "engine/speech/SpeechLanguage.hpp"
#include "engine/speech/SpeechMarkup.hpp"
#include "platform/speech/EspeakEngine.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace sorv {

namespace ps = platform::speech;

namespace {

// The categories asked for a voice, in order, with the line each logs when
// it has one.
constexpr std::array<std::pair<std::string_view, const char16_t*>, 3> Categories{{
    {ps::DesktopVoices, u"Speech"},
    {ps::ServerVoices, u"Speech Server"},
    {ps::OneCoreVoices, u"Speech_OneCore"},
}};

} // namespace

struct CSpeech::Request
{
    uint64 id = 0;
    // The voice to select first: a token, or empty for the default voice.
    std::optional<std::string> voice;
    int rate = 0;
    int volume = 0;
    std::string markup;
};

CSpeech::CSpeech() : CSpeech([] { return ps::CreateEspeakEngine(); }, LendEngineStreamVoice)
{
}

CSpeech::CSpeech(EngineMaker makeEngine, StreamVoiceLender lendVoice)
    : m_makeEngine(std::move(makeEngine)), m_lendVoice(std::move(lendVoice))
{
}

CSpeech::~CSpeech()
{
    if (!m_worker)
    {
        return;
    }
    // No request has this number, so a running synthesis stops at its next chunk and the call
    // below gets its turn.
    m_newest = std::numeric_limits<uint64>::max();
    // The synthesiser ends on the thread that made all its calls.
    m_worker->call(
        [this]
        {
            purgeOutput();
            m_engine.reset();
        });
    m_worker.reset();
}

bool CSpeech::createVoiceObject()
{
    if (m_initialised)
    {
        return true;
    }
    if (!m_worker)
    {
        m_worker = std::make_unique<SpeechWorker>();
    }
    std::string missing;
    const bool started = m_worker->call(
        [&]
        {
            // An engine whose start failed is kept, and the next attempt starts the same one
            // again.
            if (!m_engine)
            {
                m_engine = m_makeEngine();
            }
            if (!m_engine || !m_engine->start(missing))
            {
                return false;
            }
            m_catalogue = m_engine->catalogue();
            m_sampleRate = m_engine->sampleRate();
            return true;
        });
    if (!started)
    {
        Logger::WriteOnce(LogLevel::Warning, LogOnceId::SpeechLibraryMissing,
                          u"音声合成ライブラリ " + FromUTF8(missing) + u" を読み込めないため、読み上げは行いません。");
        return false;
    }
    m_initialised = true;
    return true;
}

// Returns whether the language has a voice of its own, taking the first token of the first
// category that offers one. A miss is not cached here; speak adds the empty entry when it falls
// back to the default voice.
bool CSpeech::findVoice(uint32 language)
{
    if (language == 0)
    {
        m_voices[0] = std::nullopt;
        return true;
    }
    if (const auto cached = m_voices.find(language); cached != m_voices.end())
    {
        return cached->second.has_value();
    }
    const std::string attributes = LanguageAttributes(language);
    for (const auto& [category, line] : Categories)
    {
        const std::optional<std::vector<std::string>> tokens = m_catalogue->enumerate(category, attributes);
        if (tokens && !tokens->empty())
        {
            Logger::Write(LogLevel::Info, line);
            m_voices[language] = tokens->front();
            return true;
        }
    }
    return false;
}

bool CSpeech::prepare(uint32 language)
{
    return createVoiceObject() && findVoice(language);
}

bool CSpeech::speak(const String& text, uint32 language, bool xml)
{
    if (!createVoiceObject())
    {
        return false;
    }
    if (language == 0)
    {
        language = ChooseLanguage(text, m_defaultLanguage);
    }
    Request request;
    uint32 nextLanguage = m_currentLanguage;
    // With 1041 current, a language without a voice selects the default voice and makes 0 current.
    // If the language is already current and has a voice, request.voice stays unset and the worker
    // keeps the selected one.
    if (!findVoice(language) && m_currentLanguage != 0)
    {
        request.voice = std::string();
        nextLanguage = 0;
    }
    else if (m_currentLanguage != language)
    {
        // A language without a voice is cached as the default voice here.
        request.voice = m_voices[language].value_or(std::string());
        nextLanguage = language;
    }
    request.rate = m_rate;
    // Truncated to a whole percentage: 0.5 gives 50, while 0.29 gives 28 because the product falls
    // just below 29.
    request.volume = static_cast<int>(std::trunc(m_volume * 100.0));
    request.markup = SpeechMarkup(text, xml);
    // The speaking in progress stops at its next chunk, so this request
    // runs next.
    request.id = ++m_newest;
    // Shared because the task goes on using the promise after speak has returned.
    auto settled = std::make_shared<std::promise<bool>>();
    std::future<bool> accepted = settled->get_future();
    m_worker->post([this, request = std::move(request), settled] { runRequest(request, *settled); });
    if (!accepted.get())
    {
        return false;
    }
    // Changed only after acceptance, so a refused request does not alter the language the next
    // call compares with.
    m_currentLanguage = nextLanguage;
    return true;
}

void CSpeech::runRequest(const Request& request, std::promise<bool>& settled)
{
    bool applied = !request.voice || m_engine->setVoice(*request.voice);
    applied = applied && m_engine->setRate(request.rate) && m_engine->setVolume(request.volume);
    if (!applied)
    {
        settled.set_value(false);
        return;
    }
    // Only an accepted request clears the output, and it does so before its own first samples
    // arrive.
    purgeOutput();
    lendVoice();
    // Set before the promise is settled, so isSpeaking is already true when speak returns.
    m_synthesising = true;
    settled.set_value(true);
    // Without a lent voice the text is still synthesised, but its samples are dropped, as nothing
    // would play them.
    const bool audible = !voice().isEmpty();
    m_engine->speak(request.markup,
                    [&](std::span<const int16> samples)
                    {
                        if (m_newest.load() != request.id)
                        {
                            return false;
                        }
                        if (audible)
                        {
                            m_stream.push(samples);
                        }
                        return true;
                    });
    m_synthesising = false;
}

StreamVoice CSpeech::voice()
{
    // The copy lets callers use the voice without holding the lock.
    std::lock_guard lock(m_voiceMutex);
    return m_voice;
}

void CSpeech::lendVoice()
{
    if (!voice().isEmpty())
    {
        return;
    }
    // Asked for outside the lock, so pause and resume need not wait for it. A voice that arrives
    // during a pause stays stopped until resume.
    StreamVoice lent = m_lendVoice({platform::audio::SampleType::Pcm16, 1, m_sampleRate}, m_stream);
    std::lock_guard lock(m_voiceMutex);
    m_voice = std::move(lent);
    if (!m_paused)
    {
        m_voice.start();
    }
}

void CSpeech::purgeOutput()
{
    m_stream.clearWaiting();
    voice().flush();
    // Dropped after the flush, since the voice may be reading these samples until then.
    m_stream.dropSubmitted();
}

bool CSpeech::isSpeaking()
{
    // Synthesis can end long before playback does, so either one counts as speaking.
    return m_initialised && (m_synthesising || m_stream.hasAudio());
}

void CSpeech::pause()
{
    // Before the first successful start a pause is not remembered, so later speech plays at once.
    if (!m_initialised)
    {
        return;
    }
    std::lock_guard lock(m_voiceMutex);
    m_paused = true;
    m_voice.stop();
}

void CSpeech::resume()
{
    if (!m_initialised)
    {
        return;
    }
    std::lock_guard lock(m_voiceMutex);
    m_paused = false;
    m_voice.start();
}

void CSpeech::setVolume(double volume)
{
    // std::clamp would let NaN through, so the old volume is kept instead.
    if (!std::isnan(volume))
    {
        m_volume = std::clamp(volume, 0.0, 1.0);
    }
}

void CSpeech::setRate(int32 rate)
{
    m_rate = std::clamp(rate, -10, 10);
}

void CSpeech::waitUntilSynthesised()
{
    if (m_worker)
    {
        // The empty task waits its turn behind the requests already posted.
        m_worker->call([] {});
    }
}

} // namespace sorv
