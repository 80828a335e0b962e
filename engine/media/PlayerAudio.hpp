#pragma once
// The sound of a playing video on its way to the lent voice: the player's
// decoding thread pushes s16 stereo chunks, the mixer's callbacks submit
// them a few ahead and hand each back when it has played. Once the file's
// sound is all pushed the voice is fed silence on demand, so its played
// frames, the player's clock, run on to the end of the picture.

#include "engine/audio/StreamVoice.hpp"

#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <vector>

namespace sorv {

class PlayerAudio final : public StreamVoiceSource
{
public:
    // Chunks kept in the voice's queue (a decoded chunk is some 20 ms).
    static constexpr std::size_t QueuedChunks = 8;
    // Frames of silence submitted at most in one pass.
    static constexpr std::size_t SilenceFrames = 2048;

    // consumed: called on the mixer thread, with no lock of this object
    // held, when a chunk of the file has played.
    explicit PlayerAudio(std::function<void()> consumed) : m_consumed(std::move(consumed)) {}

    // Interleaved stereo, behind what waits already.
    void push(std::vector<int16> samples);
    // Everything of the file's sound has been pushed.
    void finish();
    // Forgets every chunk and the end; only while the voice is stopped and
    // flushed, so no pass reads what goes.
    void restart();
    // Frames of the file pushed and not yet played to the end of a chunk.
    uint64 unplayedFrames() const;
    // The file's sound is all pushed and played.
    bool isFinished() const;

    void onPassStart(uint32 bytesRequired, platform::audio::SourceVoice& voice) override;
    void onBufferEnd(void* context) override;

private:
    // Under m_mutex: the silence to append to this pass, if any is due.
    void submitSilence(uint32 bytesRequired, platform::audio::SourceVoice& voice);

    std::function<void()> m_consumed;
    mutable std::mutex m_mutex;
    std::deque<std::vector<int16>> m_waiting;
    // The voice reads these in place until they end.
    std::list<std::vector<int16>> m_submitted;
    uint64 m_unplayedFrames = 0;
    std::size_t m_silenceSubmitted = 0;
    bool m_finished = false;
};

} // namespace sorv
