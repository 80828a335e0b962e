// The media player on a scripted session and a clock the test moves: which
// frame is shown when, the states, and events that arrive late.
#include "engine/audio/CMediaPlayer.hpp"
#include "engine/audio/CPlayer.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace sorv {
namespace {

namespace media = platform::media;

// Frames of one colour each, k / rate seconds apart.
struct ScriptedClip
{
    std::vector<Color> colours;
    int rate = 1;
    double duration = 0;
    int width = 4;
    int height = 2;
};

// Counts what the player asked of it; shared with the test.
struct SessionLog
{
    std::atomic<int> framesGiven{0};
    std::atomic<int> rewinds{0};
    std::atomic<int> opened{0};
};

class ScriptedSession final : public media::PlaybackSession
{
public:
    ScriptedSession(ScriptedClip clip, SessionLog& log) : m_clip(std::move(clip)), m_log(log) {}
    media::PlaybackInfo info() const override
    {
        media::PlaybackInfo info;
        info.hasVideo = !m_clip.colours.empty();
        info.width = m_clip.width;
        info.height = m_clip.height;
        info.duration = m_clip.duration;
        return info;
    }
    bool nextVideoFrame(media::VideoFrame& frame) override
    {
        if (m_next >= m_clip.colours.size())
        {
            return false;
        }
        const Color c = m_clip.colours[m_next];
        frame.width = m_clip.width;
        frame.height = m_clip.height;
        frame.rgba.clear();
        for (int i = 0; i < m_clip.width * m_clip.height; ++i)
        {
            frame.rgba.insert(frame.rgba.end(), {c.r, c.g, c.b, 255});
        }
        frame.time = static_cast<double>(m_next) / m_clip.rate;
        ++m_next;
        ++m_log.framesGiven;
        return true;
    }
    bool nextAudio(std::vector<std::int16_t>& samples) override
    {
        samples.clear();
        return false;
    }
    bool rewind() override
    {
        m_next = 0;
        ++m_log.rewinds;
        return true;
    }

private:
    ScriptedClip m_clip;
    SessionLog& m_log;
    std::size_t m_next = 0;
};

const Color Red{255, 0, 0};
const Color Green{0, 255, 0};
const Color Blue{0, 0, 255};

// The UI thread's queue: events wait here until the test hands them on.
struct EventQueue
{
    void post(const PlayerEvent& event)
    {
        {
            std::lock_guard lock(mutex);
            events.push_back(event);
        }
        arrived.notify_all();
    }
    std::vector<PlayerEvent> take()
    {
        std::lock_guard lock(mutex);
        std::vector<PlayerEvent> out(events.begin(), events.end());
        events.clear();
        return out;
    }
    // Blocks until at least one event came.
    std::vector<PlayerEvent> waitTake()
    {
        {
            std::unique_lock lock(mutex);
            arrived.wait(lock, [this] { return !events.empty(); });
        }
        return take();
    }
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<PlayerEvent> events;
};

Color ShownColour(CMediaPlayer& player)
{
    Image frame;
    return player.getFrame(frame) ? frame.data()[0] : Color(0, 0, 0, 0);
}

// The player with its UI thread played by the test: open's wait hands on
// the queued events until the player is ready.
class MediaPlayerTest : public ::testing::Test
{
protected:
    MediaPlayerTest()
    {
        service.openPlayback = [](media::ByteInput&) -> std::unique_ptr<media::PlaybackSession>
        {
            ScriptedClip clip = *s_clip;
            ++s_log->opened;
            return clip.colours.empty() && clip.duration == 0 ? nullptr
                                                              : std::make_unique<ScriptedSession>(clip, *s_log);
        };
        s_clip = &clip;
        s_log = &log;
    }
    ~MediaPlayerTest() override
    {
        player.reset();
        s_clip = nullptr;
        s_log = nullptr;
    }

    void make(bool deliverWhileOpening = true)
    {
        player = std::make_unique<CMediaPlayer>([this](const PlayerEvent& event) { events.post(event); },
                                                [this, deliverWhileOpening](const std::function<bool()>& ready, double)
                                                {
                                                    while (deliverWhileOpening && !ready())
                                                    {
                                                        deliver(events.waitTake());
                                                    }
                                                },
                                                [this] { return now.load(); }, &service);
        ASSERT_TRUE(player->init());
    }

    // Hands the events on as the UI thread would.
    void deliver(const std::vector<PlayerEvent>& taken)
    {
        for (const PlayerEvent& event : taken)
        {
            player->onPlayerEvent(event);
        }
    }
    void deliverNext() { deliver(events.waitTake()); }

    // A file to open: the scripted session stands in for its content.
    FilePath file(const char* name) const
    {
        test::WriteFileBytes(folder / name, "clip");
        return test::PathText(folder / name);
    }

    // Opened, ready and playing from the start.
    void startPlaying()
    {
        make();
        ASSERT_TRUE(player->open(file("clip.mp4")));
        ASSERT_TRUE(player->play());
    }

    // The clock at t, and the frame it makes.
    void at(double t)
    {
        now = t;
        ASSERT_TRUE(player->update());
    }

    static inline ScriptedClip* s_clip = nullptr;
    static inline SessionLog* s_log = nullptr;

    std::filesystem::path folder = test::NewScratchFolder();
    ScriptedClip clip{{Red, Green, Blue}, 1, 3.0};
    SessionLog log;
    media::MediaService service;
    EventQueue events;
    std::atomic<double> now{0.0};
    std::unique_ptr<CMediaPlayer> player;
};

bool Logged(const test::LogCapture& log, const char16_t* text)
{
    for (const test::LoggedLine& line : log.lines())
    {
        if (line.text == text)
        {
            return true;
        }
    }
    return false;
}

TEST_F(MediaPlayerTest, OpensTheVideoExtensionsInAnyCaseOnly)
{
    make();
    struct Case
    {
        const char* name;
        bool opens;
    };
    for (const Case c : {Case{"a.MP4", true}, Case{"a.avi", true}, Case{"a.Wmv", true}, Case{"a.mov", true},
                         Case{"a.mkv", false}, Case{"a.mp3", false}})
    {
        SCOPED_TRACE(c.name);
        test::LogCapture captured;
        const int before = log.opened;
        EXPECT_EQ(player->open(file(c.name)), c.opens);
        EXPECT_EQ(log.opened - before, c.opens ? 1 : 0);
        EXPECT_EQ(Logged(captured, u"failed: CMediaPlayer::open() 対応していない拡張子のファイルです。"), !c.opens);
        EXPECT_EQ(player->hasVideo(), c.opens);
    }
    test::LogCapture captured;
    EXPECT_FALSE(player->open(u"/2000"));
    EXPECT_TRUE(Logged(captured, u"failed: CMediaPlayer::open() 対応していない拡張子のファイルです。"));
}

TEST_F(MediaPlayerTest, AFileTheLayerCannotOpenLeavesNoPlayer)
{
    clip = {};
    make();
    EXPECT_FALSE(player->open(file("broken.mp4")));
    EXPECT_FALSE(player->play());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->duration(), 0.0);
    EXPECT_EQ(player->getVolume(), 1.0);
    EXPECT_EQ(player->videoSize(), (Point{0, 0}));
}

TEST_F(MediaPlayerTest, PlayBeforeTheReadyEventFailsThroughTheRegion)
{
    make(false);
    ASSERT_TRUE(player->open(file("clip.mp4")));
    test::LogCapture captured;
    EXPECT_FALSE(player->play());
    EXPECT_TRUE(Logged(captured, u"CPlayer::setRegion() : !m_pVideoDisplay"));
    EXPECT_TRUE(Logged(captured, u"CPlayer::play(): failed: setRegion()"));
    EXPECT_FALSE(player->isPlaying());
    deliverNext();
    EXPECT_TRUE(player->play());
}

TEST_F(MediaPlayerTest, FramesFollowTheClock)
{
    startPlaying();
    EXPECT_EQ(player->videoSize(), (Point{4, 2}));
    EXPECT_EQ(player->duration(), 3.0);
    at(0.0);
    EXPECT_EQ(ShownColour(*player), Red);
    const uint64 first = player->videoFrame().serial;
    at(0.9);
    EXPECT_EQ(player->videoFrame().serial, first);
    at(1.5);
    EXPECT_EQ(ShownColour(*player), Green);
    EXPECT_GT(player->videoFrame().serial, first);
    EXPECT_EQ(player->videoFrame().region, (Rect{0, 0, 4, 2}));
    EXPECT_EQ(player->position(), 1.5);
}

TEST_F(MediaPlayerTest, PauseHoldsTheClockAndPlayTwiceChangesNothing)
{
    startPlaying();
    at(0.5);
    EXPECT_TRUE(player->play());
    player->pause();
    EXPECT_TRUE(player->isPlaying());
    at(2.5);
    EXPECT_EQ(player->position(), 0.5);
    EXPECT_EQ(ShownColour(*player), Red);
    ASSERT_TRUE(player->play(Rect{10, 20, 40, 20}));
    at(3.0);
    EXPECT_EQ(player->position(), 1.0);
    EXPECT_EQ(ShownColour(*player), Green);
    EXPECT_EQ(player->videoFrame().region, (Rect{10, 20, 40, 20}));
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    player->pause();
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(MediaPlayerTest, TheEndStopsAndPlayStartsAgainFromTheBeginning)
{
    startPlaying();
    at(2.5);
    EXPECT_EQ(ShownColour(*player), Blue);
    EXPECT_TRUE(player->isPlaying());
    at(3.5);
    deliverNext();
    EXPECT_FALSE(player->isPlaying());
    ASSERT_TRUE(player->play());
    EXPECT_EQ(log.rewinds, 1);
    EXPECT_EQ(player->position(), 0.0);
    at(3.5);
    EXPECT_EQ(ShownColour(*player), Red);
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(MediaPlayerTest, AnEndEventOfAReplacedPlayerIsDropped)
{
    startPlaying();
    at(5.0);
    // The first player's end is still on its way when the second opens.
    const std::vector<PlayerEvent> late = events.take();
    ASSERT_FALSE(late.empty());
    ASSERT_TRUE(player->open(file("second.mp4")));
    ASSERT_TRUE(player->play());
    for (const PlayerEvent& event : late)
    {
        player->onPlayerEvent(event);
    }
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(MediaPlayerTest, TheQueueHoldsFourFramesAhead)
{
    clip.colours.assign(20, Green);
    startPlaying();
    // Ready came with the queue full; the thread waits for room.
    EXPECT_EQ(log.framesGiven, 4);
    at(0.0);
    EXPECT_LE(log.framesGiven, 5);
}

TEST_F(MediaPlayerTest, WithoutSoundTheVolumeStaysAndSizesAreKept)
{
    startPlaying();
    EXPECT_FALSE(player->hasAudio());
    player->setVolume(0.0);
    EXPECT_EQ(player->getVolume(), 1.0);
    Image frame;
    EXPECT_FALSE(player->getFrame(frame));
    at(0.0);
    ASSERT_TRUE(player->getFrame(frame));
    EXPECT_EQ(frame.width(), 4u);
    EXPECT_EQ(frame.height(), 2u);
}

} // namespace
} // namespace sorv
