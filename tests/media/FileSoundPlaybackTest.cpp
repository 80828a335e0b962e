// A file with a picture and a sound, played through the media library and
// a voice of the sound component on a manual sink: the file's samples reach
// the sink as they are, and the frame shown follows the frames the voice
// has played; so for uncompressed frames and 16-bit sound, and for the
// JPEG frames and 8-bit sound of a camera's AVI, whose full-range pictures
// convert without the library's warning. The decoding thread refills the
// sound as it plays; each pass waits for it to rest, so the sink never goes
// short.
#include "engine/audio/CXAudio28.hpp"
#include "platform/media/LinkedMediaService.hpp"
#include "tests/media/support/MediaFixtures.hpp"
#include "tests/media/support/PlayerFixture.hpp"
#include "tests/media/support/TwoStreamAVI.hpp"
#include "tests/support/ManualSoundPlatform.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace sorv {
namespace {

constexpr uint32 Rate = 44100;
constexpr uint32 Pass = Rate / 100;

std::pair<int16, int16> FileSample(std::size_t i)
{
    const auto level = static_cast<int16>(30 * (i % 1000) - 15000);
    return {level, static_cast<int16>(-level / 2)};
}

// The library's own lines, from whichever thread logs them.
std::mutex libraryLinesMutex;
std::vector<std::string> libraryLines;

void RecordLibraryLine(const char* line)
{
    const std::lock_guard lock(libraryLinesMutex);
    libraryLines.emplace_back(line);
}

class FileSoundPlaybackTest : public test::PlayerFixture
{
protected:
    FileSoundPlaybackTest()
    {
        service = platform::media::LinkedMediaService();
        lendVoice = [this](const platform::audio::WaveFormat& format, StreamVoiceSource& source)
        { return sound->createStreamVoice(format, source); };
        service.routeLog(RecordLibraryLine);
    }
    ~FileSoundPlaybackTest() override
    {
        player.reset();
        service.routeLog(nullptr);
        const std::lock_guard lock(libraryLinesMutex);
        libraryLines.clear();
    }

    static std::vector<std::string> deprecationLines()
    {
        const std::lock_guard lock(libraryLinesMutex);
        std::vector<std::string> found;
        for (const std::string& line : libraryLines)
        {
            if (line.find("deprecated") != std::string::npos)
            {
                found.push_back(line);
            }
        }
        return found;
    }
    void SetUp() override { ASSERT_TRUE(sound->init()); }

    std::shared_ptr<platform::audio::ManualSink> sink = std::make_shared<platform::audio::ManualSink>(Rate);
    std::unique_ptr<CXAudio28> sound = std::make_unique<CXAudio28>(test::ManualSoundPlatform(sink));
};

// Each channel within tolerance of the expected one.
testing::AssertionResult ColourNear(const Color& shown, const Color& expected, int tolerance)
{
    const bool near = std::abs(shown.r - expected.r) <= tolerance && std::abs(shown.g - expected.g) <= tolerance &&
                      std::abs(shown.b - expected.b) <= tolerance;
    if (near)
    {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "shown " << int(shown.r) << "," << int(shown.g) << "," << int(shown.b)
                                       << " for " << int(expected.r) << "," << int(expected.g) << ","
                                       << int(expected.b);
}

struct ClipCase
{
    const char* name;
    test::ClipPicture picture;
    int soundBits;
    // JPEG frames decode near their colour.
    int colourTolerance;
};

void PrintTo(const ClipCase& c, std::ostream* out)
{
    *out << c.name;
}

class FileSoundPlaybackCases : public FileSoundPlaybackTest, public testing::WithParamInterface<ClipCase>
{
};

TEST_P(FileSoundPlaybackCases, TheFilesSamplesReachTheSinkAndThePictureFollowsThem)
{
    const ClipCase& c = GetParam();
    // Colours away from the ends of the scale, which a wrong range would
    // move.
    const Color red(200, 60, 40);
    const Color green(40, 160, 90);
    // One second: five red frames, then five green, a tenth of a second each.
    test::TwoStreamClip clip;
    for (int k = 0; k < 10; ++k)
    {
        clip.frameColours.push_back(k < 5 ? red : green);
    }
    clip.picture = c.picture;
    clip.soundBits = c.soundBits;
    clip.sample = FileSample;
    const std::filesystem::path path = folder / "clip.avi";
    test::WriteMediaFile(path, test::MakeTwoStreamAVI(clip));

    make();
    ASSERT_TRUE(player->open(test::PathText(path)));
    ASSERT_TRUE(player->hasAudio());
    EXPECT_EQ(player->videoSize(), (Point{clip.width, clip.height}));
    ASSERT_TRUE(player->play());
    // Half a second of sound waits before the start.
    const std::vector<float> first = sink->render(Pass);
    for (std::size_t i = 0; i < Pass; ++i)
    {
        const auto [left, right] = FileSample(i);
        ASSERT_EQ(std::lround(first[2 * i] * 32768.0f), test::StoredSample(clip, left)) << i;
        ASSERT_EQ(std::lround(first[2 * i + 1] * 32768.0f), test::StoredSample(clip, right)) << i;
    }
    ASSERT_TRUE(player->update());
    EXPECT_TRUE(ColourNear(test::ShownColour(*player), red, c.colourTolerance));

    // On past 0.6 s of played sound, each pass a whole one.
    for (int pass = 2; pass <= 65; ++pass)
    {
        player->waitUntilDecodedAhead();
        sink->render(Pass);
        ASSERT_DOUBLE_EQ(player->position(), pass * 0.01);
    }
    ASSERT_TRUE(player->update());
    EXPECT_TRUE(ColourNear(test::ShownColour(*player), green, c.colourTolerance));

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
    EXPECT_EQ(deprecationLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Clips, FileSoundPlaybackCases,
                         testing::Values(ClipCase{"UncompressedAnd16Bits", test::ClipPicture::Uncompressed, 16, 0},
                                         ClipCase{"MotionJPEGAnd8Bits", test::ClipPicture::MotionJPEG, 8, 3}),
                         [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace sorv
