// The media player on a scripted session and a clock the test moves: which
// frame is shown when, the states, and events that arrive late.
#include "tests/media/support/PlayerFixture.hpp"
#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace sorv {
namespace {

using MediaPlayerTest = test::PlayerFixture;
using test::Blue;
using test::Green;
using test::Red;
using test::ShownColour;

// Compares whole lines, so the expected text has to be complete, including its full stop.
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

// One player takes all the names in turn. As a.mkv follows a.mov, hasVideo() being false there
// also shows that a refused open drops the video opened before it.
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
        // Not to be confused with log, the fixture's own record of what the session was asked to
        // do.
        test::LogCapture captured;
        // The fixture's count runs on through the loop, so each case looks at the difference: one
        // opening for an accepted name, none for a refused one.
        const int before = log.opened;
        EXPECT_EQ(player->open(file(c.name)), c.opens);
        EXPECT_EQ(log.opened - before, c.opens ? 1 : 0);
        EXPECT_EQ(Logged(captured, u"failed: CMediaPlayer::open() 対応していない拡張子のファイルです。"), !c.opens);
        EXPECT_EQ(player->hasVideo(), c.opens);
    }
    test::LogCapture captured;
    // A path without any extension is refused with the same line.
    EXPECT_FALSE(player->open(u"/2000"));
    EXPECT_TRUE(Logged(captured, u"failed: CMediaPlayer::open() 対応していない拡張子のファイルです。"));
}

TEST_F(MediaPlayerTest, AFileTheLayerCannotOpenLeavesNoPlayer)
{
    // Emptied before the player is made, so that the extension passes and the opening itself
    // fails.
    clip = {};
    make();
    {
        test::LogCapture refused;
        EXPECT_FALSE(player->open(file("broken.mp4")));
        // The line names the file and why.
        const auto lines = refused.lines();
        // Exactly one line may have this form: the prefix, the path, then a reason in brackets.
        // The reason's wording is left open.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const test::LoggedLine& l)
                                {
                                    return l.level == LogLevel::Fail &&
                                           l.text.startsWith(u"failed: CMediaPlayer::open() " + file("broken.mp4") +
                                                             u" (") &&
                                           l.text.endsWith(u")");
                                }),
                  1);
    }
    test::LogCapture captured;
    // With no player to ask, play() fails with its state line and the getters fall back to fixed
    // values: no length, full volume and an empty size.
    EXPECT_FALSE(player->play());
    EXPECT_TRUE(Logged(captured, u"CPlayer::play(): _state != OpenPending && m_state != Paused && m_state != Stopped"));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->duration(), 0.0);
    EXPECT_EQ(player->getVolume(), 1.0);
    EXPECT_EQ(player->videoSize(), (Point{0, 0}));
}

TEST_F(MediaPlayerTest, PlayBeforeTheReadyEventFailsThroughTheRegion)
{
    // Leaves the ready event waiting, where the other tests can play straight after opening.
    make(false);
    ASSERT_TRUE(player->open(file("clip.mp4")));
    test::LogCapture captured;
    EXPECT_FALSE(player->play());
    // The two lines trace the failure: play() sets the region first, and that needs the display,
    // which is there only once the ready event has been delivered.
    EXPECT_TRUE(Logged(captured, u"CPlayer::setRegion() : !m_pVideoDisplay"));
    EXPECT_TRUE(Logged(captured, u"CPlayer::play(): failed: setRegion()"));
    EXPECT_FALSE(player->isPlaying());
    deliverNext();
    EXPECT_TRUE(player->play());
}

// The clip shows red from 0 s, green from 1 s and blue from 2 s to 3 s. The serial tells a new
// frame from the one already shown: it stays at 0.9 and has risen by 1.5.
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
    // Played without a region, the frame covers its own 4 by 2 size.
    EXPECT_EQ(player->videoFrame().region, (Rect{0, 0, 4, 2}));
    EXPECT_EQ(player->position(), 1.5);
}

TEST_F(MediaPlayerTest, PauseHoldsTheClockAndPlayTwiceChangesNothing)
{
    startPlaying();
    at(0.5);
    EXPECT_TRUE(player->play());
    player->pause();
    // A paused player still counts as playing; only stop() or the end changes that.
    EXPECT_TRUE(player->isPlaying());
    at(2.5);
    EXPECT_EQ(player->position(), 0.5);
    EXPECT_EQ(ShownColour(*player), Red);
    // Resumes at clock 2.5 with the position still at 0.5. At clock 3.0 half a second has been
    // added, which gives 1.0, the very moment green becomes due.
    ASSERT_TRUE(player->play(Rect{10, 20, 40, 20}));
    at(3.0);
    EXPECT_EQ(player->position(), 1.0);
    EXPECT_EQ(ShownColour(*player), Green);
    EXPECT_EQ(player->videoFrame().region, (Rect{10, 20, 40, 20}));
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    // Pausing after a stop must not bring the player back into a state that counts as playing.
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
    // Reaching the end only queues an event; the player stops when that event is delivered.
    deliverNext();
    EXPECT_FALSE(player->isPlaying());
    // Without sound the clock stands at the end.
    EXPECT_EQ(player->position(), 3.0);
    at(5.0);
    EXPECT_EQ(player->position(), 3.0);
    ASSERT_TRUE(player->play());
    EXPECT_EQ(log.rewinds, 1);
    EXPECT_EQ(player->position(), 0.0);
    // The clock does not move here. The call lets the player show the frame due at position 0.0,
    // which is red again after the rewind.
    at(5.0);
    EXPECT_EQ(ShownColour(*player), Red);
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(MediaPlayerTest, TheEndComesAfterTheLastFrameWhateverTheHeaderSays)
{
    struct Case
    {
        // What the header says; 0: nothing.
        double duration;
        // Where the position stops: at the header's duration if that is shorter than the frames,
        // otherwise at 3.0.
        double position;
    };
    // Frames at 0, 1 and 2 s: the last has its second until 3.0, whether
    // the header cuts them short, gives more than the file holds, or has
    // no duration at all.
    for (const Case c : {Case{1.5, 1.5}, Case{5.0, 3.0}, Case{0.0, 3.0}})
    {
        SCOPED_TRACE(c.duration);
        clip.duration = c.duration;
        // Each pass plays from the start, so the clock goes back along with the changed clip.
        now = 0.0;
        startPlaying();
        at(2.5);
        EXPECT_EQ(ShownColour(*player), Blue);
        // With a header of 1.5 the stated duration is already over at 2.5, yet no end may be
        // reported while blue is showing. Only the position is held, at 1.5.
        EXPECT_TRUE(events.take().empty());
        EXPECT_TRUE(player->isPlaying());
        EXPECT_EQ(player->position(), std::min(2.5, c.position));
        at(3.0);
        const std::vector<PlayerEvent> ended = events.take();
        ASSERT_EQ(ended.size(), 1u);
        deliver(ended);
        EXPECT_FALSE(player->isPlaying());
        EXPECT_EQ(player->position(), c.position);
        at(9.0);
        EXPECT_EQ(player->position(), c.position);
    }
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
    // Far more frames than the queue takes, so that a limit of four can show.
    clip.colours.assign(20, Green);
    startPlaying();
    // Ready came with the queue full; the thread waits for room.
    EXPECT_EQ(log.framesGiven, 4);
    at(0.0);
    // Showing the first frame frees one place. The thread may or may not have filled it by now, so
    // both 4 and 5 are right.
    EXPECT_LE(log.framesGiven, 5);
}

TEST_F(MediaPlayerTest, WithoutSoundTheVolumeStaysAndSizesAreKept)
{
    startPlaying();
    EXPECT_FALSE(player->hasAudio());
    player->setVolume(0.0);
    // The volume belongs to the sound, so without any the call changes nothing.
    EXPECT_EQ(player->getVolume(), 1.0);
    Image frame;
    // Opened and playing is not enough: until a frame has been shown there is nothing to copy.
    EXPECT_FALSE(player->getFrame(frame));
    at(0.0);
    ASSERT_TRUE(player->getFrame(frame));
    EXPECT_EQ(frame.width(), 4u);
    EXPECT_EQ(frame.height(), 2u);
}

TEST_F(MediaPlayerTest, RepaintCopiesTheShownFrameAfreshAndNeedsOne)
{
    make();
    ASSERT_TRUE(player->open(file("clip.mp4")));
    // No frame has been shown yet, so repainting must not produce an image.
    player->repaint();
    EXPECT_EQ(player->videoFrame().image, nullptr);
    ASSERT_TRUE(player->play());
    at(0.0);
    const uint64 shown = player->videoFrame().serial;
    player->repaint();
    // The picture is the same but the serial rises, so whoever compares serials draws it again. At
    // 0.5 no other frame is due, and the serial stays.
    EXPECT_GT(player->videoFrame().serial, shown);
    EXPECT_EQ(ShownColour(*player), Red);
    const uint64 repainted = player->videoFrame().serial;
    at(0.5);
    EXPECT_EQ(player->videoFrame().serial, repainted);
}

} // namespace
} // namespace sorv
