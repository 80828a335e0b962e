#pragma once
// The samples of the speaking in progress on their way to the lent voice:
// the speech worker pushes what the synthesiser makes, the mixer's
// callbacks submit it a few chunks ahead and hand each back when it has
// played. The worker pushes faster than the voice plays, so everything
// waits here rather than in the voice's queue.

#include "engine/audio/StreamVoice.hpp"
#include "engine/core/Array.hpp"

#include <deque>
#include <list>
#include <mutex>
#include <span>

namespace sorv {

class SpeechStream final : public StreamVoiceSource
{
public:
    // Chunks kept in the voice's queue (the synthesiser makes 60 ms each).
    static constexpr std::size_t QueuedChunks = 4;

    // Behind what waits already.
    void push(std::span<const int16> samples);
    // Drops what waits; what the voice holds stays until it is flushed,
    // after which dropSubmitted forgets it.
    void clearWaiting();
    void dropSubmitted();
    // Samples wait here or in the voice.
    bool hasAudio() const;

    void onPassStart(uint32 bytesRequired, platform::audio::SourceVoice& voice) override;
    void onBufferEnd(void* context) override;

private:
    mutable std::mutex m_mutex;
    std::deque<Array<int16>> m_waiting;
    // The voice reads these in place until they end.
    std::list<Array<int16>> m_submitted;
};

} // namespace sorv
