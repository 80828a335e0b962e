/*
 * Moves chunks of samples from a waiting queue to a submitted list and on to the voice, under one
 * mutex because the worker and the mixer's callbacks both come here. Chunks enter by push, go out
 * in order in onPassStart and are released by address in onBufferEnd.
 */
#include "engine/speech/SpeechStream.hpp"

namespace sorv {

void SpeechStream::push(std::span<const int16> samples)
{
    if (samples.empty())
    {
        return;
    }
    std::lock_guard lock(m_mutex);
    m_waiting.emplace_back(samples.begin(), samples.end());
}

void SpeechStream::clearWaiting()
{
    std::lock_guard lock(m_mutex);
    m_waiting.clear();
}

void SpeechStream::dropSubmitted()
{
    std::lock_guard lock(m_mutex);
    m_submitted.clear();
}

bool SpeechStream::hasAudio() const
{
    std::lock_guard lock(m_mutex);
    return !m_waiting.empty() || !m_submitted.empty();
}

void SpeechStream::onPassStart(uint32, platform::audio::SourceVoice& voice)
{
    std::lock_guard lock(m_mutex);
    while (!m_waiting.empty() && m_submitted.size() < QueuedChunks)
    {
        // The chunk moves into the list before it is submitted: the buffer points at its samples,
        // and list elements keep their address while others come and go.
        m_submitted.push_back(std::move(m_waiting.front()));
        Array<int16>& chunk = m_submitted.back();
        platform::audio::AudioBuffer buffer;
        buffer.audioBytes = static_cast<uint32>(chunk.size() * sizeof(int16));
        buffer.audioData = reinterpret_cast<const std::byte*>(chunk.data());
        buffer.context = &chunk;
        if (!voice.submitBuffer(buffer))
        {
            // A refused chunk returns to the front, so the order holds and a later pass tries it
            // again.
            m_waiting.front() = std::move(chunk);
            m_submitted.pop_back();
            return;
        }
        m_waiting.pop_front();
    }
}

void SpeechStream::onBufferEnd(void* context)
{
    std::lock_guard lock(m_mutex);
    m_submitted.remove_if([context](const Array<int16>& chunk) { return &chunk == context; });
}

} // namespace sorv
