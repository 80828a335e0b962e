/*
 * Passes decoded chunks through two lists, waiting and submitted, to a voice that reads them in
 * place. push fills the first, onPassStart moves chunks to the second while submitting them, and
 * onBufferEnd frees each one and tells the decoding side. Once finish has been called and nothing
 * waits, silence fills what a pass still lacks. One mutex guards the lists and counters.
 */
#include "engine/media/PlayerAudio.hpp"

#include <algorithm>
#include <array>

namespace sorv {

namespace pa = platform::audio;

namespace {

constexpr uint32 FrameBytes = 2 * sizeof(int16);

// Read in place by every voice that plays silence; never written.
const std::array<int16, 2 * PlayerAudio::SilenceFrames> Silence{};

void* SilenceContext()
{
    return const_cast<int16*>(Silence.data());
}

} // namespace

void PlayerAudio::push(std::vector<int16> samples)
{
    // A trailing half frame cannot be queued; it is one sample of sound.
    samples.resize(samples.size() - samples.size() % 2);
    if (samples.empty())
    {
        return;
    }
    std::lock_guard lock(m_mutex);
    // Counted here rather than at submission, so isFinished stays false while a chunk still waits.
    m_unplayedFrames += samples.size() / 2;
    m_waiting.push_back(std::move(samples));
}

void PlayerAudio::finish()
{
    std::lock_guard lock(m_mutex);
    m_finished = true;
}

void PlayerAudio::restart()
{
    std::lock_guard lock(m_mutex);
    m_waiting.clear();
    m_submitted.clear();
    m_unplayedFrames = 0;
    m_silenceSubmitted = 0;
    m_finished = false;
}

uint64 PlayerAudio::unplayedFrames() const
{
    std::lock_guard lock(m_mutex);
    return m_unplayedFrames;
}

bool PlayerAudio::isFinished() const
{
    std::lock_guard lock(m_mutex);
    return m_finished && m_unplayedFrames == 0;
}

void PlayerAudio::onPassStart(uint32 bytesRequired, pa::SourceVoice& voice)
{
    std::lock_guard lock(m_mutex);
    while (!m_waiting.empty() && m_submitted.size() < QueuedChunks)
    {
        // The chunk moves into the list before submission because the voice keeps its address;
        // list nodes stay put when others are added or erased.
        std::vector<int16>& chunk = m_submitted.emplace_back(std::move(m_waiting.front()));
        m_waiting.pop_front();
        pa::AudioBuffer buffer;
        buffer.audioBytes = static_cast<uint32>(chunk.size() * sizeof(int16));
        buffer.audioData = reinterpret_cast<const std::byte*>(chunk.data());
        // onBufferEnd gets this address back and finds the chunk by it.
        buffer.context = &chunk;
        if (!voice.submitBuffer(buffer))
        {
            // A refused chunk returns to the front, so the order of the sound holds and a later
            // pass tries it again.
            m_waiting.push_front(std::move(chunk));
            m_submitted.pop_back();
            return;
        }
        // What was submitted covers the pass first.
        const uint32 bytes = buffer.audioBytes;
        // With 4096 bytes required, a chunk of 3840 leaves 256 for the next chunk or for silence;
        // the test keeps the unsigned value from wrapping.
        bytesRequired = bytesRequired > bytes ? bytesRequired - bytes : 0;
    }
    submitSilence(bytesRequired, voice);
}

void PlayerAudio::submitSilence(uint32 bytesRequired, pa::SourceVoice& voice)
{
    if (!m_finished || !m_waiting.empty() || bytesRequired == 0 || m_silenceSubmitted >= QueuedChunks)
    {
        return;
    }
    pa::AudioBuffer buffer;
    buffer.audioBytes = std::min<uint32>(bytesRequired, SilenceFrames * FrameBytes);
    buffer.audioData = reinterpret_cast<const std::byte*>(Silence.data());
    buffer.context = SilenceContext();
    if (voice.submitBuffer(buffer))
    {
        ++m_silenceSubmitted;
    }
}

void PlayerAudio::onBufferEnd(void* context)
{
    {
        std::lock_guard lock(m_mutex);
        if (context == SilenceContext())
        {
            // The count is unsigned, so an end that arrives after restart has zeroed it must not
            // take it below 0.
            m_silenceSubmitted -= m_silenceSubmitted > 0 ? 1 : 0;
            return;
        }
        const auto played = std::find_if(m_submitted.begin(), m_submitted.end(),
                                         [context](const std::vector<int16>& chunk) { return &chunk == context; });
        if (played == m_submitted.end())
        {
            return;
        }
        m_unplayedFrames -= played->size() / 2;
        m_submitted.erase(played);
    }
    // Called after the lock is released, since the callback may call push or unplayedFrames, which
    // take the same non-recursive mutex.
    if (m_consumed)
    {
        m_consumed();
    }
}

} // namespace sorv
