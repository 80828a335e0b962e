#pragma once
// One opened video file being played: a thread of its own decodes frames
// into a queue of four ahead of the clock, the application thread takes
// the frame that is due each frame (update), and the UI thread hears
// through posted events that the player is ready (its queue filled, or the
// whole file in it) and that the last frame was shown.
//
// Not built yet: the file's sound. The clock is a pausable steady clock;
// hasAudio answers false and the volume is kept but drives nothing.

#include "engine/audio/PlaybackClock.hpp"
#include "engine/audio/PlayerEvent.hpp"
#include "engine/audio/PresentedVideo.hpp"
#include "engine/core/Point.hpp"
#include "engine/core/Rect.hpp"
#include "engine/image/Image.hpp"
#include "platform/media/VideoFrames.hpp"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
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

    CPlayer(std::unique_ptr<platform::media::PlaybackSession> session, uint32 generation, PlayerEventPost post,
            PlaybackClock::Source clock);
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
    bool hasAudio() const { return false; }
    double duration() const { return m_info.duration; }
    double position() const { return m_clock.seconds(); }
    Point videoSize() const;
    // The frame now shown, top-down; false without one, or when the image
    // cannot take its size.
    bool captureFrame(Image& image) const;

    // On the application thread, each frame: the latest due frame becomes
    // the one shown; the end of the file is posted once it has been shown.
    void update();
    PresentedVideo videoFrame() const;

private:
    bool setRegion(const Rect& region);
    // Until the queue is full or the file decoded to its end.
    void waitPrerolled();
    void decodeLoop();
    void post(PlayerEventKind kind, int32 status = 0);

    std::unique_ptr<platform::media::PlaybackSession> m_session;
    const platform::media::PlaybackInfo m_info;
    const uint32 m_generation;
    PlayerEventPost m_post;
    PlaybackClock m_clock;
    std::atomic<PlayerState> m_state{PlayerState::OpenPending};
    std::atomic<bool> m_ready{false};
    std::atomic<double> m_volume{1.0};

    // Shared with the decoding thread.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    struct Decoded
    {
        Image image;
        double time = 0;
    };
    std::deque<Decoded> m_queue;
    bool m_decodedAll = false;
    bool m_rewind = false;
    bool m_quit = false;
    bool m_readyPosted = false;
    std::condition_variable m_buffered;

    // The application thread's.
    Image m_shown;
    uint64 m_serial = 0;
    Rect m_region;
    bool m_endPosted = false;

    std::thread m_decoder;
};

} // namespace sorv
