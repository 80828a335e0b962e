/*
 * Passes each handle operation to the lent voice through Lent::with, which runs it under the lock
 * while the voice exists. The mixer's callbacks go the other way, to the source, and skip that
 * lock by using m_playing instead. That is why attach has to come before the voice starts.
 */
#include "engine/audio/StreamVoice.hpp"

namespace sorv {

namespace pa = platform::audio;

bool StreamVoice::isEmpty() const
{
    return !m_lent || !m_lent->with([](pa::SourceVoice&) {});
}

bool StreamVoice::start()
{
    bool started = false;
    // Success needs both parts: with() tells only that a voice was there to run the operation, and
    // started holds what the voice itself answered.
    return m_lent && m_lent->with([&](pa::SourceVoice& v) { started = v.start(); }) && started;
}

void StreamVoice::stop()
{
    if (m_lent)
    {
        m_lent->with([](pa::SourceVoice& v) { v.stop(); });
    }
}

void StreamVoice::flush()
{
    if (m_lent)
    {
        m_lent->with([](pa::SourceVoice& v) { v.flushBuffers(); });
    }
}

uint32 StreamVoice::queuedBuffers() const
{
    uint32 queued = 0;
    if (m_lent)
    {
        m_lent->with([&](pa::SourceVoice& v) { queued = v.state().buffersQueued; });
    }
    return queued;
}

uint64 StreamVoice::playedFrames() const
{
    uint64 played = 0;
    if (m_lent)
    {
        m_lent->with([&](pa::SourceVoice& v) { played = v.state().samplesPlayed; });
    }
    return played;
}

void StreamVoice::setVolume(float volume)
{
    if (m_lent)
    {
        m_lent->with([volume](pa::SourceVoice& v) { v.setVolume(volume); });
    }
}

void StreamVoice::Lent::attach(std::unique_ptr<pa::SourceVoice> voice)
{
    std::lock_guard lock(m_mutex);
    m_playing = voice.get();
    m_voice = std::move(voice);
}

void StreamVoice::Lent::release()
{
    // Destroying the voice waits for a callback in progress, which takes no
    // lock of ours.
    std::lock_guard lock(m_mutex);
    // The voice goes before the pointer is cleared, because a callback still running during the
    // destruction may dereference m_playing.
    m_voice.reset();
    m_playing = nullptr;
}

void StreamVoice::Lent::onPassStart(uint32 bytesRequired)
{
    m_source.onPassStart(bytesRequired, *m_playing);
}

void StreamVoice::Lent::onBufferEnd(void* context)
{
    m_source.onBufferEnd(context);
}

} // namespace sorv
