#pragma once
// A voice the sound component lends to a component that makes its own
// samples (speech, media): the lender's mixer plays what the source submits
// from its callbacks. The holder starts, stops, flushes and asks it while
// the sound component lives; once that is gone the handle does nothing and
// answers as an empty one. The voice goes with the last copy of its handle.

#include "engine/core/Types.hpp"
#include "platform/audio/SourceVoice.hpp"
#include "platform/audio/VoiceCallback.hpp"

#include <memory>
#include <mutex>

namespace sorv {

// What feeds a lent voice, called on the mixer thread. It may call any
// operation of the voice it is given, but must not take a lock under which
// its holder calls the handle.
class StreamVoiceSource
{
public:
    virtual ~StreamVoiceSource() = default;
    // Before each pass: bytesRequired is what the voice lacks to fill it.
    virtual void onPassStart(uint32 bytesRequired, platform::audio::SourceVoice& voice) = 0;
    // A submitted buffer has played to its end; context is its own.
    virtual void onBufferEnd(void* context) = 0;
};

class StreamVoice
{
public:
    // The component's side of a lent voice.
    class Lent;

    // Empty: no voice.
    StreamVoice() = default;
    explicit StreamVoice(std::shared_ptr<Lent> lent) : m_lent(std::move(lent)) {}

    bool isEmpty() const;
    bool start();
    void stop();
    // Drops what is queued; no buffer of it reports its end.
    void flush();
    uint32 queuedBuffers() const;
    // Frames the voice has played since it was lent; 0 once it is gone.
    uint64 playedFrames() const;
    void setVolume(float volume);

private:
    std::shared_ptr<Lent> m_lent;
};

class StreamVoice::Lent final : public platform::audio::VoiceCallback
{
public:
    explicit Lent(StreamVoiceSource& source) : m_source(source) {}
    ~Lent() override { release(); }

    // Before the voice starts.
    void attach(std::unique_ptr<platform::audio::SourceVoice> voice);
    // The voice goes at once; every later call does nothing.
    void release();
    // The operation on the voice under the lock; false when it is gone.
    template <class Op> bool with(Op op) const
    {
        std::lock_guard lock(m_mutex);
        if (!m_voice)
        {
            return false;
        }
        op(*m_voice);
        return true;
    }

    void onPassStart(uint32 bytesRequired) override;
    void onBufferEnd(void* context) override;

private:
    StreamVoiceSource& m_source;
    mutable std::mutex m_mutex;
    std::unique_ptr<platform::audio::SourceVoice> m_voice;
    // The callbacks' view of the voice: set before it starts, and they stop
    // before it is destroyed.
    platform::audio::SourceVoice* m_playing = nullptr;
};

} // namespace sorv
