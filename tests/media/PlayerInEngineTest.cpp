// The media player inside the test engine: its events travel through the
// scripted window's queue to the UI thread, and it plays clips that the
// video writer made, read through the media module.
#include "engine/media/ISorvantMediaPlayer.hpp"
#include "engine/media/VideoWriter.hpp"
#include "tests/media/support/OpenWhilePumping.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

namespace sorv {
namespace {

// Two seconds: red for the first, green for the second.
void WriteClip(const std::filesystem::path& path, int32 codec)
{
    VideoWriter writer;
    ASSERT_TRUE(writer.open(test::PathText(path), {32, 24}, codec, 1, 10));
    for (int k = 0; k < 20; ++k)
    {
        ASSERT_TRUE(writer.writeFrame(Image(32, 24, k < 10 ? Color(250, 0, 0) : Color(0, 250, 0))));
    }
    ASSERT_TRUE(writer.close());
}

class PlayerInEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine.useReal<ISorvantMediaPlayer>();
        ASSERT_TRUE(engine.startWithWindow());
    }

    test::TestEngine engine;
};

TEST_F(PlayerInEngineTest, ClipsOfTheWriterPlayAfterTheReadyEventCameThroughTheWindow)
{
    const auto folder = test::NewScratchFolder();
    for (const auto& [name, codec] : {std::pair{"clip.avi", 6}, std::pair{"clip.mp4", 7}})
    {
        SCOPED_TRACE(name);
        WriteClip(folder / name, codec);
        ISorvantMediaPlayer& player = *SorvantEngine::GetMediaPlayer();
        ASSERT_TRUE(test::OpenVideoWhilePumping(test::PathText(folder / name)));
        EXPECT_TRUE(player.hasVideo());
        EXPECT_EQ(player.videoSize(), (Point{32, 24}));
        EXPECT_NEAR(player.duration(), 2.0, 0.11);
        ASSERT_TRUE(player.play());
        EXPECT_TRUE(player.isPlaying());
        ASSERT_TRUE(player.update());
        Image frame;
        ASSERT_TRUE(player.getFrame(frame));
        EXPECT_NEAR(frame.data()[0].r, 250, 6);
        EXPECT_NEAR(frame.data()[0].g, 0, 6);
        player.stop();
        EXPECT_FALSE(player.isPlaying());
    }
}

TEST_F(PlayerInEngineTest, AFileThatIsNoVideoOpensNothing)
{
    const auto folder = test::NewScratchFolder();
    test::WriteFileBytes(folder / "text.mp4", "not a movie at all");
    EXPECT_FALSE(SorvantEngine::GetMediaPlayer()->open(test::PathText(folder / "text.mp4")));
    EXPECT_FALSE(SorvantEngine::GetMediaPlayer()->isPlaying());
}

} // namespace
} // namespace sorv
