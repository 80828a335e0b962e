/*
 * Builds an engine whose output a test pulls by hand, so voices can be checked sample by sample. A
 * test makes samples with one of the generators, wraps them with BufferOf, submits them to a voice
 * created here, starts it and inspects the interleaved stereo floats that the sink renders.
 */
#pragma once
// An engine on a manual sink, and the frames tests feed it.

#include "platform/audio/AudioEngine.hpp"
#include "platform/audio/ManualSink.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

namespace sorv::platform::audio::testing {

class MixerFixture : public ::testing::Test
{
protected:
    explicit MixerFixture(std::uint32_t rate = 48000) : sink(std::make_shared<ManualSink>(rate))
    {
        master = engine->createMasteringVoice(sink);
    }

    std::unique_ptr<SourceVoice> stereo16(std::uint32_t rate = 48000, VoiceCallback* callback = nullptr,
                                          float maxRatio = 2.0f)
    {
        return engine->createSourceVoice(WaveFormat{SampleType::Pcm16, 2, rate}, 0, maxRatio, callback);
    }
    std::unique_ptr<SourceVoice> monoFloat(std::uint32_t rate = 48000, std::uint32_t flags = 0,
                                           VoiceCallback* callback = nullptr)
    {
        return engine->createSourceVoice(WaveFormat{SampleType::Float32, 1, rate}, flags, 2.0f, callback);
    }

    // Declaration order matters: engine and sink exist before the constructor body creates master
    // from both, and destruction runs in reverse, so master goes before the engine that made it.
    std::unique_ptr<AudioEngine> engine = CreateAudioEngine();
    std::shared_ptr<ManualSink> sink;
    std::unique_ptr<MasteringVoice> master;
};

template <class Sample> AudioBuffer BufferOf(const std::vector<Sample>& samples, std::uint32_t flags = 0)
{
    AudioBuffer buffer;
    buffer.flags = flags;
    buffer.audioBytes = static_cast<std::uint32_t>(samples.size() * sizeof(Sample));
    // Points into samples without copying, so the vector must stay alive and unresized while a
    // voice may still read the buffer; never pass a temporary.
    buffer.audioData = reinterpret_cast<const std::byte*>(samples.data());
    return buffer;
}

// Stereo frames whose left runs up from 0 by 3 and right down from 0 by 5:
// every frame differs from its neighbours and from its mirror.
inline std::vector<std::int16_t> StereoRamp(std::uint32_t frames)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * 2);
    for (std::uint32_t i = 0; i < frames; ++i)
    {
        // The modulo keeps values inside 16 bits: left starts again from 0 at frame 10000, right
        // at frame 6000.
        samples[2 * i] = static_cast<std::int16_t>((i * 3) % 30000);
        samples[2 * i + 1] = static_cast<std::int16_t>(-static_cast<int>((i * 5) % 30000));
    }
    return samples;
}

inline std::vector<float> Sine(std::uint32_t frames, double hertz, std::uint32_t rate, float amplitude = 0.5f)
{
    std::vector<float> samples(frames);
    for (std::uint32_t i = 0; i < frames; ++i)
    {
        // The product is already double when divided by rate, so the time does not truncate to
        // whole seconds.
        samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hertz * i / rate));
    }
    return samples;
}

// Largest magnitude of one side of interleaved stereo frames [from, to).
inline float Peak(const std::vector<float>& stereo, int side, std::size_t from, std::size_t to)
{
    float peak = 0.0f;
    for (std::size_t i = from; i < to; ++i)
    {
        // Bounds count frames, not floats, and side is 0 for left or 1 for right; an empty range
        // gives 0.
        peak = std::max(peak, std::abs(stereo[2 * i + side]));
    }
    return peak;
}

} // namespace sorv::platform::audio::testing
