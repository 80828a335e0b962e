#pragma once
// What a voice plays and how its frames are handed over: the format of a
// source voice, the buffers queued on it and what its state reports.

#include <cstddef>
#include <cstdint>

namespace sorv::platform::audio {

enum class SampleType : std::uint16_t
{
    Pcm16 = 1,   // signed 16-bit integers
    Float32 = 3, // 32-bit floats, full scale at ±1.0
};

struct WaveFormat
{
    SampleType type = SampleType::Pcm16;
    std::uint16_t channels = 2; // 1 or 2
    std::uint32_t sampleRate = 44100;

    std::uint32_t bytesPerSample() const { return type == SampleType::Pcm16 ? 2u : 4u; }
    std::uint32_t blockAlign() const { return bytesPerSample() * channels; }
};

// Speaker bits of an output: front left and front right.
constexpr std::uint32_t SpeakerFrontLeft = 0x1;
constexpr std::uint32_t SpeakerFrontRight = 0x2;
constexpr std::uint32_t StereoChannelMask = SpeakerFrontLeft | SpeakerFrontRight;

// Source voice creation flag: the voice runs its signal through a filter.
constexpr std::uint32_t VoiceUseFilter = 0x0008;

// Frequency ratios a voice can be given: 1/1024 up to its maximum, which
// is at most 1024.
constexpr float MinFrequencyRatio = 1.0f / 1024.0f;
constexpr float MaxFrequencyRatio = 1024.0f;

// Buffer flag: the last buffer of a stream; once it has played the voice
// reports the stream's end and its played count starts again from 0.
constexpr std::uint32_t EndOfStream = 0x0040;

// Most buffers a voice holds at once; a further submission fails.
constexpr std::uint32_t MaxQueuedBuffers = 64;

// Frames the caller owns: the voice reads them in place, so they must stay
// unchanged in memory until the buffer has ended, been flushed, or the
// voice is destroyed.
struct AudioBuffer
{
    std::uint32_t flags = 0;
    std::uint32_t audioBytes = 0; // a whole number of frames
    const std::byte* audioData = nullptr;
    std::uint32_t playBegin = 0;  // first frame played
    std::uint32_t playLength = 0; // frames played from playBegin; 0: to the end
    void* context = nullptr;      // handed back in VoiceCallback::onBufferEnd
};

struct VoiceState
{
    std::uint32_t buffersQueued = 0; // including the one playing
    // Source frames played since the voice was made or since the last
    // buffer marked EndOfStream ended.
    std::uint64_t samplesPlayed = 0;
};

// The low-pass filter of a voice made with VoiceUseFilter: frequency is
// 2·sin(π·cutoff/rate), 1.0 (the default) passes the signal unchanged.
struct LowPassFilter
{
    float frequency = 1.0f; // 0..1
    float oneOverQ = 1.0f;  // above 0, up to 1.5
};

} // namespace sorv::platform::audio
