/*
 * Plays one voice's queue of buffers into the stereo bus. For each pass render calls onPassStart,
 * then renderQueued mixes the queue either straight from the buffers or through the resampler;
 * both ways end in advance, which drops finished buffers and notes them in PassEvents for the
 * callbacks that follow. m_gate is held for the whole of render and is what retire waits for.
 * m_lock guards the queue, the position and the settings, and is released around callbacks so that
 * they can call back into the voice. m_history carries the last frames played from one pass to the
 * next, because the interpolation kernel reaches backwards.
 */
#include "platform/audio/MixerVoice.hpp"

#include "platform/audio/Interpolation.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace sorv::platform::audio {

namespace {

// Maps -32768 to exactly -1.0 and 32767 to just below 1.0.
constexpr float Pcm16Scale = 1.0f / 32768.0f;
constexpr float MaxOneOverQ = 1.5f;

} // namespace

// The history starts as silence, so the kernel has frames to read before the very first one.
MixerVoice::MixerVoice(const WaveFormat& format, std::uint32_t flags, float maxFrequencyRatio, VoiceCallback* callback)
    : m_format(format), m_hasFilter((flags & VoiceUseFilter) != 0), m_maxRatio(maxFrequencyRatio), m_callback(callback),
      m_history(static_cast<std::size_t>(ResampleHistoryFrames) * format.channels, 0.0f)
{
    // Mono to both sides, stereo side to side.
    const std::uint32_t channels = m_format.channels;
    for (std::uint32_t d = 0; d < OutputChannels; ++d)
    {
        for (std::uint32_t s = 0; s < channels; ++s)
        {
            m_matrix[s + d * channels] = (channels == 1 || s == d) ? 1.0f : 0.0f;
        }
    }
}

void MixerVoice::start()
{
    std::lock_guard lock(m_lock);
    m_started = true;
}

// Queue, offset and fraction stay as they are, so a later start resumes at the same place.
void MixerVoice::stop()
{
    std::lock_guard lock(m_lock);
    m_started = false;
}

bool MixerVoice::submit(const AudioBuffer& buffer)
{
    const std::uint32_t blockAlign = m_format.blockAlign();
    if (buffer.audioData == nullptr || buffer.audioBytes == 0 || buffer.audioBytes % blockAlign != 0)
    {
        return false;
    }
    const std::uint32_t frames = buffer.audioBytes / blockAlign;
    // The first test keeps the subtraction from wrapping, and comparing with the remainder avoids
    // a sum that could overflow. With 100 frames and playBegin 90, a playLength of 20 is refused
    // because only 10 are left.
    if (buffer.playBegin >= frames || buffer.playLength > frames - buffer.playBegin)
    {
        return false;
    }
    const std::uint32_t length = buffer.playLength == 0 ? frames - buffer.playBegin : buffer.playLength;

    std::lock_guard lock(m_lock);
    if (m_count == MaxQueuedBuffers)
    {
        return false;
    }
    // The queue is a ring: with the head at slot 62 and three buffers held, the new one goes to
    // slot 65 % 64 = 1. The stored pointer already includes playBegin, so offsets later count from
    // the first frame played.
    m_queue[(m_head + m_count) % MaxQueuedBuffers] =
        Queued{buffer.audioData + static_cast<std::size_t>(buffer.playBegin) * blockAlign, length, buffer.flags,
               buffer.context};
    ++m_count;
    m_queuedFrames += length;
    return true;
}

// The buffers are read under m_lock, so once this returns the mixer no longer reads the dropped
// ones. They get no onBufferEnd, and the played count is kept.
void MixerVoice::flush()
{
    std::lock_guard lock(m_lock);
    m_count = 0;
    m_offset = 0;
    m_queuedFrames = 0;
    // What comes next (a seek's new position) owes nothing to what went:
    // the converter's and the filter's memory start from silence.
    m_fraction = 0.0;
    std::fill(m_history.begin(), m_history.end(), 0.0f);
    m_filterState1.fill(0.0f);
    m_filterState2.fill(0.0f);
}

VoiceState MixerVoice::state() const
{
    std::lock_guard lock(m_lock);
    return VoiceState{m_count, m_played};
}

void MixerVoice::setVolume(float volume)
{
    std::lock_guard lock(m_lock);
    m_volume = volume;
}

float MixerVoice::volume() const
{
    std::lock_guard lock(m_lock);
    return m_volume;
}

bool MixerVoice::setChannelVolumes(std::span<const float> volumes)
{
    // The count must match the voice's channels exactly, which also keeps the copy within the
    // source's own channels.
    if (volumes.size() != m_format.channels)
    {
        return false;
    }
    std::lock_guard lock(m_lock);
    std::copy(volumes.begin(), volumes.end(), m_channelVolumes.begin());
    return true;
}

// The upper limit matters beyond pitch: keepHistoryFor sizes the history for m_maxRatio, and a
// larger ratio would make the kernel reach further back than the frames kept.
void MixerVoice::setFrequencyRatio(float ratio)
{
    // NaN goes to the low end rather than into the positions.
    const float clamped = std::isnan(ratio) ? MinFrequencyRatio : std::clamp(ratio, MinFrequencyRatio, m_maxRatio);
    std::lock_guard lock(m_lock);
    m_ratio = clamped;
}

float MixerVoice::frequencyRatio() const
{
    std::lock_guard lock(m_lock);
    return m_ratio;
}

// Levels are laid out by destination: the level from source s to output d is at s + d ×
// sourceChannels. Extra levels after those are ignored.
bool MixerVoice::setOutputMatrix(std::uint32_t sourceChannels, std::uint32_t destinationChannels,
                                 std::span<const float> levels)
{
    if (sourceChannels != m_format.channels || destinationChannels != OutputChannels ||
        levels.size() < static_cast<std::size_t>(sourceChannels) * destinationChannels)
    {
        return false;
    }
    std::lock_guard lock(m_lock);
    std::copy_n(levels.begin(), sourceChannels * destinationChannels, m_matrix.begin());
    return true;
}

bool MixerVoice::setLowPassFilter(const LowPassFilter& filter)
{
    // The ranges are written as negated conditions so that NaN, for which every comparison is
    // false, is refused too.
    if (!m_hasFilter || !(filter.frequency >= 0.0f && filter.frequency <= 1.0f) ||
        !(filter.oneOverQ > 0.0f && filter.oneOverQ <= MaxOneOverQ))
    {
        return false;
    }
    std::lock_guard lock(m_lock);
    m_filter = filter;
    return true;
}

// Taking m_gate waits for a render under way in this voice, callbacks included; each later render
// sees m_retired and returns at once. Callbacks run with the gate held, so this must not be called
// from one of them.
void MixerVoice::retire()
{
    std::lock_guard gate(m_gate);
    m_retired = true;
}

void MixerVoice::render(float* bus, std::uint32_t frames, std::uint32_t outputRate, MixScratch& scratch)
{
    std::lock_guard gate(m_gate);
    if (m_retired)
    {
        return;
    }
    std::uint32_t required = 0;
    {
        std::lock_guard lock(m_lock);
        if (!m_started)
        {
            return;
        }
        // Worked out before the callback, so the callback learns how many bytes this pass still
        // lacks and can submit them in time.
        required = bytesRequired(frames, outputRate);
    }
    if (m_callback != nullptr)
    {
        m_callback->onPassStart(required);
    }
    PassEvents events;
    bool rendered = false;
    {
        std::lock_guard lock(m_lock);
        // m_started is read again because onPassStart, or another thread meanwhile, may have
        // stopped the voice. Such a pass adds nothing and reports no onPassEnd.
        rendered = m_started && renderQueued(bus, frames, outputRate, scratch, events);
    }
    if (m_callback == nullptr || !rendered)
    {
        return;
    }
    // Told after the voice's lock is let go, so the callbacks may submit.
    for (std::uint32_t i = 0; i < events.ended; ++i)
    {
        m_callback->onBufferEnd(events.endedContexts[i]);
    }
    // Buffer ends come first, then the stream's end, then the pass's end. The stream's end is a
    // flag, so it is reported once even if two marked buffers ended in the same pass.
    if (events.streamEnded)
    {
        m_callback->onStreamEnd();
    }
    m_callback->onPassEnd();
}

// Expects m_lock to be held. An empty queue still counts as rendered, so a started voice with
// nothing to play goes on getting onPassEnd.
bool MixerVoice::renderQueued(float* bus, std::uint32_t frames, std::uint32_t outputRate, MixScratch& scratch,
                              PassEvents& events)
{
    if (m_count == 0)
    {
        return true;
    }
    // Has to come before the mixing, which relies on the history covering the kernel's reach at
    // this output rate.
    keepHistoryFor(outputRate);
    const double step = stepFor(outputRate);
    const Gains g = gains();
    // A leftover fraction rules out the plain copy even at step 1: the voice then sits between two
    // frames and keeps interpolating until the queue runs dry or is flushed.
    if (step == 1.0 && m_fraction == 0.0 && !filtering())
    {
        mixDirect(bus, frames, g, events);
    }
    else
    {
        mixResampled(bus, frames, step, g, scratch, events);
    }
    return true;
}

double MixerVoice::stepFor(std::uint32_t outputRate) const
{
    // Source frames per output frame: a 44100 Hz voice at ratio 1 on a 48000 Hz output moves
    // 0.91875 frames each time.
    return static_cast<double>(m_ratio) * m_format.sampleRate / outputRate;
}

bool MixerVoice::filtering() const
{
    return m_hasFilter && m_filter.frequency < 1.0f;
}

// Returns how many bytes are missing for the coming pass, 0 when the queue holds enough. For 480
// frames of 16-bit stereo at 44100 Hz on a 48000 Hz output, from fraction 0, it needs 441 + 12 =
// 453 frames; with 400 queued it asks for 53 × 4 = 212 bytes.
std::uint32_t MixerVoice::bytesRequired(std::uint32_t frames, std::uint32_t outputRate) const
{
    const double step = stepFor(outputRate);
    std::uint64_t needed = frames;
    // The same condition as in renderQueued; if the two differed, the callback would be told the
    // needs of the wrong path.
    if (!(step == 1.0 && m_fraction == 0.0 && !filtering()))
    {
        // Whole frames passed, plus those read ahead by the interpolation.
        needed = static_cast<std::uint64_t>(std::ceil(m_fraction + frames * step)) + KernelHalfWidthFor(step);
    }
    if (needed <= m_queuedFrames)
    {
        return 0;
    }
    const std::uint64_t bytes = (needed - m_queuedFrames) * m_format.blockAlign();
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, std::numeric_limits<std::uint32_t>::max()));
}

MixerVoice::Gains MixerVoice::gains() const
{
    Gains g{};
    const std::uint32_t channels = m_format.channels;
    for (std::uint32_t d = 0; d < OutputChannels; ++d)
    {
        for (std::uint32_t s = 0; s < channels; ++s)
        {
            // Multiplied once per pass, so settings changed during a pass are heard from the next
            // one. Volume 0.5, channel volume 0.8 and level 1 give 0.4.
            g[d * channels + s] = m_volume * m_channelVolumes[s] * m_matrix[s + d * channels];
        }
    }
    return g;
}

namespace {

// Adds frames of one buffer (or of the resampled scratch) into the bus.
template <class Sample, std::uint32_t Channels>
void Accumulate(const Sample* in, std::uint32_t frames, float scale, const float* g, float* bus)
{
    if constexpr (Channels == 2)
    {
        // The first letter is the output side, the second the source channel: lr is what the right
        // source channel adds to the left output. Folding the scale in here saves a multiplication
        // per sample.
        const float ll = g[0] * scale, lr = g[1] * scale, rl = g[2] * scale, rr = g[3] * scale;
        for (std::uint32_t i = 0; i < frames; ++i)
        {
            const auto left = static_cast<float>(in[2 * i]);
            const auto right = static_cast<float>(in[2 * i + 1]);
            bus[2 * i] += ll * left + lr * right;
            bus[2 * i + 1] += rl * left + rr * right;
        }
    }
    else
    {
        const float l = g[0] * scale, r = g[1] * scale;
        for (std::uint32_t i = 0; i < frames; ++i)
        {
            const auto v = static_cast<float>(in[i]);
            bus[2 * i] += l * v;
            bus[2 * i + 1] += r * v;
        }
    }
}

void AccumulateFloat(const float* in, std::uint32_t channels, std::uint32_t frames, const float* g, float* bus)
{
    if (channels == 2)
    {
        Accumulate<float, 2>(in, frames, 1.0f, g, bus);
    }
    else
    {
        Accumulate<float, 1>(in, frames, 1.0f, g, bus);
    }
}

} // namespace

// Adds the buffers to the bus as they are, frame for frame, crossing from one buffer to the next
// within the pass. If the queue runs out, the rest of the bus is left as the other voices made it.
void MixerVoice::mixDirect(float* bus, std::uint32_t frames, const Gains& g, PassEvents& events)
{
    std::uint32_t done = 0;
    while (done < frames && m_count > 0)
    {
        const Queued& buffer = head();
        const std::uint32_t take = std::min(frames - done, buffer.frames - m_offset);
        const std::byte* data = buffer.data + static_cast<std::size_t>(m_offset) * m_format.blockAlign();
        float* out = bus + static_cast<std::size_t>(done) * OutputChannels;
        const bool pcm = m_format.type == SampleType::Pcm16;
        if (m_format.channels == 2)
        {
            if (pcm)
            {
                Accumulate<std::int16_t, 2>(reinterpret_cast<const std::int16_t*>(data), take, Pcm16Scale, g.data(),
                                            out);
            }
            else
            {
                Accumulate<float, 2>(reinterpret_cast<const float*>(data), take, 1.0f, g.data(), out);
            }
        }
        else if (pcm)
        {
            Accumulate<std::int16_t, 1>(reinterpret_cast<const std::int16_t*>(data), take, Pcm16Scale, g.data(), out);
        }
        else
        {
            Accumulate<float, 1>(reinterpret_cast<const float*>(data), take, 1.0f, g.data(), out);
        }
        // This path needs no history itself, but a new ratio or filter setting can send the next
        // pass through the resampler, which then must find the frames just played.
        remember(data, take);
        done += take;
        advance(take, events);
    }
}

// Lines up the history and the queued frames in one float row, resamples, filters and adds the
// result to the bus, and only then moves the queue on by the whole source frames passed.
void MixerVoice::mixResampled(float* bus, std::uint32_t frames, double step, const Gains& g, MixScratch& scratch,
                              PassEvents& events)
{
    const std::uint32_t channels = m_format.channels;
    const std::size_t history = m_history.size();
    const std::uint64_t kept = history / channels;
    // The kernel at this step reads the last `reach` frames of the history.
    const std::uint64_t reach = ResampleHistoryFramesFor(step);
    // What the interpolation reads, and at a large step the history after
    // the frames passed; rows from position −kept.
    const double end = m_fraction + frames * step;
    // The first term covers the kernel's reads, the second the copy back into the history, which
    // ends at row floor(end) + kept. At step 0.91875, fraction 0, 480 frames and 11 kept, they are
    // 464 and 452, so 453 frames are gathered after the history.
    const std::uint64_t rows = std::max(ResampleSourceFrames(m_fraction, step, frames) + (kept - reach),
                                        static_cast<std::uint64_t>(end) + kept);
    // The scratch grows but never shrinks here, so allocations cease once it fits the largest
    // need.
    scratch.source.resize(std::max<std::size_t>(scratch.source.size(), rows * channels));
    scratch.voice.resize(std::max<std::size_t>(scratch.voice.size(), static_cast<std::size_t>(frames) * channels));
    std::copy(m_history.begin(), m_history.end(), scratch.source.begin());
    gather(scratch.source.data() + history, rows - kept);

    const std::uint64_t available = m_queuedFrames;
    // The history may be longer than this step needs; skipping kept − reach frames puts the row
    // expected first at the start.
    ResampleBandLimited(scratch.source.data() + (kept - reach) * channels, channels, m_fraction, step, available,
                        scratch.voice.data(), frames);
    // Filtering comes after the resampling, so the filter runs at the output rate.
    if (filtering())
    {
        filter(scratch.voice.data(), frames);
    }
    AccumulateFloat(scratch.voice.data(), channels, frames, g.data(), bus);

    auto passed = static_cast<std::uint64_t>(end);
    // With 100 frames queued and an end of 441.0, just 100 are passed. An end of 441.25 with
    // enough queued passes 441 and leaves 0.25 for the next pass.
    if (passed >= available)
    {
        // The queue ran dry: whatever comes next starts on a whole frame.
        passed = available;
        m_fraction = 0.0;
    }
    else
    {
        m_fraction = end - static_cast<double>(passed);
    }
    // Source row r is position r − kept.
    std::copy_n(scratch.source.begin() + static_cast<std::ptrdiff_t>(passed * channels), history, m_history.begin());
    // Comes last, since gather and the history's copy are counted from the old position.
    advance(passed, events);
}

// Sizes the history for the largest ratio allowed, not the current one, so a ratio change needs no
// resizing. The work is done again only when the output rate changes, and the history is never
// shortened.
void MixerVoice::keepHistoryFor(std::uint32_t outputRate)
{
    if (outputRate == m_historyRate)
    {
        return;
    }
    m_historyRate = outputRate;
    const double largest = static_cast<double>(m_maxRatio) * m_format.sampleRate / outputRate;
    const std::size_t wanted = static_cast<std::size_t>(ResampleHistoryFramesFor(largest)) * m_format.channels;
    if (wanted > m_history.size())
    {
        // Older frames before those kept: silence, as before the first.
        m_history.insert(m_history.begin(), wanted - m_history.size(), 0.0f);
    }
}

// Reads ahead without consuming anything: m_offset applies to the buffer being played, later ones
// are read from their start. What the queue cannot fill becomes silence, so the kernel fades into
// zeros at the end.
void MixerVoice::gather(float* rows, std::uint64_t count) const
{
    const std::uint32_t channels = m_format.channels;
    std::uint64_t filled = 0;
    std::uint32_t offset = m_offset;
    for (std::uint32_t i = 0; i < m_count && filled < count; ++i)
    {
        const Queued& buffer = m_queue[(m_head + i) % MaxQueuedBuffers];
        const auto take = static_cast<std::uint32_t>(std::min<std::uint64_t>(count - filled, buffer.frames - offset));
        toFloat(buffer.data + static_cast<std::size_t>(offset) * m_format.blockAlign(), take, rows + filled * channels);
        filled += take;
        offset = 0;
    }
    std::fill(rows + filled * channels, rows + count * channels, 0.0f);
}

// Keeps the newest frames at the end of the history. With room for 11 frames, a run of 4 moves the
// last 7 to the front and appends its own; a run of 480 replaces everything with its last 11.
void MixerVoice::remember(const std::byte* data, std::uint32_t frames)
{
    const std::uint32_t channels = m_format.channels;
    const std::size_t history = m_history.size();
    const auto kept = static_cast<std::uint32_t>(std::min<std::size_t>(frames, history / channels));
    const std::size_t shift = static_cast<std::size_t>(kept) * channels;
    std::copy(m_history.begin() + static_cast<std::ptrdiff_t>(shift),
              m_history.begin() + static_cast<std::ptrdiff_t>(history), m_history.begin());
    toFloat(data + static_cast<std::size_t>(frames - kept) * m_format.blockAlign(), kept,
            m_history.data() + history - shift);
}

void MixerVoice::toFloat(const std::byte* data, std::uint32_t frames, float* out) const
{
    const std::size_t samples = static_cast<std::size_t>(frames) * m_format.channels;
    if (m_format.type == SampleType::Float32)
    {
        std::memcpy(out, data, samples * sizeof(float));
        return;
    }
    const auto* in = reinterpret_cast<const std::int16_t*>(data);
    for (std::size_t i = 0; i < samples; ++i)
    {
        // The same scale as in mixDirect, so a voice keeps its level when it changes between the
        // two paths.
        out[i] = static_cast<float>(in[i]) * Pcm16Scale;
    }
}

void MixerVoice::filter(float* frames, std::uint32_t count)
{
    // A state-variable low-pass in its trapezoidal form, which stays stable
    // for every setting. The frequency parameter is 2·sin(π·fc/fs).
    const std::uint32_t channels = m_format.channels;
    // Recovers the angle π·fc/fs and takes its tangent. The setter's limit of 1 keeps the argument
    // of asin at or below 0.5. A frequency of 0.5 gives g ≈ 0.258, and with oneOverQ at 1, a1 ≈
    // 0.755, a2 ≈ 0.195 and a3 ≈ 0.050.
    const float g = std::tan(std::asin(m_filter.frequency * 0.5f));
    const float k = m_filter.oneOverQ;
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float a2 = g * a1;
    const float a3 = g * a2;
    for (std::uint32_t c = 0; c < channels; ++c)
    {
        // Each channel has its own state, written back after the loop so that the next pass
        // continues without a jump.
        float s1 = m_filterState1[c];
        float s2 = m_filterState2[c];
        for (std::uint32_t i = 0; i < count; ++i)
        {
            float& x = frames[static_cast<std::size_t>(i) * channels + c];
            const float v3 = x - s2;
            const float v1 = a1 * s1 + a2 * v3;
            const float v2 = s2 + a2 * s1 + a3 * v3;
            s1 = 2.0f * v1 - s1;
            s2 = 2.0f * v2 - s2;
            x = v2;
        }
        m_filterState1[c] = s1;
        m_filterState2[c] = s2;
    }
}

// Moves the play position on and takes finished buffers off the queue. Passing 480 frames over
// buffers of 200 ends two of them and leaves m_offset at 80 in the third. It runs under m_lock, so
// no more buffers can end in a pass than the queue held.
void MixerVoice::advance(std::uint64_t frames, PassEvents& events)
{
    while (frames > 0 && m_count > 0)
    {
        const Queued& buffer = head();
        const auto take = static_cast<std::uint32_t>(std::min<std::uint64_t>(frames, buffer.frames - m_offset));
        m_offset += take;
        m_queuedFrames -= take;
        m_played += take;
        frames -= take;
        if (m_offset < buffer.frames)
        {
            break;
        }
        // The context is only noted here, since calling the callback now would happen with m_lock
        // held.
        events.endedContexts[events.ended++] = buffer.context;
        if ((buffer.flags & EndOfStream) != 0)
        {
            events.streamEnded = true;
            // Reset after this buffer's frames were counted, so the next stream starts from 0 even
            // when it begins in the same pass.
            m_played = 0;
        }
        // The flags and context have to be read before this, as the slot is free for a new
        // submission once the count drops.
        m_head = (m_head + 1) % MaxQueuedBuffers;
        --m_count;
        m_offset = 0;
    }
}

} // namespace sorv::platform::audio
