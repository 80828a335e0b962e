// Face detection: cascades loaded on first use from the paths the component
// is given, each failure logged once.
#include "engine/image/CObjectDetection.hpp"
#include "engine/image/Image.hpp"
#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace sorv {
namespace {

constexpr const char* OpenCVFrontalFace = "/usr/share/opencv4/haarcascades/haarcascade_frontalface_default.xml";

// Gives each test a log capture and a record of the paths asked for, which together show when a
// cascade was loaded and whether a failure was reported again.
class ObjectDetectionTest : public ::testing::Test
{
protected:
    // A component whose cascade paths are the test's, counting each ask.
    CObjectDetection make(std::string photo, std::string anime, std::string module = CObjectDetection::ModuleFile)
    {
        // The paths are copied into the callback because the parameters end with this call. It
        // also keeps the fixture's address, so the component must not outlive the test.
        return CObjectDetection(
            [this, photo, anime](FaceCascade cascade)
            {
                asked.push_back(cascade);
                return cascade == FaceCascade::Photo ? photo : anime;
            },
            module);
    }

    int linesWith(StringView text) const
    {
        // Counts lines whose whole text matches at level Fail; the same text at another level does
        // not count.
        int count = 0;
        for (const test::LoggedLine& line : log.lines())
        {
            count += line.level == LogLevel::Fail && line.text == text ? 1 : 0;
        }
        return count;
    }

    test::LogCapture log;
    std::vector<FaceCascade> asked;
};

// A patterned picture for tests that only need detection to get past the check for an empty image.
// The largest red and green value is 95 * 2 = 190, so neither wraps.
Image Scene()
{
    Image image(96, 96);
    for (uint32 y = 0; y < image.height(); ++y)
    {
        for (uint32 x = 0; x < image.width(); ++x)
        {
            image[y][x] = Color(uint8(x * 2), uint8(y * 2), uint8((x ^ y) & 0xFF));
        }
    }
    return image;
}

TEST_F(ObjectDetectionTest, AnEmptyImageLoadsNothing)
{
    // Both paths are given, and still neither may be asked for: the image is checked before
    // anything is loaded.
    CObjectDetection detection = make(OpenCVFrontalFace, OpenCVFrontalFace);
    EXPECT_TRUE(detection.detect(Image(), FaceCascade::Photo, 3, {0, 0}, {0, 0}).empty());
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ObjectDetectionTest, AMissingCascadeIsLoggedOnceEach)
{
    // No path: the module is not even opened, so its absence says nothing.
    CObjectDetection detection = make("", "/no/such/faceAnime.xml", "libsorv-no-such-module.so");
    // Three calls and one line in the log: the first failure is remembered.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(detection.detect(Scene(), FaceCascade::Photo, 3, {0, 0}, {0, 0}).empty());
    }
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(linesWith(u"顔検出カスケード \"\" のロードに失敗しました。"), 1);

    // With the default module the attempt gets as far as the missing file. This component has its
    // own memory of failures, while the log and the asked list belong to the fixture and go on
    // counting: two asks for six calls.
    CObjectDetection withModule = make("", "/no/such/faceAnime.xml");
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(withModule.detect(Scene(), FaceCascade::Anime, 3, {0, 0}, {0, 0}).empty());
    }
    EXPECT_EQ(linesWith(u"顔検出カスケード \"/no/such/faceAnime.xml\" のロードに失敗しました。"), 1);
    EXPECT_EQ(log.lines().size(), 2u) << "the library's own warning is not printed or logged";
    EXPECT_EQ(asked.size(), 2u) << "a failed cascade is never tried again";
}

// A photo of scripts/install-deps.sh's fixtures, decoded by the engine.
Image Photo(const char* name)
{
    const std::filesystem::path path = std::filesystem::path(SORV_FACE_PHOTO_DIR) / name;
    // An ASSERT cannot be used in a function that returns a value, so the callers assert the
    // decoded width themselves.
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path << " is missing: run scripts/install-deps.sh";
    return Image(FromUTF8(path.string()));
}

TEST_F(ObjectDetectionTest, TheFaceOfAPortraitAndNoneInIce)
{
    const Image portrait = Photo("grace_hopper_512x512.jpg");
    const Image ice = Photo("640px-IceBlockNearJoekullsarlon.jpg");
    // The coordinates expected below hold only for the picture at this size.
    ASSERT_EQ(portrait.width(), 512u);
    ASSERT_EQ(ice.width(), 640u);
    ASSERT_EQ(ice.height(), 427u);
    CObjectDetection detection = make(OpenCVFrontalFace, "");

    // Three neighbours, at least 24 x 24, and {0, 0} for no upper limit.
    const Array<Rect> faces = detection.detect(portrait, FaceCascade::Photo, 3, {24, 24}, {0, 0});
    ASSERT_EQ(faces.size(), 1u);
    const Rect& face = faces[0];
    constexpr int32 Slack = 8;
    // All four edges are compared, the far ones as 153 + 228 = 381 and 85 + 228 = 313, so an error
    // in position and one in size cannot cancel out unnoticed.
    EXPECT_NEAR(face.x, 153, Slack);
    EXPECT_NEAR(face.y, 85, Slack);
    EXPECT_NEAR(face.x + face.w, 153 + 228, Slack);
    EXPECT_NEAR(face.y + face.h, 85 + 228, Slack);

    // The face is about 228 pixels across: outside the sizes asked, none.
    EXPECT_TRUE(detection.detect(portrait, FaceCascade::Photo, 3, {24, 24}, {150, 150}).empty());
    EXPECT_TRUE(detection.detect(portrait, FaceCascade::Photo, 3, {300, 300}, {0, 0}).empty());
    // Without neighbours every raw window counts.
    EXPECT_GT(detection.detect(portrait, FaceCascade::Photo, 0, {24, 24}, {0, 0}).size(), 10u);
    // The same settings that find the portrait's face, so the empty result comes from the picture.
    EXPECT_TRUE(detection.detect(ice, FaceCascade::Photo, 3, {24, 24}, {0, 0}).empty());

    EXPECT_TRUE(log.lines().empty());
    // Five detections with the same cascade, on two pictures, ask for its path once.
    EXPECT_EQ(asked.size(), 1u) << "the cascade is loaded once";
}

} // namespace
} // namespace sorv
