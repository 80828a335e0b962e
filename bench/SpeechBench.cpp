// Speaking 200 kana: through the speech component (its worker thread, the
// markup, espeak-ng opened by soname, the samples queued for a voice of the
// sound component on a manual sink) until synthesised, beside espeak_Synth
// called directly with a callback that keeps the samples. Same voice, rate
// and volume. Run with --benchmark_enable_random_interleaving=true and
// repetitions so the two are measured by turns.
#include "engine/audio/CXAudio28.hpp"
#include "engine/speech/CSpeech.hpp"
#include "platform/audio/ManualSink.hpp"
#include "platform/speech/EspeakEngine.hpp"

#include <benchmark/benchmark.h>
#include <espeak-ng/speak_lib.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

namespace pa = sorv::platform::audio;

constexpr std::uint32_t Rate = 22050;

// 200 kana: the gojūon, four times.
const std::u16string& Kana()
{
    static const std::u16string text = []
    {
        const std::u16string row =
            u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
            u"がぎぐげござじずぜぞ";
        std::u16string out;
        while (out.size() < 200)
        {
            out += row;
        }
        out.resize(200);
        return out;
    }();
    return text;
}

sorv::SoundPlatform ManualPlatform(std::shared_ptr<pa::ManualSink> sink)
{
    sorv::SoundPlatform p;
    p.createEngine = [] { return pa::CreateAudioEngine(); };
    p.openOutput = [sink](pa::OutputWarning) { return sink; };
    p.milliseconds = [] { return sorv::uint32(0); };
    p.updatePeriod = std::chrono::hours(1);
    p.makeStretcher = [](sorv::uint32) { return sorv::WaveStretcher(); };
    return p;
}

void SpeakThroughComponent(benchmark::State& state)
{
    auto sink = std::make_shared<pa::ManualSink>(Rate);
    sorv::CXAudio28 sound(ManualPlatform(sink));
    if (!sound.init())
    {
        state.SkipWithError("the sound component did not start");
        return;
    }
    {
        sorv::CSpeech speech([] { return sorv::platform::speech::CreateEspeakEngine(); },
                             [&](const pa::WaveFormat& format, sorv::StreamVoiceSource& source)
                             { return sound.createStreamVoice(format, source); });
        // Not played: the samples wait for the voice.
        if (!speech.prepare(1041))
        {
            state.SkipWithError("no Japanese voice");
            return;
        }
        speech.pause();
        const sorv::String text(Kana());
        for (auto _ : state)
        {
            speech.speak(text, 1041, false);
            speech.waitUntilSynthesised();
        }
    }
}

std::vector<short>* Kept = nullptr;

int KeepSamples(short* samples, int count, espeak_EVENT*)
{
    if (samples && count > 0)
    {
        Kept->insert(Kept->end(), samples, samples + count);
    }
    return 0;
}

// espeak-ng hangs when started again after espeak_Terminate, so it starts
// once in the process and stays up, as the component's synthesiser does.
bool StartEspeakOnce()
{
    static const bool started = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) > 0;
    return started;
}

void SpeakThroughEspeak(benchmark::State& state)
{
    if (!StartEspeakOnce() || espeak_SetVoiceByName("Japanese") != EE_OK)
    {
        state.SkipWithError("espeak-ng did not start");
        return;
    }
    espeak_SetSynthCallback(KeepSamples);
    espeak_SetParameter(espeakRATE, 175, 0);
    espeak_SetParameter(espeakVOLUME, 100, 0);
    std::string text;
    for (const char16_t c : Kana())
    {
        // Every kana is three bytes of UTF-8.
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    std::vector<short> samples;
    Kept = &samples;
    for (auto _ : state)
    {
        samples.clear();
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8 | espeakSSML, nullptr,
                     nullptr);
        benchmark::DoNotOptimize(samples.data());
    }
    Kept = nullptr;
}

} // namespace

BENCHMARK(SpeakThroughComponent)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SpeakThroughEspeak)->Unit(benchmark::kMillisecond)->UseRealTime();
