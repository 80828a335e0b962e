// Firing a hit sound through the sound component while 64 sounds play on
// the null sink at real time, against the mixer's own firing of a voice
// (make, feed, start) under the same load in the same run:
// - ComponentExtraVoice: playExtraVoice of a 0.1 s sound, which takes the
//   component mutex, purges finished voices and keeps at most 20;
// - MixerVoiceAnchor: the same voice made on the mixer directly, the oldest
//   of the last 20 destroyed as the component does.
// Wall time per call as p50 and p99 in microseconds.
#include "engine/audio/CXAudio28.hpp"
#include "platform/audio/NullSink.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <vector>

namespace {

using namespace sorv;
namespace pa = sorv::platform::audio;
using Clock = std::chrono::steady_clock;

constexpr uint32 Rate = 48000;

double Percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

double Microseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::micro>(to - from).count();
}

SoundPlatform NullSinkPlatform()
{
    SoundPlatform platform = DefaultSoundPlatform();
    platform.openOutput = [](pa::OutputWarning) { return std::make_shared<pa::NullSink>(Rate); };
    platform.makeStretcher = [](uint32) { return WaveStretcher(); };
    return platform;
}

// Quiet noise, different for each sound.
Wave Noise(uint32 frames, uint32 seed)
{
    Wave wave(frames, Rate);
    for (uint32 i = 0; i < frames; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        const auto v = static_cast<int16>((seed >> 16) % 2000 - 1000);
        wave.samples[i] = {v, static_cast<int16>(-v)};
    }
    return wave;
}

// The component with 64 looping sounds playing: the load both sides run under.
bool StartLoad(CXAudio28& sound, benchmark::State& state)
{
    if (!sound.init())
    {
        state.SkipWithError("the sound component did not start");
        return false;
    }
    for (uint32 i = 0; i < 64; ++i)
    {
        sound.play(sound.createSound(Noise(Rate, i), true, 1.0, false), 0.0);
    }
    return true;
}

void ComponentExtraVoice(benchmark::State& state)
{
    CXAudio28 sound(NullSinkPlatform());
    if (!StartLoad(sound, state))
    {
        return;
    }
    const uint32 hit = sound.createSound(Noise(Rate / 10, 99), false, 1.0, false);
    std::vector<double> fire;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(sound.playExtraVoice(hit, {0.5, 0.5}, 1.0));
        fire.push_back(Microseconds(start, Clock::now()));
    }
    state.counters["fire_p50_us"] = Percentile(fire, 0.5);
    state.counters["fire_p99_us"] = Percentile(fire, 0.99);
}

void MixerVoiceAnchor(benchmark::State& state)
{
    CXAudio28 sound(NullSinkPlatform());
    if (!StartLoad(sound, state))
    {
        return;
    }
    auto engine = pa::CreateAudioEngine();
    auto master = engine->createMasteringVoice(std::make_shared<pa::NullSink>(Rate));
    const Wave hit = Noise(Rate / 10, 99);
    pa::AudioBuffer buffer;
    buffer.flags = pa::EndOfStream;
    buffer.audioBytes = static_cast<uint32>(hit.size() * sizeof(WaveSample));
    buffer.audioData = reinterpret_cast<const std::byte*>(hit.samples.data());
    std::deque<std::unique_ptr<pa::SourceVoice>> fired;
    std::vector<double> fire;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        if (fired.size() >= 20)
        {
            fired.pop_front();
        }
        auto voice = engine->createSourceVoice(pa::WaveFormat{pa::SampleType::Pcm16, 2, Rate}, 0, 1.0f, nullptr);
        voice->submitBuffer(buffer);
        voice->start();
        fired.push_back(std::move(voice));
        fire.push_back(Microseconds(start, Clock::now()));
    }
    state.counters["fire_p50_us"] = Percentile(fire, 0.5);
    state.counters["fire_p99_us"] = Percentile(fire, 0.99);
}

} // namespace

BENCHMARK(ComponentExtraVoice)->Unit(benchmark::kMicrosecond);
BENCHMARK(MixerVoiceAnchor)->Unit(benchmark::kMicrosecond);
