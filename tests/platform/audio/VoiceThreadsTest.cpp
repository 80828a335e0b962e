// Voices made, fed, changed and destroyed on several threads while the null
// sink's thread mixes them (run under ThreadSanitizer too).

#include "platform/audio/AudioEngine.hpp"
#include "platform/audio/NullSink.hpp"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace sorv::platform::audio {
namespace {

// Streams a short wave round and round from its callbacks, as a sound's
// stream does, and counts the passes it has seen.
struct Stream final : VoiceCallback
{
    explicit Stream(const std::vector<std::int16_t>& wave) : wave(wave) {}

    void onPassStart(std::uint32_t bytes) override
    {
        if (bytes > 0)
        {
            AudioBuffer buffer;
            buffer.audioBytes = static_cast<std::uint32_t>(wave.size() * sizeof(std::int16_t));
            buffer.audioData = reinterpret_cast<const std::byte*>(wave.data());
            voice->submitBuffer(buffer);
        }
        touched = passes.load() + 1; // plain data the destruction must fence off
        passes.fetch_add(1);
        passes.notify_all();
    }
    void onStreamEnd() override { ++touched; }

    const std::vector<std::int16_t>& wave;
    SourceVoice* voice = nullptr;
    std::atomic<int> passes{0};
    int touched = 0;
};

TEST(VoiceThreads, VoicesComeAndGoWhileTheNullSinkMixes)
{
    auto engine = CreateAudioEngine();
    auto master = engine->createMasteringVoice(std::make_shared<NullSink>(48000));
    ASSERT_NE(master, nullptr);
    const std::vector<std::int16_t> wave(2 * 300, 1000);
    const WaveFormat pcm{SampleType::Pcm16, 2, 44100};
    const WaveFormat mono{SampleType::Float32, 1, 48000};
    const std::vector<float> shot(2000, 0.25f);

    constexpr int Threads = 4;
    constexpr int Rounds = 12;
    std::atomic<int> made{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                for (int round = 0; round < Rounds; ++round)
                {
                    auto stream = std::make_unique<Stream>(wave);
                    auto voice = engine->createSourceVoice(pcm, 0, 2.0f, stream.get());
                    // Shots: one buffer each, no callback, left to play out.
                    auto hit = engine->createSourceVoice(mono, VoiceUseFilter, 2.0f, nullptr);
                    if (!voice || !hit)
                    {
                        continue;
                    }
                    ++made;
                    stream->voice = voice.get();
                    AudioBuffer buffer;
                    buffer.flags = EndOfStream;
                    buffer.audioBytes = static_cast<std::uint32_t>(shot.size() * sizeof(float));
                    buffer.audioData = reinterpret_cast<const std::byte*>(shot.data());
                    hit->submitBuffer(buffer);
                    hit->setLowPassFilter(LowPassFilter{0.5f, 1.0f});
                    hit->start();
                    voice->start();
                    voice->setFrequencyRatio(1.0f + 0.1f * t);
                    voice->setVolume(0.5f);
                    // Wait for the mixer to have been inside the voice at least
                    // once, then change it and take it away under its feet.
                    stream->passes.wait(0);
                    voice->setChannelVolumes(std::array{0.5f, 1.0f});
                    (void)voice->state();
                    if (round % 3 == 0)
                    {
                        voice->stop();
                        voice->flushBuffers();
                    }
                    master->setVolume(round % 2 == 0 ? 1.0f : 0.8f);
                    voice.reset();
                    // Gone: the callback's data may go too.
                    EXPECT_GE(stream->touched, 1);
                    stream.reset();
                    (void)hit->state();
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(made.load(), Threads * Rounds);
}

} // namespace
} // namespace sorv::platform::audio
