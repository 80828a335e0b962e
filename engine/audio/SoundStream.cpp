#include "engine/audio/SoundStream.hpp"

#include "engine/core/LogOnceIds.hpp"
#include "engine/core/Logger.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace sorv {

namespace pa = platform::audio;

namespace {

constexpr uint32 BytesPerFrame = 4;

} // namespace

SoundStream::SoundStream(const SoundSource& source, Wave& ring, WaveStretcher stretcher, RefillRule rule)
    : m_source(source), m_ring(ring), m_rule(rule), m_rate(source.samplingRate()), m_stretcher(std::move(stretcher))
{
    std::lock_guard lock(m_mutex);
    m_stretcher.setParameters(1.0, 0.0, m_rate);
}

void SoundStream::attach(pa::SourceVoice* voice)
{
    std::lock_guard lock(m_mutex);
    m_voice = voice;
}

uint32 SoundStream::framesWanted(uint32 bytesRequired, uint64 queued) const
{
    const uint64 threshold = m_rate / 30;
    uint64 n = bytesRequired / BytesPerFrame;
    if (queued < threshold)
    {
        n = std::max(n, threshold - queued);
    }
    return static_cast<uint32>(std::min<uint64>(n, m_ring.size()));
}

void SoundStream::onPassStart(uint32 bytesRequired)
{
    std::lock_guard lock(m_mutex);
    if (!m_voice || m_ended)
    {
        return;
    }
    m_played = m_voice->state().samplesPlayed;
    const uint64 queued = m_submitted > m_played ? m_submitted - m_played : 0;
    const uint64 threshold = m_rate / 30;
    if (bytesRequired == 0)
    {
        const bool full = m_rule == RefillRule::HalfThreshold ? queued > threshold / 2
                                                              : static_cast<double>(queued) > 0.9 * threshold;
        if (full)
        {
            return;
        }
    }
    const uint64 n = framesWanted(bytesRequired, queued);
    if (m_loop.loop)
    {
        m_stretchActive ? stretchedLooped(n, queued) : plainLooped(n);
    }
    else
    {
        m_stretchActive ? stretchedOnce(n, queued) : plainOnce(n, queued);
    }
}

bool SoundStream::submit(const WaveSample* frames, uint64 count, bool endOfStream)
{
    pa::AudioBuffer buffer;
    buffer.flags = endOfStream ? pa::EndOfStream : 0;
    buffer.audioBytes = static_cast<uint32>(count * BytesPerFrame);
    buffer.audioData = reinterpret_cast<const std::byte*>(frames);
    if (!m_voice->submitBuffer(buffer))
    {
        Logger::WriteOnce(LogLevel::Error, LogOnceId::SoundVoiceError, u"OnVoiceError");
        return false;
    }
    m_submitted += count;
    return true;
}

void SoundStream::plainOnce(uint64 n, uint64 queued)
{
    const uint64 count = m_source.size();
    n = std::min(n, count - std::min(m_cursor, count));
    if (n == 0)
    {
        // At the end with nothing left to play (a seek to the very end):
        // no buffer will carry the end mark, so the stream ends here.
        if (queued == 0 && m_voice->state().buffersQueued == 0)
        {
            endLocked();
        }
        return;
    }
    if (submit(m_source.frames(m_cursor), n, m_cursor + n == count))
    {
        m_cursor += n;
    }
}

void SoundStream::plainLooped(uint64 n)
{
    while (n > 0)
    {
        if (m_cursor >= m_loop.end)
        {
            m_cursor = m_loop.begin;
        }
        const uint64 d = std::min(m_loop.end - m_cursor, n);
        if (!submit(m_source.frames(m_cursor), d, false))
        {
            return;
        }
        n -= d;
        m_cursor += d;
        if (m_cursor == m_loop.end)
        {
            m_cursor = m_loop.begin;
        }
    }
}

void SoundStream::stretchedLooped(uint64 n, uint64 queued)
{
    const uint64 count = m_source.size();
    m_cursor = std::min(m_cursor, count);
    uint64 ready = m_stretcher.numSamples();
    // At most a second of input per pass, so that a stretcher that yields
    // little (or nothing) never holds the mixer.
    uint64 fed = 0;
    while (ready < n && fed < m_ring.size())
    {
        const uint64 chunk = std::min(count - m_cursor, n);
        if (chunk > 0)
        {
            // The stretcher (which has an instance on this path) takes
            // every block that is not a flush.
            static_cast<void>(m_stretcher.putSamples(m_source.frames(m_cursor), static_cast<uint32>(chunk), false));
        }
        m_cursor += chunk;
        if (m_cursor >= m_loop.end)
        {
            m_cursor = m_loop.begin;
        }
        fed += std::max<uint64>(chunk, 1);
        ready = m_stretcher.numSamples();
    }
    drain(ready, queued, false);
}

void SoundStream::stretchedOnce(uint64 n, uint64 queued)
{
    const uint64 count = m_source.size();
    m_cursor = std::min(m_cursor, count);
    uint64 ready = m_stretcher.numSamples();
    uint64 fed = 0;
    while (ready < std::min(n, owedAfterEnd(count)) && fed < m_ring.size())
    {
        if (m_cursor < count)
        {
            const uint64 chunk = std::min(count - m_cursor, n);
            static_cast<void>(m_stretcher.putSamples(m_source.frames(m_cursor), static_cast<uint32>(chunk), false));
            m_stretchOwed += static_cast<double>(chunk) / WaveStretcher::EffectiveTempo(m_tempo);
            m_cursor += chunk;
            fed += chunk;
        }
        else
        {
            fed += feedReflectedTail(n);
        }
        ready = m_stretcher.numSamples();
    }
    // What comes out past the frames owed is the reflected tail's own.
    const uint64 owed = owedAfterEnd(count);
    const bool last = ready >= owed;
    if (last && owed == 0 && queued == 0 && m_voice->state().buffersQueued == 0)
    {
        endLocked();
        return;
    }
    drain(std::min(ready, owed), queued, last);
}

uint64 SoundStream::owedAfterEnd(uint64 count) const
{
    if (m_cursor < count)
    {
        return UINT64_MAX;
    }
    const auto total = static_cast<uint64>(std::llround(m_stretchOwed));
    return total > m_stretchDelivered ? total - m_stretchDelivered : 0;
}

uint64 SoundStream::feedReflectedTail(uint64 frames)
{
    // The stretcher holds back its last input until more comes; silence
    // after the end would come out as a dropout before the last frames, so
    // the end is followed by its own mirror image (back and forth over the
    // sound when it is shorter), which the frames owed never reach.
    const uint64 count = m_source.size();
    WaveSample block[256];
    uint64 done = 0;
    while (done < frames)
    {
        const auto n = static_cast<uint32>(std::min<uint64>(std::size(block), frames - done));
        for (uint32 i = 0; i < n; ++i)
        {
            const uint64 at = (count + m_reflected + i) % (2 * count);
            block[i] = *m_source.frames(at < count ? at : 2 * count - 1 - at);
        }
        static_cast<void>(m_stretcher.putSamples(block, n, false));
        m_reflected += n;
        done += n;
    }
    return done;
}

void SoundStream::drain(uint64 ready, uint64 queued, bool last)
{
    const uint64 ringFrames = m_ring.size();
    // What is still queued may lie in the ring: only its free part is
    // written, and the rest stays in the stretcher for the next pass.
    const uint64 free = queued < ringFrames ? ringFrames - queued : 0;
    uint64 remaining = std::min(ready, free);
    const bool endsHere = last && remaining == ready;
    while (remaining > 0)
    {
        const uint64 m = std::min(remaining, ringFrames - m_ringPosition);
        WaveSample* at = m_ring.samples.data() + m_ringPosition;
        const uint64 got = m_stretcher.receiveSamples(at, static_cast<uint32>(m));
        if (got == 0)
        {
            return;
        }
        if (!submit(at, got, endsHere && got == remaining))
        {
            return;
        }
        remaining -= got;
        m_stretchDelivered += got;
        m_ringPosition = (m_ringPosition + got) % ringFrames;
    }
}

void SoundStream::onStreamEnd()
{
    std::lock_guard lock(m_mutex);
    endLocked();
}

void SoundStream::restartLocked(bool ended)
{
    m_playing = false;
    m_paused = false;
    m_ended = ended;
    m_cursor = 0;
    m_ringPosition = 0;
    m_submitted = 0;
    m_played = 0;
    m_stretchOwed = 0.0;
    m_stretchDelivered = 0;
    m_reflected = 0;
    m_stretcher.reset(m_rate);
}

void SoundStream::endLocked()
{
    restartLocked(true);
    // The stretcher starts again with the sound's own tempo and pitch.
    m_stretcher.setParameters(m_tempo, m_pitch, m_rate);
}

void SoundStream::rewindLocked()
{
    restartLocked(false);
    clearStretchLocked();
}

void SoundStream::clearStretchLocked()
{
    m_tempo = 1.0;
    m_pitch = 0.0;
    m_stretchActive = false;
    m_stretcher.setParameters(1.0, 0.0, m_rate);
}

void SoundStream::seekLocked(uint64 frame)
{
    if (m_loop.loop && frame >= m_loop.end)
    {
        frame = m_loop.end - 1;
    }
    if (frame >= (uint64(1) << 63))
    {
        frame = 0;
    }
    m_cursor = std::min<uint64>(frame, m_source.size());
}

void SoundStream::setStretchLocked(double tempo, double pitch)
{
    m_stretcher.setParameters(tempo, pitch, m_rate);
    m_tempo = tempo;
    m_pitch = pitch;
    m_stretchActive = m_stretcher.hasInstance();
}

} // namespace sorv
