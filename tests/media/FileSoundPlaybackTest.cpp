// A file with a picture and a sound, played through the media library and
// a voice of the sound component on a manual sink: the file's samples reach
// the sink as they are, and the frame shown follows the frames the voice
// has played. The decoding thread refills the sound as it plays; each pass
// waits for it to rest, so the sink never goes short.
#include "engine/audio/CXAudio28.hpp"
#include "platform/media/LinkedMediaService.hpp"
#include "tests/media/support/MediaFixtures.hpp"
#include "tests/media/support/PlayerFixture.hpp"
#include "tests/media/support/TwoStreamAVI.hpp"
#include "tests/support/ManualSoundPlatform.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace sorv {
namespace {

constexpr uint32 Rate = 44100;
constexpr uint32 Pass = Rate / 100;

std::pair<int16, int16> FileSample(std::size_t i)
{
    const auto level = static_cast<int16>(30 * (i % 1000) - 15000);
    return {level, static_cast<int16>(-level / 2)};
}

class FileSoundPlaybackTest : public test::PlayerFixture
{
protected:
    FileSoundPlaybackTest()
    {
        service = platform::media::LinkedMediaService();
        lendVoice = [this](const platform::audio::WaveFormat& format, StreamVoiceSource& source)
        { return sound->createStreamVoice(format, source); };
    }
    ~FileSoundPlaybackTest() override { player.reset(); }
    void SetUp() override { ASSERT_TRUE(sound->init()); }

    std::shared_ptr<platform::audio::ManualSink> sink = std::make_shared<platform::audio::ManualSink>(Rate);
    std::unique_ptr<CXAudio28> sound = std::make_unique<CXAudio28>(test::ManualSoundPlatform(sink));
};

TEST_F(FileSoundPlaybackTest, TheFilesSamplesReachTheSinkAndThePictureFollowsThem)
{
    // One second: five red frames, then five green, a tenth of a second each.
    test::TwoStreamClip clip;
    for (int k = 0; k < 10; ++k)
    {
        clip.frameColours.push_back(k < 5 ? Color(250, 0, 0) : Color(0, 250, 0));
    }
    clip.sample = FileSample;
    const std::filesystem::path path = folder / "clip.avi";
    test::WriteMediaFile(path, test::MakeTwoStreamAVI(clip));

    make();
    ASSERT_TRUE(player->open(test::PathText(path)));
    ASSERT_TRUE(player->hasAudio());
    ASSERT_TRUE(player->play());
    // Half a second of sound waits before the start.
    const std::vector<float> first = sink->render(Pass);
    for (std::size_t i = 0; i < Pass; ++i)
    {
        const auto [left, right] = FileSample(i);
        ASSERT_EQ(std::lround(first[2 * i] * 32768.0f), left) << i;
        ASSERT_EQ(std::lround(first[2 * i + 1] * 32768.0f), right) << i;
    }
    ASSERT_TRUE(player->update());
    EXPECT_EQ(test::ShownColour(*player), Color(250, 0, 0));

    // On past 0.6 s of played sound, each pass a whole one.
    for (int pass = 2; pass <= 65; ++pass)
    {
        player->waitUntilDecodedAhead();
        sink->render(Pass);
        ASSERT_DOUBLE_EQ(player->position(), pass * 0.01);
    }
    ASSERT_TRUE(player->update());
    EXPECT_EQ(test::ShownColour(*player), Color(0, 250, 0));

    // The end comes once the sound has played out, and not before.
    for (int pass = 66; pass <= 100; ++pass)
    {
        EXPECT_TRUE(events.take().empty()) << pass;
        player->waitUntilDecodedAhead();
        sink->render(Pass);
        ASSERT_TRUE(player->update());
    }
    EXPECT_DOUBLE_EQ(player->position(), 1.0);
    EXPECT_FALSE(events.take().empty());
}

} // namespace
} // namespace sorv
