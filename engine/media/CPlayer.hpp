#pragma once
// One opened video file being played: a thread of its own decodes frames
// into a queue of four ahead of the clock, the application thread takes
// the frame that is due each frame (update), and the UI thread hears
// through posted events that the player is ready (its queue filled, or the
// whole file in it) and that the last frame was shown.
//
// The file's sound is decoded on the same thread (the session is read from
// one thread only) and plays through a voice lent by the sound component;
// the frames that voice has played are then the clock, so the picture
// follows the sound. Without sound, or without a voice, the clock is a
// pausable steady clock. No lock of the player is held while it calls the
// voice, so the mixer's callbacks may take them.

#include "engine/audio/EngineStreamVoice.hpp"
#include "engine/core/Point.hpp"
#include "engine/core/Rect.hpp"
#include "engine/image/Image.hpp"
#include "engine/media/PlaybackClock.hpp"
#include "engine/media/PlayerAudio.hpp"
#include "engine/media/PlayerEvent.hpp"
#include "engine/media/PresentedVideo.hpp"
#include "engine/media/VoiceClock.hpp"
#include "platform/media/VideoFrames.hpp"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace sorv {

enum class PlayerState : int32
{
    NoSession = 0,
    SessionCreated = 1,
    OpenPending = 2,
    Playing = 3,
    Paused = 4,
    Stopped = 5,
    ClosingSession = 6,
};

class CPlayer
{
public:
    static constexpr std::size_t QueuedFrames = 4;
    // Sound decoded ahead of what the voice has played.
    static constexpr double AudioAheadSeconds = 0.5;

    // The voice is asked of lend for a file with sound; an empty one (or
    // no lend) leaves the player on the steady clock.
    CPlayer(std::unique_ptr<platform::media::PlaybackSession> session, uint32 generation, PlayerEventPost post,
            PlaybackClock::Source clock, const StreamVoiceLender& lend = {});
    ~CPlayer();
    CPlayer(const CPlayer&) = delete;
    CPlayer& operator=(const CPlayer&) = delete;

    uint32 generation() const { return m_generation; }
    PlayerState state() const { return m_state.load(); }

    // On the UI thread.
    void handleEvent(const PlayerEvent& event);
    bool isReady() const { return m_ready.load(); }

    [[nodiscard]] bool play(const Rect& region);
    void pause();
    void stop();
    void setVolume(double volume);
    double volume() const { return m_volume.load(); }
    bool hasVideo() const { return m_ready.load() && m_info.hasVideo; }
    // Until the sound component takes its voice back.
    bool hasAudio() const { return m_ready.load() && !m_voice.isEmpty(); }
    double duration() const { return m_info.duration; }
    // On the application thread. Never past the duration reported, nor past
    // the end once it came, though the clock may run on (frames or sound
    // beyond what the header says, the voice's silence after the end).
    double position();
    Point videoSize() const;
    // The frame now shown, top-down; false without one, or when the image
    // cannot take its size.
    bool captureFrame(Image& image) const;

    // On the application thread, each frame: the latest due frame becomes
    // the one shown (waiting for the decoder when it is behind the clock);
    // the end of the file is posted once its last frame has had its time
    // and the sound has played, whatever the header said the duration was.
    void update();
    PresentedVideo videoFrame() const;
    // The frame shown is copied to the screen again as if it were new.
    void repaint();
    // Returns once the decoder rests: its frames queued and its sound
    // decoded ahead, or the file decoded to its end.
    void waitPrerolled();

private:
    bool setRegion(const Rect& region);
    // The clock as it runs, unclamped: what the frames are due by.
    double clockSeconds();
    // Once every frame is shown: when the last one's time is over (its
    // time plus the step from the one before; a lone frame lasts to the
    // duration).
    double pictureEnd() const;
    // Back to the first frame and sample, with the voice stopped.
    void rewind();
    // Under m_mutex: the queue is full or the file decoded to its end, and
    // so is the sound ahead.
    bool prerolled() const;
    bool wantsVideo() const;
    bool wantsAudio() const;
    void decodeLoop();
    // Each with m_mutex held on entry and on return, not while decoding.
    void decodeVideo(std::unique_lock<std::mutex>& lock);
    void decodeAudio(std::unique_lock<std::mutex>& lock);
    void post(PlayerEventKind kind, int32 status = 0);
    // On the mixer's thread: room for more sound.
    void onAudioPlayed();

    std::unique_ptr<platform::media::PlaybackSession> m_session;
    const platform::media::PlaybackInfo m_info;
    const uint32 m_generation;
    PlayerEventPost m_post;
    PlaybackClock m_clock;
    std::atomic<PlayerState> m_state{PlayerState::OpenPending};
    std::atomic<bool> m_ready{false};
    std::atomic<double> m_volume{1.0};

    // Shared with the decoding thread (and woken by the mixer's thread).
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    struct Decoded
    {
        Image image;
        double time = 0;
    };
    std::deque<Decoded> m_queue;
    bool m_decodedAll = false;
    bool m_audioDecodedAll = false;
    // Stereo frames of sound handed to the voice since the start.
    uint64 m_soundFrames = 0;
    bool m_rewind = false;
    bool m_quit = false;
    bool m_readyPosted = false;
    std::condition_variable m_buffered;

    // The application thread's.
    Image m_shown;
    uint64 m_serial = 0;
    Rect m_region;
    bool m_endPosted = false;
    // The times of the last two frames shown, once there are any.
    std::optional<double> m_lastShown;
    std::optional<double> m_beforeLastShown;
    // Where position stands once the end was posted.
    std::optional<double> m_endPosition;

    // Declared before the voice, which reads it until it goes.
    PlayerAudio m_audio;
    StreamVoice m_voice;
    // Set before the decoding thread starts: a voice was lent.
    bool m_voiced = false;
    uint64 m_aheadFrames = 0;
    // The voice's played frames when the clock stood at 0.
    std::atomic<uint64> m_playedAtStart{0};
    // The application thread's.
    VoiceClock m_voiceClock;

    std::thread m_decoder;
};

} // namespace sorv
