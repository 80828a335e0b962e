#include "engine/media/CPlayer.hpp"

#include "engine/core/Logger.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sorv {

namespace {

// The picture's end is reckoned from the frames' times, which come as
// fractions of a second: a microsecond apart they are one time.
constexpr double TimeSlack = 1e-6;

} // namespace

CPlayer::CPlayer(std::unique_ptr<platform::media::PlaybackSession> session, uint32 generation, PlayerEventPost post,
                 PlaybackClock::Source clock, const StreamVoiceLender& lend)
    : m_session(std::move(session)), m_info(m_session->info()), m_generation(generation), m_post(std::move(post)),
      m_clock(clock), m_audio([this] { onAudioPlayed(); }),
      m_voiceClock(std::move(clock), static_cast<uint32>(std::max(m_info.audioRate, 1)))
{
    if (m_info.hasAudio && m_info.audioRate > 0 && lend)
    {
        const auto rate = static_cast<uint32>(m_info.audioRate);
        m_voice = lend({platform::audio::SampleType::Pcm16, 2, rate}, m_audio);
        m_voiced = !m_voice.isEmpty();
        m_aheadFrames = static_cast<uint64>(AudioAheadSeconds * rate);
    }
    m_decoder = std::thread([this] { decodeLoop(); });
}

CPlayer::~CPlayer()
{
    m_state = PlayerState::ClosingSession;
    // The voice goes first: once it has, no callback of the mixer runs.
    m_voice.stop();
    m_voice = StreamVoice();
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_decoder.join();
}

void CPlayer::onAudioPlayed()
{
    // Under the lock, so the decoding thread cannot miss it between its
    // test and its wait.
    {
        std::lock_guard lock(m_mutex);
    }
    m_wake.notify_all();
}

void CPlayer::post(PlayerEventKind kind, int32 status)
{
    if (m_post && m_state.load() != PlayerState::ClosingSession)
    {
        m_post({m_generation, kind, status});
    }
}

bool CPlayer::wantsVideo() const
{
    return !m_decodedAll && m_queue.size() < QueuedFrames;
}

bool CPlayer::wantsAudio() const
{
    return m_voiced && !m_audioDecodedAll && m_audio.unplayedFrames() < m_aheadFrames;
}

bool CPlayer::prerolled() const
{
    return !m_rewind && !wantsVideo() && !wantsAudio();
}

void CPlayer::decodeLoop()
{
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        if (prerolled())
        {
            m_buffered.notify_all();
            if (!m_readyPosted)
            {
                m_readyPosted = true;
                lock.unlock();
                post(PlayerEventKind::Ready);
                lock.lock();
                continue;
            }
        }
        m_wake.wait(lock, [this] { return m_quit || m_rewind || wantsVideo() || wantsAudio(); });
        if (m_quit)
        {
            return;
        }
        if (m_rewind)
        {
            m_rewind = false;
            m_queue.clear();
            lock.unlock();
            const bool rewound = m_session->rewind();
            lock.lock();
            m_decodedAll = !rewound;
            m_audioDecodedAll = !rewound;
            if (!rewound)
            {
                m_audio.finish();
            }
            continue;
        }
        // The picture first: the sound is decoded well ahead of its clock.
        if (wantsVideo())
        {
            decodeVideo(lock);
        }
        else
        {
            decodeAudio(lock);
        }
    }
}

void CPlayer::decodeVideo(std::unique_lock<std::mutex>& lock)
{
    lock.unlock();
    platform::media::VideoFrame frame;
    const bool decoded = m_info.hasVideo && m_session->nextVideoFrame(frame);
    Decoded entry;
    if (decoded)
    {
        entry.time = frame.time;
        entry.image = Image::ForOverwrite(static_cast<uint32>(frame.width), static_cast<uint32>(frame.height));
        if (entry.image.pixelCount() * 4 == frame.rgba.size())
        {
            std::memcpy(entry.image.data(), frame.rgba.data(), frame.rgba.size());
        }
    }
    lock.lock();
    // A rewind asked meanwhile makes this frame one of the old run.
    if (m_rewind)
    {
        return;
    }
    if (!decoded)
    {
        m_decodedAll = true;
    }
    else
    {
        m_queue.push_back(std::move(entry));
    }
    // A frame step may wait for it.
    m_buffered.notify_all();
}

void CPlayer::decodeAudio(std::unique_lock<std::mutex>& lock)
{
    lock.unlock();
    std::vector<int16> samples;
    const bool decoded = m_session->nextAudio(samples);
    lock.lock();
    if (m_rewind)
    {
        return;
    }
    if (!decoded)
    {
        m_audioDecodedAll = true;
        m_audio.finish();
        return;
    }
    m_soundFrames += samples.size() / 2;
    m_audio.push(std::move(samples));
}

void CPlayer::waitPrerolled()
{
    std::unique_lock lock(m_mutex);
    m_buffered.wait(lock, [this] { return prerolled(); });
}

void CPlayer::handleEvent(const PlayerEvent& event)
{
    if (event.status < 0)
    {
        return;
    }
    switch (event.kind)
    {
    case PlayerEventKind::Ready:
        m_ready = true;
        break;
    case PlayerEventKind::Ended:
    {
        PlayerState playing = PlayerState::Playing;
        PlayerState paused = PlayerState::Paused;
        if (m_state.compare_exchange_strong(playing, PlayerState::Stopped) ||
            m_state.compare_exchange_strong(paused, PlayerState::Stopped))
        {
            // It has played out to the silence after the sound.
            m_voice.stop();
        }
    }
    break;
    }
}

Point CPlayer::videoSize() const
{
    return hasVideo() ? Point{m_info.width, m_info.height} : Point{0, 0};
}

bool CPlayer::setRegion(const Rect& region)
{
    if (!hasVideo())
    {
        Logger::Write(LogLevel::Fail, u"CPlayer::setRegion() : !m_pVideoDisplay");
        return false;
    }
    m_region = region;
    return true;
}

bool CPlayer::play(const Rect& region)
{
    const PlayerState state = m_state.load();
    if (state == PlayerState::Playing)
    {
        return true;
    }
    if (state != PlayerState::OpenPending && state != PlayerState::Paused && state != PlayerState::Stopped)
    {
        Logger::Write(LogLevel::Fail,
                      u"CPlayer::play(): _state != OpenPending && m_state != Paused && m_state != Stopped");
        return false;
    }
    if (!setRegion(region))
    {
        Logger::Write(LogLevel::Fail, u"CPlayer::play(): failed: setRegion()");
        return false;
    }
    if (state == PlayerState::Stopped)
    {
        // From the beginning after a stop or the end.
        rewind();
    }
    m_clock.start();
    m_voice.start();
    m_state = PlayerState::Playing;
    return true;
}

void CPlayer::rewind()
{
    m_clock.reset();
    m_voiceClock.reset();
    m_endPosted = false;
    m_endPosition.reset();
    m_lastShown.reset();
    m_beforeLastShown.reset();
    // Stopped, so no pass reads what the flush drops.
    m_voice.stop();
    m_voice.flush();
    m_playedAtStart = m_voice.playedFrames();
    {
        std::lock_guard lock(m_mutex);
        m_rewind = true;
        m_decodedAll = false;
        m_audioDecodedAll = !m_voiced;
        m_soundFrames = 0;
        m_audio.restart();
    }
    m_wake.notify_all();
    // The first frame and sound are there when the clock starts.
    waitPrerolled();
}

void CPlayer::pause()
{
    PlayerState playing = PlayerState::Playing;
    if (m_state.compare_exchange_strong(playing, PlayerState::Paused))
    {
        m_clock.pause();
        m_voice.stop();
    }
}

void CPlayer::stop()
{
    const PlayerState state = m_state.load();
    if (state == PlayerState::Playing || state == PlayerState::Paused)
    {
        m_clock.pause();
        m_voice.stop();
        m_state = PlayerState::Stopped;
    }
}

void CPlayer::setVolume(double volume)
{
    if (!hasAudio() || std::isnan(volume))
    {
        return;
    }
    m_volume = std::clamp(volume, 0.0, 1.0);
    // At 0 the voice adds nothing: muted.
    m_voice.setVolume(static_cast<float>(m_volume.load()));
}

double CPlayer::clockSeconds()
{
    if (!m_voiced)
    {
        return m_clock.seconds();
    }
    // A voice taken back by the sound component answers 0.
    const uint64 played = m_voice.playedFrames();
    const uint64 atStart = m_playedAtStart.load();
    return m_voiceClock.seconds(played > atStart ? played - atStart : 0, m_state.load() == PlayerState::Playing);
}

double CPlayer::position()
{
    double seconds = clockSeconds();
    if (m_endPosition)
    {
        seconds = std::min(seconds, *m_endPosition);
    }
    return m_info.duration > 0 ? std::min(seconds, m_info.duration) : seconds;
}

double CPlayer::pictureEnd() const
{
    if (!m_lastShown)
    {
        return m_info.duration;
    }
    if (!m_beforeLastShown)
    {
        return std::max(*m_lastShown, m_info.duration);
    }
    return *m_lastShown + (*m_lastShown - *m_beforeLastShown);
}

void CPlayer::update()
{
    if (m_state.load() != PlayerState::Playing)
    {
        return;
    }
    // Frames past the duration the header gave are due by the clock, not
    // by the position, which stands at that duration.
    const double now = clockSeconds();
    bool taken = false;
    bool ended = false;
    double soundEnd = 0;
    {
        std::unique_lock lock(m_mutex);
        for (;;)
        {
            // A rewind not yet served would show a frame of the old run.
            while (!m_rewind && !m_queue.empty() && m_queue.front().time <= now)
            {
                m_shown = std::move(m_queue.front().image);
                m_beforeLastShown = m_lastShown;
                m_lastShown = m_queue.front().time;
                m_queue.pop_front();
                taken = true;
            }
            // Every frame decoded was due: the decoder is behind the clock
            // (a late frame of ours, or a slow file), and the next frame may
            // be due too. It is waited for, so the frame shown is always
            // the one of the clock's time.
            if (m_rewind || !m_queue.empty() || m_decodedAll)
            {
                break;
            }
            m_wake.notify_all();
            m_buffered.wait(lock, [this] { return m_rewind || !m_queue.empty() || m_decodedAll; });
        }
        // The last frame stays up for its own time, and until the sound has
        // played: the end is what the file holds, which a cut file's header
        // may put earlier or later.
        ended = !m_rewind && m_decodedAll && m_queue.empty() && now + TimeSlack >= pictureEnd() &&
                (!m_voiced || m_audio.isFinished());
        soundEnd = static_cast<double>(m_soundFrames) / std::max(m_info.audioRate, 1);
    }
    if (taken)
    {
        ++m_serial;
        m_wake.notify_all();
    }
    if (ended && !m_endPosted)
    {
        m_endPosted = true;
        // The silent clock would run on past the end, and the voice plays
        // silence until the end is handled: the position stands where the
        // picture or the sound ended, whichever was later.
        m_clock.pause();
        m_endPosition = std::min(now, std::max(pictureEnd(), m_voiced ? soundEnd : 0.0));
        post(PlayerEventKind::Ended);
    }
}

PresentedVideo CPlayer::videoFrame() const
{
    if (m_shown.isEmpty())
    {
        return {};
    }
    return {&m_shown, m_region, m_serial};
}

void CPlayer::repaint()
{
    if (!m_shown.isEmpty())
    {
        ++m_serial;
    }
}

bool CPlayer::captureFrame(Image& image) const
{
    // A frame the image could not take was never made.
    if (m_shown.isEmpty())
    {
        return false;
    }
    image = m_shown;
    return true;
}

} // namespace sorv
