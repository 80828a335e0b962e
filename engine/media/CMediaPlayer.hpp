#pragma once
// The media player on the media layer (FFmpeg in libsorv_media.so, opened
// by the first file played): CPlayer decodes on a thread of its own, its
// events reach the UI thread through the window, and the engine draws the
// frame that is due into the player's region of the back buffer. Starting
// it opens nothing; init, update and isPlaying stay cheap without a file.
//
// A file's sound plays through a voice of the sound component (see
// CPlayer); without one the video plays on alone.
//
// The engine draws the video: the one GL context is the application
// thread's, so CSystem hands videoFrame to the graphics component after
// the frame's flush, and presents.

#include "engine/media/ISorvantMediaPlayer.hpp"
#include "platform/media/MediaService.hpp"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace sorv {

class CMediaPlayer : public ISorvantMediaPlayer
{
public:
    // Waits until ready() holds or the time has passed; the engine's waits
    // while the UI thread pumps, a test's may pump a window itself.
    using ReadyWait = std::function<void(const std::function<bool()>& ready, double seconds)>;

    // Events go nowhere, the media component's service is used: a player
    // that can open files but never hears that one is ready.
    CMediaPlayer();
    CMediaPlayer(PlayerEventPost post, ReadyWait wait = {}, PlaybackClock::Source clock = PlaybackClock::SteadySeconds,
                 const platform::media::MediaService* service = nullptr,
                 StreamVoiceLender lendVoice = LendEngineStreamVoice);
    ~CMediaPlayer() override;

    [[nodiscard]] bool init() override;
    [[nodiscard]] bool open(const FilePath& path) override;
    [[nodiscard]] bool play(const Rect& region) override;
    [[nodiscard]] bool play() override;
    void pause() override;
    void stop() override;
    void setVolume(double volume) override;
    double getVolume() override;
    bool hasVideo() override;
    bool hasAudio() override;
    double duration() override;
    double position() override;
    Point videoSize() override;
    bool getFrame(Image& image) override;
    bool update() override;
    void repaint() override;
    void onPlayerEvent(const PlayerEvent& event) override;
    bool isPlaying() override;
    PresentedVideo videoFrame() override;

    // Returns once the decoder of the open file rests (see
    // CPlayer::waitPrerolled), for a caller that steps the mixer itself and
    // wants every pass to find the sound there.
    void waitUntilDecodedAhead();

    static constexpr double ReadyWaitSeconds = 2.5;

private:
    const platform::media::MediaService* service() const;
    void replacePlayer(std::unique_ptr<CPlayer> player);

    PlayerEventPost m_post;
    ReadyWait m_wait;
    PlaybackClock::Source m_clock;
    const platform::media::MediaService* m_service;
    StreamVoiceLender m_lendVoice;
    uint32 m_generation = 0;
    // The application thread replaces it; the UI thread hands it events
    // under the lock.
    std::mutex m_playerMutex;
    std::condition_variable m_readyChanged;
    std::unique_ptr<CPlayer> m_player;
    // What the input the session reads lives as long as it.
    struct Source;
    std::unique_ptr<Source> m_source;
    // The last open got past the extension filter and then failed.
    bool m_openFailed = false;
};

} // namespace sorv
