/*
 * Keeps one open video file and passes the engine's calls on to its CPlayer, answering with plain
 * defaults when there is none. open closes the old player, opens a session on the new file, makes
 * a CPlayer with a new generation number and waits for its ready event. That event comes back
 * through onPlayerEvent on another thread, which is why the player is swapped under m_playerMutex.
 * The session reads from m_source, so a player must be gone before its source is.
 */
#include "engine/media/CMediaPlayer.hpp"

#include "engine/audio/ISorvantMF.hpp"
#include "engine/core/BinaryReader.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/media/MediaByteStreams.hpp"

namespace sorv {

// Holds the open file together with the input the session reads it through. The input is built on
// the reader, so the reader is declared first and destroyed last.
struct CMediaPlayer::Source
{
    explicit Source(const FilePath& path) : reader(path), input(reader) {}
    BinaryReader reader;
    ReaderInput input;
};

namespace {

bool PlayableExtension(const FilePath& path)
{
    const String extension = FileSystem::Extension(path);
    return extension == u"avi" || extension == u"mp4" || extension == u"wmv" || extension == u"mov";
}

} // namespace

CMediaPlayer::CMediaPlayer() : CMediaPlayer(PlayerEventPost{})
{
}

CMediaPlayer::CMediaPlayer(PlayerEventPost post, ReadyWait wait, PlaybackClock::Source clock,
                           const platform::media::MediaService* service, StreamVoiceLender lendVoice)
    : m_post(std::move(post)), m_wait(std::move(wait)), m_clock(std::move(clock)), m_service(service),
      m_lendVoice(std::move(lendVoice))
{
}

CMediaPlayer::~CMediaPlayer()
{
    // Needed although m_player would be destroyed anyway: m_source is declared after it and would
    // go first, while the decoding thread may still be reading from it.
    replacePlayer(nullptr);
}

bool CMediaPlayer::init()
{
    return true;
}

// A service given to the constructor wins; otherwise the engine's media component is asked. The
// answer is not stored, so each open asks again, and it is null when there is no engine or no
// component.
const platform::media::MediaService* CMediaPlayer::service() const
{
    if (m_service)
    {
        return m_service;
    }
    MFFunctions functions;
    ISorvantMF* mf = SorvantEngine::Instance() ? SorvantEngine::GetMF() : nullptr;
    return mf && mf->functions(&functions) ? functions.service : nullptr;
}

// Once the pointers are swapped, events for the old player no longer match and are dropped.
// Destroying it joins its decoding thread, which would deadlock under the lock if that thread were
// waiting on an event's handler.
void CMediaPlayer::replacePlayer(std::unique_ptr<CPlayer> player)
{
    std::unique_ptr<CPlayer> old;
    {
        std::lock_guard lock(m_playerMutex);
        old = std::move(m_player);
        m_player = std::move(player);
    }
    // Its thread is joined outside the lock the UI thread's events take.
    old.reset();
}

bool CMediaPlayer::open(const FilePath& path)
{
    // The player goes before the source its session reads from. Whatever happens next, the file
    // that was open before is closed.
    replacePlayer(nullptr);
    m_source.reset();
    m_openFailed = false;
    if (!PlayableExtension(path))
    {
        Logger::Write(LogLevel::Fail, u"failed: CMediaPlayer::open() 対応していない拡張子のファイルです。");
        return false;
    }
    const platform::media::MediaService* media = service();
    auto source = std::make_unique<Source>(path);
    std::unique_ptr<platform::media::PlaybackSession> session =
        media && source->reader.isOpened() ? media->openPlayback(source->input) : nullptr;
    if (!session)
    {
        // Makes the same tests in the same order as above, so the reason names the first thing
        // that went wrong.
        const char16_t* reason = !media                       ? u"メディアライブラリがありません"
                                 : !source->reader.isOpened() ? u"ファイルを開けません"
                                                              : u"対応していない形式か、壊れたファイルです";
        Logger::Write(LogLevel::Fail, u"failed: CMediaPlayer::open() " + path + u" (" + reason + u")");
        m_openFailed = true;
        return false;
    }
    // Moving the pointer leaves the Source at its address, so the input the session was opened on
    // stays valid.
    m_source = std::move(source);
    // The first file opened gets 1 and the next 2, so a late event marked 1 is told apart from the
    // new player's own. A failed open uses up no number.
    const uint32 generation = ++m_generation;
    {
        // Made under the lock the events take: its decoder may post the
        // ready event at once, and the event must find it in place.
        std::lock_guard lock(m_playerMutex);
        m_player = std::make_unique<CPlayer>(std::move(session), generation, m_post, m_clock, m_lendVoice);
    }
    // Takes the lock itself, so m_wait must be called without it.
    const auto ready = [this]
    {
        std::lock_guard lock(m_playerMutex);
        return m_player && m_player->isReady();
    };
    if (m_wait)
    {
        m_wait(ready, ReadyWaitSeconds);
    }
    else
    {
        // The wait gives up the mutex while it sleeps, which lets onPlayerEvent in. That event has
        // to come from another thread, because this one is blocked.
        std::unique_lock lock(m_playerMutex);
        m_readyChanged.wait_for(lock, std::chrono::duration<double>(ReadyWaitSeconds),
                                [this] { return m_player && m_player->isReady(); });
    }
    // True even when the wait ran out after 2.5 seconds: the file is open, and its ready event may
    // still arrive.
    return true;
}

void CMediaPlayer::onPlayerEvent(const PlayerEvent& event)
{
    {
        std::lock_guard lock(m_playerMutex);
        // An event of a player that was replaced meanwhile is its own no more.
        if (!m_player || m_player->generation() != event.generation)
        {
            return;
        }
        m_player->handleEvent(event);
    }
    // Woken after the lock is released, so open can take it at once and test isReady again.
    m_readyChanged.notify_all();
}

bool CMediaPlayer::play(const Rect& region)
{
    if (!m_player && m_openFailed)
    {
        // What a player left without a session answers.
        Logger::Write(LogLevel::Fail,
                      u"CPlayer::play(): _state != OpenPending && m_state != Paused && m_state != Stopped");
    }
    // Here and in the calls below m_player is read without the lock, because the application
    // thread that makes them is the one that replaces it. A file without video is refused by
    // CPlayer::play.
    return m_player && m_player->play(region);
}

bool CMediaPlayer::play()
{
    // Plays at the video's own size from the top left corner: 640 by 360 gives Rect(0, 0, 640,
    // 360).
    const Point size = videoSize();
    return play(Rect(0, 0, size.x, size.y));
}

void CMediaPlayer::pause()
{
    if (m_player)
    {
        m_player->pause();
    }
}

void CMediaPlayer::stop()
{
    if (m_player)
    {
        m_player->stop();
    }
}

void CMediaPlayer::setVolume(double volume)
{
    // Without a player the volume is dropped, not remembered for the next file.
    if (m_player)
    {
        m_player->setVolume(volume);
    }
}

double CMediaPlayer::getVolume()
{
    return m_player ? m_player->volume() : 1.0;
}

bool CMediaPlayer::hasVideo()
{
    return m_player && m_player->hasVideo();
}

bool CMediaPlayer::hasAudio()
{
    return m_player && m_player->hasAudio();
}

double CMediaPlayer::duration()
{
    return m_player ? m_player->duration() : 0.0;
}

double CMediaPlayer::position()
{
    return m_player ? m_player->position() : 0.0;
}

Point CMediaPlayer::videoSize()
{
    return m_player ? m_player->videoSize() : Point{0, 0};
}

bool CMediaPlayer::getFrame(Image& image)
{
    return m_player && m_player->captureFrame(image);
}

void CMediaPlayer::waitUntilDecodedAhead()
{
    if (m_player)
    {
        m_player->waitPrerolled();
    }
}

bool CMediaPlayer::update()
{
    if (m_player)
    {
        // May block for a while: when the decoder is behind the clock, CPlayer::update waits for
        // its next frame.
        m_player->update();
    }
    return true;
}

void CMediaPlayer::repaint()
{
    // hasVideo is false without a player, so this also guards the pointer.
    if (hasVideo())
    {
        m_player->repaint();
    }
}

bool CMediaPlayer::isPlaying()
{
    if (!m_player)
    {
        return false;
    }
    const PlayerState state = m_player->state();
    // Paused counts as playing. A file that has played out still counts until its ended event is
    // handled and the state becomes Stopped.
    return state == PlayerState::Playing || state == PlayerState::Paused || state == PlayerState::ClosingSession;
}

PresentedVideo CMediaPlayer::videoFrame()
{
    // The result points at the player's own image, so it must be used before the next update or
    // open.
    return m_player ? m_player->videoFrame() : PresentedVideo{};
}

} // namespace sorv
