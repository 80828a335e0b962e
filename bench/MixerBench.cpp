// CPU time of mixing 64 looping 16-bit stereo voices, per second of audio,
// against SDL2_mixer mixing the same 64 chunks at the same volumes in the
// same run:
// - OurMixer48k: our mixer, 48 kHz voices, rendering a manual sink on the
//   benchmark's thread;
// - SDLMixer48k: SDL2_mixer on SDL's disk driver writing to /dev/null with no
//   delay, its audio thread's CPU time per 48000 frames (driver writes too);
// - OurMixer44kResampled: voices at 44100 Hz resampled to 48000 Hz (SDL2_mixer
//   converts chunks when it loads them and has no counterpart);
// - OurMixer96kResampled: voices at 96000 Hz brought down to 48000 Hz, each
//   output frame from twice the source frames;
// - FireVoiceWhileMixing: with the 64 voices on the null sink at real time,
//   the wall time of firing one more voice and of destroying the oldest of
//   the last 20, as p50 and p99.
#include "platform/audio/AudioEngine.hpp"
#include "platform/audio/ManualSink.hpp"
#include "platform/audio/NullSink.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using namespace sorv::platform::audio;

constexpr int Voices = 64;
constexpr std::uint32_t OutputRate = 48000;
constexpr std::uint32_t ChunkFrames = 48000;

// 64 chunks of quiet noise, each its own, and a volume of 0..128 each.
struct Chunks
{
    Chunks()
    {
        std::uint32_t seed = 12345;
        for (int v = 0; v < Voices; ++v)
        {
            auto& chunk = samples[v];
            chunk.resize(ChunkFrames * 2);
            for (std::int16_t& s : chunk)
            {
                seed = seed * 1664525u + 1013904223u;
                s = static_cast<std::int16_t>(static_cast<int>(seed >> 16) % 1200 - 600);
            }
            volumes[v] = 32 + (v * 37) % 96;
        }
    }
    std::vector<std::int16_t> samples[Voices];
    int volumes[Voices];
};

const Chunks& TheChunks()
{
    static const Chunks chunks;
    return chunks;
}

// Loops one chunk: submits it again whenever the queue runs short.
struct Looper final : VoiceCallback
{
    void onPassStart(std::uint32_t bytes) override
    {
        if (bytes > 0)
        {
            voice->submitBuffer(buffer);
        }
    }
    SourceVoice* voice = nullptr;
    AudioBuffer buffer;
};

// Starts the 64 looping voices on an engine.
struct LoopingVoices
{
    LoopingVoices(AudioEngine& engine, std::uint32_t voiceRate) : loopers(Voices)
    {
        const Chunks& chunks = TheChunks();
        for (int v = 0; v < Voices; ++v)
        {
            Looper& looper = loopers[v];
            auto voice = engine.createSourceVoice(WaveFormat{SampleType::Pcm16, 2, voiceRate}, 0, 2.0f, &looper);
            looper.voice = voice.get();
            looper.buffer.audioBytes = ChunkFrames * 4;
            looper.buffer.audioData = reinterpret_cast<const std::byte*>(chunks.samples[v].data());
            voice->setVolume(static_cast<float>(chunks.volumes[v]) / 128.0f);
            voice->start();
            voices.push_back(std::move(voice));
        }
    }
    std::vector<Looper> loopers;
    std::vector<std::unique_ptr<SourceVoice>> voices;
};

void OurMixer(benchmark::State& state, std::uint32_t voiceRate)
{
    auto engine = CreateAudioEngine();
    auto sink = std::make_shared<ManualSink>(OutputRate);
    auto master = engine->createMasteringVoice(sink);
    LoopingVoices voices(*engine, voiceRate);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(sink->render(OutputRate));
    }
    state.counters["voices"] = Voices;
}
void OurMixer48k(benchmark::State& state)
{
    OurMixer(state, 48000);
}

void OurMixer44kResampled(benchmark::State& state)
{
    OurMixer(state, 44100);
}

void OurMixer96kResampled(benchmark::State& state)
{
    OurMixer(state, 96000);
}

// What the post-mix callback leaves: frames mixed since the device opened
// and the audio thread's CPU time when it counted them.
struct MixProgress
{
    std::mutex lock;
    std::condition_variable counted;
    std::uint64_t frames = 0;
    std::int64_t cpuNanoseconds = 0;
};

MixProgress progress;

void CountMixed(void*, Uint8*, int bytes)
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    {
        std::lock_guard lock(progress.lock);
        progress.cpuNanoseconds = static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
        progress.frames += static_cast<std::uint64_t>(bytes) / 4;
    }
    progress.counted.notify_all();
}

void SDLMixer48k(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(OutputRate, AUDIO_S16SYS, 2, 1024) != 0)
    {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const Chunks& chunks = TheChunks();
    Mix_AllocateChannels(Voices);
    std::vector<Mix_Chunk*> loaded;
    {
        std::lock_guard lock(progress.lock);
        progress.frames = 0;
    }
    Mix_SetPostMix(CountMixed, nullptr);
    for (int v = 0; v < Voices; ++v)
    {
        auto* data = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(chunks.samples[v].data()));
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(data, ChunkFrames * 4);
        loaded.push_back(chunk);
        Mix_Volume(v, chunks.volumes[v]);
        Mix_PlayChannel(v, chunk, -1);
    }
    std::unique_lock lock(progress.lock);
    // Counted from the first buffer of this device's thread.
    progress.counted.wait(lock, [] { return progress.frames > 0; });
    for (auto _ : state)
    {
        const std::uint64_t startFrames = progress.frames;
        const std::int64_t startCpu = progress.cpuNanoseconds;
        progress.counted.wait(lock, [&] { return progress.frames >= startFrames + OutputRate; });
        // Per second of audio, from the whole buffers the thread mixed.
        const double seconds = static_cast<double>(progress.frames - startFrames) / OutputRate;
        const double cpu = static_cast<double>(progress.cpuNanoseconds - startCpu) * 1e-9;
        state.SetIterationTime(cpu / seconds);
    }
    lock.unlock();
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    for (Mix_Chunk* chunk : loaded)
    {
        Mix_FreeChunk(chunk);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state.counters["voices"] = Voices;
}

double Percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

void FireVoiceWhileMixing(benchmark::State& state)
{
    auto engine = CreateAudioEngine();
    auto master = engine->createMasteringVoice(std::make_shared<NullSink>(OutputRate));
    LoopingVoices voices(*engine, OutputRate);
    const std::vector<float> shot(4800, 0.25f);
    AudioBuffer buffer;
    buffer.flags = EndOfStream;
    buffer.audioBytes = static_cast<std::uint32_t>(shot.size() * sizeof(float));
    buffer.audioData = reinterpret_cast<const std::byte*>(shot.data());
    std::deque<std::unique_ptr<SourceVoice>> fired;
    std::vector<double> fire;
    std::vector<double> destroy;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        auto voice =
            engine->createSourceVoice(WaveFormat{SampleType::Float32, 1, OutputRate}, VoiceUseFilter, 2.0f, nullptr);
        voice->submitBuffer(buffer);
        voice->start();
        const Clock::time_point made = Clock::now();
        fired.push_back(std::move(voice));
        fire.push_back(std::chrono::duration<double, std::micro>(made - start).count());
        if (fired.size() > 20)
        {
            const Clock::time_point before = Clock::now();
            fired.pop_front();
            destroy.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
        }
    }
    state.counters["fire_p50_us"] = Percentile(fire, 0.5);
    state.counters["fire_p99_us"] = Percentile(fire, 0.99);
    state.counters["destroy_p50_us"] = Percentile(destroy, 0.5);
    state.counters["destroy_p99_us"] = Percentile(destroy, 0.99);
}

} // namespace

BENCHMARK(OurMixer48k)->Unit(benchmark::kMillisecond);
BENCHMARK(SDLMixer48k)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(OurMixer44kResampled)->Unit(benchmark::kMillisecond);
BENCHMARK(OurMixer96kResampled)->Unit(benchmark::kMillisecond);
BENCHMARK(FireVoiceWhileMixing)->Unit(benchmark::kMicrosecond);
