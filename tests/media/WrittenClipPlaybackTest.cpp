// A clip our video writer made, played back through the media library on
// a clock the test sets: the frame shown at a time is the one written for
// it, to the byte (codec 6 stores the pixels as they are).
#include "engine/media/VideoWriter.hpp"
#include "platform/media/LinkedMediaService.hpp"
#include "tests/media/support/PlayerFixture.hpp"
#include "tests/media/support/VideoReadBack.hpp"

#include <gtest/gtest.h>

namespace sorv {
namespace {

class WrittenClipPlaybackTest : public test::PlayerFixture
{
protected:
    WrittenClipPlaybackTest() { service = platform::media::LinkedMediaService(); }
};

TEST_F(WrittenClipPlaybackTest, EachSecondShowsItsOwnColourExactly)
{
    const Color first(250, 10, 20);
    const Color second(5, 240, 30);
    const std::filesystem::path path = folder / "clip.avi";
    {
        // Two seconds at ten frames a second, one colour a second.
        VideoWriter writer;
        ASSERT_TRUE(writer.open(test::PathText(path), {32, 24}, 6, 1, 10));
        for (int k = 0; k < 20; ++k)
        {
            ASSERT_TRUE(writer.writeFrame(Image(32, 24, k < 10 ? first : second)));
        }
        ASSERT_TRUE(writer.close());
    }
    make();
    ASSERT_TRUE(player->open(test::PathText(path)));
    EXPECT_NEAR(player->duration(), 2.0, 0.11);
    ASSERT_TRUE(player->play());
    struct Case
    {
        double time;
        Color colour;
    };
    for (const Case c : {Case{0.5, first}, Case{1.5, second}})
    {
        SCOPED_TRACE(c.time);
        at(c.time);
        Image frame;
        ASSERT_TRUE(player->getFrame(frame));
        ASSERT_EQ(frame.width(), 32u);
        ASSERT_EQ(frame.height(), 24u);
        for (const Color pixel : frame)
        {
            ASSERT_EQ(pixel, c.colour);
        }
    }
}

TEST_F(WrittenClipPlaybackTest, ACutFileEndsAfterItsLastFrame)
{
    // Video 1 at ten frames a second, cut from half its length on until the
    // duration the library makes of what is left says less time than the
    // frames take (where that happens depends on the encoder's frame sizes).
    const std::filesystem::path whole = folder / "whole.avi";
    {
        VideoWriter writer;
        ASSERT_TRUE(writer.open(test::PathText(whole), {32, 24}, 0, 1, 10));
        for (int k = 0; k < 20; ++k)
        {
            ASSERT_TRUE(writer.writeFrame(Image(32, 24, Color(static_cast<uint8>(k * 12), 200, 40))));
        }
        ASSERT_TRUE(writer.close());
    }
    const test::MediaBytes bytes = test::ReadMediaFile(whole);
    const std::filesystem::path cut = folder / "cut.avi";
    test::ReadBack back;
    for (std::size_t percent = 50; percent < 100; percent += 2)
    {
        test::WriteMediaFile(cut, test::MediaBytes(bytes.begin(), bytes.begin() + bytes.size() * percent / 100));
        back = test::ReadVideo(cut);
        if (back.frames.size() >= 2 && back.frames.back().time > back.info.duration)
        {
            break;
        }
    }
    ASSERT_GE(back.frames.size(), 2u);
    const double last = back.frames.back().time;
    const double step = last - back.frames[back.frames.size() - 2].time;
    ASSERT_GT(last, back.info.duration) << "no cut leaves frames past the duration";

    make();
    ASSERT_TRUE(player->open(test::PathText(cut)));
    ASSERT_TRUE(player->play());
    at(last + step / 2);
    EXPECT_TRUE(events.take().empty());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->position(), back.info.duration);
    at(last + step);
    deliver(events.take());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->position(), back.info.duration);
}

} // namespace
} // namespace sorv
