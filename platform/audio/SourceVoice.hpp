#pragma once
// A voice that plays queued buffers of one format into the mastering voice.
// Dropping it is its destruction (AudioEngine.hpp says what that waits for).

#include "platform/audio/AudioFormat.hpp"

#include <cstdint>
#include <span>

namespace sorv::platform::audio {

class SourceVoice
{
public:
    SourceVoice() = default;
    virtual ~SourceVoice() = default;
    SourceVoice(const SourceVoice&) = delete;
    SourceVoice& operator=(const SourceVoice&) = delete;

    virtual const WaveFormat& format() const = 0;

    // Start and stop keep the queue and the position within it, so a start
    // after a stop resumes where the voice stopped.
    virtual bool start() = 0;
    virtual void stop() = 0;

    // Queues a buffer after the ones already queued. False, with nothing
    // queued, for a buffer without data, with a partial frame, with a play
    // range outside its frames, or when MaxQueuedBuffers are queued.
    [[nodiscard]] virtual bool submitBuffer(const AudioBuffer& buffer) = 0;
    // Drops every queued buffer (none of them reports its end); the played
    // count stays. Once it returns no pass reads the dropped frames, and
    // what is queued next plays as from silence (nothing of the dropped
    // frames rings on in the rate converter or the filter).
    virtual void flushBuffers() = 0;
    virtual VoiceState state() const = 0;

    // Overall gain, 1.0 at creation.
    virtual void setVolume(float volume) = 0;
    virtual float volume() const = 0;
    // One gain per source channel; false without effect when the count is
    // not the voice's channel count.
    virtual bool setChannelVolumes(std::span<const float> volumes) = 0;
    // Playback rate relative to the source rate, clamped into
    // MinFrequencyRatio..the voice's maximum ratio.
    virtual bool setFrequencyRatio(float ratio) = 0;
    virtual float frequencyRatio() const = 0;
    // Gains from each source channel to each output channel: the level from
    // source s to output d is levels[s + d × sourceChannels]. False without
    // effect when the counts are not the voice's and the mastering voice's.
    // At creation a mono voice plays at 1.0 on both sides, a stereo voice
    // left to left and right to right.
    virtual bool setOutputMatrix(std::uint32_t sourceChannels, std::uint32_t destinationChannels,
                                 std::span<const float> levels) = 0;
    // False without effect on a voice made without VoiceUseFilter, or for
    // values outside the ranges of LowPassFilter.
    virtual bool setLowPassFilter(const LowPassFilter& filter) = 0;
};

} // namespace sorv::platform::audio
