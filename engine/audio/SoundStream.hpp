#pragma once
// Feeds a sound's voice from its source in small buffers as the mixer asks
// for them: plainly or through the time stretcher, once or looped. Buffers
// point into the source's frames or into the one-second stretch ring, never
// copied; no buffer is longer than the ring.
//
// Every field below is shared with the mixer thread and kept under the
// stream mutex. The callbacks take only that mutex; the caller's side takes
// it after the component's. The voice is never destroyed while the mutex is
// held: destruction waits for a callback that may be waiting for it.

#include "engine/audio/LoopRange.hpp"
#include "engine/audio/SoundSource.hpp"
#include "engine/audio/Wave.hpp"
#include "engine/audio/WaveStretcher.hpp"
#include "platform/audio/SourceVoice.hpp"
#include "platform/audio/VoiceCallback.hpp"

#include <mutex>

namespace sorv {

// When a pass that needs nothing still tops the queue up.
enum class RefillRule
{
    // once the queue is down to half of 1/30 s
    HalfThreshold,
    // once it is down to 0.9 × 1/30 s
    NineTenthsThreshold,
};

class SoundStream final : public platform::audio::VoiceCallback
{
public:
    SoundStream(const SoundSource& source, Wave& ring, WaveStretcher stretcher, RefillRule rule);

    void onPassStart(uint32 bytesRequired) override;
    void onStreamEnd() override;

    // The voice the callbacks feed; null detaches it (before it is destroyed).
    void attach(platform::audio::SourceVoice* voice);

    std::mutex& mutex() const { return m_mutex; }

    // All of these require the stream mutex.
    void rewindLocked();
    void setLoopLocked(const StreamLoop& loop) { m_loop = loop; }
    const StreamLoop& loopLocked() const { return m_loop; }
    void seekLocked(uint64 frame);
    // Applies tempo and pitch to the stretcher; the stretched paths are
    // used only when there is a stretcher instance.
    void setStretchLocked(double tempo, double pitch);
    void clearStretchLocked();

    double tempoLocked() const { return m_tempo; }
    double pitchLocked() const { return m_pitch; }
    uint64 cursorLocked() const { return m_cursor; }
    uint64 playedLocked() const { return m_played; }
    bool playingLocked() const { return m_playing; }
    bool pausedLocked() const { return m_paused; }
    bool endedLocked() const { return m_ended; }
    void setPlayingLocked(bool playing, bool paused)
    {
        m_playing = playing;
        m_paused = paused;
        m_ended = m_ended && !playing;
    }

private:
    uint32 framesWanted(uint32 bytesRequired, uint64 queued) const;
    [[nodiscard]] bool submit(const WaveSample* frames, uint64 count, bool endOfStream);
    void plainOnce(uint64 n, uint64 queued);
    void plainLooped(uint64 n);
    void stretchedLooped(uint64 n, uint64 queued);
    void stretchedOnce(uint64 n, uint64 queued);
    // Stretched frames still owed once every source frame went in; the
    // largest count before.
    uint64 owedAfterEnd(uint64 count) const;
    // Puts that many frames of the reflected tail; returns them.
    uint64 feedReflectedTail(uint64 frames);
    void drain(uint64 ready, uint64 queued, bool last);
    // Back at the first frame with nothing submitted, not started.
    void restartLocked(bool ended);
    void endLocked();

    const SoundSource& m_source;
    Wave& m_ring;
    const RefillRule m_rule;
    const uint32 m_rate;

    mutable std::mutex m_mutex;
    platform::audio::SourceVoice* m_voice = nullptr;
    WaveStretcher m_stretcher;
    uint64 m_cursor = 0;
    uint64 m_ringPosition = 0;
    uint64 m_submitted = 0;
    uint64 m_played = 0;
    StreamLoop m_loop;
    // The once path's account: output the source frames fed are worth at
    // the tempo they were fed at, output handed out, and tail frames fed.
    double m_stretchOwed = 0.0;
    uint64 m_stretchDelivered = 0;
    uint64 m_reflected = 0;
    double m_tempo = 1.0;
    double m_pitch = 0.0;
    bool m_playing = false;
    bool m_paused = false;
    bool m_ended = false;
    bool m_stretchActive = false;
};

} // namespace sorv
