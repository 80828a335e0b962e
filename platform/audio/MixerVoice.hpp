#pragma once
// The mixer's side of a source voice: its queue, its settings, and the
// rendering of its share of a pass. The caller's operations and the mixer
// meet under the voice's lock; the mixer holds the voice's gate for its
// whole visit (callbacks included), which is what retiring the voice waits
// for.

#include "platform/audio/AudioFormat.hpp"
#include "platform/audio/Interpolation.hpp"
#include "platform/audio/VoiceCallback.hpp"

#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace sorv::platform::audio {

// Working memory of the mixer thread, shared by the voices in turn.
struct MixScratch
{
    std::vector<float> source; // the voice's history, then the source frames gathered
    std::vector<float> voice;  // the voice's resampled frames of the pass
};

class MixerVoice
{
public:
    static constexpr std::uint32_t MaxChannels = 2;
    static constexpr std::uint32_t OutputChannels = 2;

    MixerVoice(const WaveFormat& format, std::uint32_t flags, float maxFrequencyRatio, VoiceCallback* callback);

    const WaveFormat& format() const { return m_format; }

    void start();
    void stop();
    [[nodiscard]] bool submit(const AudioBuffer& buffer);
    void flush();
    VoiceState state() const;
    void setVolume(float volume);
    float volume() const;
    bool setChannelVolumes(std::span<const float> volumes);
    void setFrequencyRatio(float ratio);
    float frequencyRatio() const;
    bool setOutputMatrix(std::uint32_t sourceChannels, std::uint32_t destinationChannels,
                         std::span<const float> levels);
    bool setLowPassFilter(const LowPassFilter& filter);

    // After it returns the mixer never enters the voice again. Waits only
    // while the mixer is inside it.
    void retire();

    // Mixer thread: adds the voice's frames of one pass to the stereo bus.
    void render(float* bus, std::uint32_t frames, std::uint32_t outputRate, MixScratch& scratch);

private:
    struct Queued
    {
        const std::byte* data; // at the first frame played
        std::uint32_t frames;
        std::uint32_t flags;
        void* context;
    };
    struct PassEvents
    {
        std::array<void*, MaxQueuedBuffers> endedContexts{};
        std::uint32_t ended = 0;
        bool streamEnded = false;
    };
    using Gains = std::array<float, OutputChannels * MaxChannels>; // [d × channels + s]

    bool renderQueued(float* bus, std::uint32_t frames, std::uint32_t outputRate, MixScratch& scratch,
                      PassEvents& events);
    double stepFor(std::uint32_t outputRate) const;
    bool filtering() const;
    std::uint32_t bytesRequired(std::uint32_t frames, std::uint32_t outputRate) const;
    Gains gains() const;
    void mixDirect(float* bus, std::uint32_t frames, const Gains& gains, PassEvents& events);
    void mixResampled(float* bus, std::uint32_t frames, double step, const Gains& gains, MixScratch& scratch,
                      PassEvents& events);
    // Grows the history to what the kernel reads at the voice's largest step.
    void keepHistoryFor(std::uint32_t outputRate);
    void gather(float* rows, std::uint64_t count) const;
    void toFloat(const std::byte* data, std::uint32_t frames, float* out) const;
    // Keeps the last frames of a stretch played straight as the history.
    void remember(const std::byte* data, std::uint32_t frames);
    void filter(float* frames, std::uint32_t count);
    void advance(std::uint64_t frames, PassEvents& events);
    const Queued& head() const { return m_queue[m_head]; }

    const WaveFormat m_format;
    const bool m_hasFilter;
    const float m_maxRatio;
    VoiceCallback* const m_callback;

    std::mutex m_gate;
    bool m_retired = false; // under m_gate

    mutable std::mutex m_lock; // everything below
    std::array<Queued, MaxQueuedBuffers> m_queue{};
    std::uint32_t m_head = 0;
    std::uint32_t m_count = 0;
    std::uint32_t m_offset = 0;       // frames of the head buffer played
    std::uint64_t m_queuedFrames = 0; // frames queued and not played
    double m_fraction = 0.0;          // position between two frames
    // The last frames played, oldest first: as many as the kernel reads
    // before a position at the voice's largest step.
    std::vector<float> m_history;
    std::uint32_t m_historyRate = 0; // the output rate the history was sized for
    std::uint64_t m_played = 0;
    bool m_started = false;
    float m_volume = 1.0f;
    std::array<float, MaxChannels> m_channelVolumes{1.0f, 1.0f};
    float m_ratio = 1.0f;
    std::array<float, OutputChannels * MaxChannels> m_matrix{}; // [s + d × channels]
    LowPassFilter m_filter;
    // Per channel, the two integrator states of the filter.
    std::array<float, MaxChannels> m_filterState1{};
    std::array<float, MaxChannels> m_filterState2{};
};

} // namespace sorv::platform::audio
