/*
 * Follows an image into the log: the size and characters of its ASCII picture, the thumbnail's
 * format and size, and the HTML page a real logger writes. The first tests call AsciiArtSize,
 * AsciiArt and RenderLogImage directly. The fixture then installs RenderLogImage in a CLogger, so
 * the page tests cover the path from writeImage to both the file and the copy on standard error.
 * The log file is read back from a scratch folder, which must be the working directory before the
 * engine is created.
 */
#include "engine/image/LogImage.hpp"
#include "engine/core/CConfig.hpp"
#include "engine/core/CLogger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/WorkingDirectory.hpp"

#include <gtest/gtest.h>

#include <memory>

using namespace sorv;

namespace {

// The rows of an ASCII rendering (it starts with an LF, each row ends with one).
Array<String> ArtRows(const String& art)
{
    // The leading LF is cut off first, and the LF that ends the last row leaves one empty piece,
    // which is dropped. A white row consists of spaces, is not empty and stays.
    Array<String> rows = art.substr(1).split(u'\n');
    if (!rows.empty() && rows.back().isEmpty())
    {
        rows.pop_back();
    }
    return rows;
}

} // namespace

TEST(LogImage, AsciiArtSizeKeepsAtLeastOneCharacterEachWay)
{
    struct Case
    {
        uint32 width;
        uint32 height;
        Point size;
    };
    // The art has at most 160 columns and 40 rows, and a small image is not widened: 10 x 5 keeps
    // 10 columns. There are fewer rows than the pixels suggest because characters are taller than
    // wide: 1024 x 512 gives 36 and not 80. A side that would shrink to nothing is held at 1, but
    // an image without pixels gives 0 x 0.
    const Case cases[] = {
        {1024, 512, {160, 36}}, {10, 5, {10, 2}}, {8192, 1, {160, 1}}, {1, 8192, {1, 40}},
        {160, 87, {159, 40}},   {1, 1, {1, 1}},   {0, 5, {0, 0}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(AsciiArtSize(c.width, c.height), c.size) << c.width << " x " << c.height;
    }
}

TEST(LogImage, BrightnessPicksTheCharacter)
{
    // The scale runs from # for black to a space for white, with V at the middle grey of 128.
    EXPECT_EQ(AsciiArt(Image(4, 3, Color(0, 0, 0))), u"\n####\n");
    EXPECT_EQ(ArtRows(AsciiArt(Image(3, 5, Color(255, 255, 255)))), (Array<String>{u"   ", u"   "}));
    EXPECT_EQ(ArtRows(AsciiArt(Image(2, 3, Color(128, 128, 128)))), Array<String>{u"VV"});
    EXPECT_EQ(AsciiArt(Image()), u"");
}

TEST(LogImage, DefaultsGiveAJPEGThumbnailAndASmallArt)
{
    // 1024 x 512 is brought within 256 and becomes 256 x 128. The art is sized separately, from
    // the original image or its equal proportions.
    const LogImageEntry entry = RenderLogImage(Image(1024, 512, Color(200, 10, 10)), 256, 75, true);
    EXPECT_TRUE(entry.hasImage);
    EXPECT_EQ(entry.type, u"jpeg");
    EXPECT_EQ(entry.width, 256);
    EXPECT_EQ(entry.height, 128);
    EXPECT_TRUE(entry.base64.startsWith(u"/9j/")); // FF D8 FF
    const Array<String> rows = ArtRows(entry.asciiArt);
    ASSERT_EQ(rows.size(), 36u);
    EXPECT_EQ(rows[0].size(), 160u);
}

TEST(LogImage, QualityHundredIsPNGAndSmallImagesKeepTheirSize)
{
    // Quality 100 switches from JPEG to PNG. 10 x 5 lies within 256 and is not enlarged, and the
    // last argument of false leaves the art empty.
    const LogImageEntry entry = RenderLogImage(Image(10, 5, Color(1, 2, 3)), 256, 100, false);
    EXPECT_EQ(entry.type, u"png");
    EXPECT_TRUE(entry.base64.startsWith(u"iVBORw0KGgo")); // the PNG signature
    EXPECT_EQ(entry.width, 10);
    EXPECT_EQ(entry.height, 5);
    EXPECT_EQ(entry.asciiArt, u"");

    EXPECT_FALSE(RenderLogImage(Image(), 256, 75, true).hasImage);
}

namespace {

// A configuration and a real logger with the image renderer, writing
// "image_tests_log.html" in a folder of its own.
class LogImagePage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ComponentFactories factories;
        factories.set<ISorvantConfig, CConfig>();
        factories.set<ISorvantLogger>(
            []
            {
                // The renderer is set while the logger is being created, so it is in place before
                // init and before any write.
                auto* logger = new CLogger;
                logger->setImageRenderer(RenderLogImage);
                return logger;
            });
        engine = std::make_unique<SorvantEngine>(factories);
        ASSERT_TRUE(SorvantEngine::GetLogger()->init());
    }
    std::string page() const { return test::ReadFileBytes(folder / "image_tests_log.html"); }

    // The order of these members matters: the folder exists before it becomes the working
    // directory, and the engine, destroyed first, still finds that directory in place.
    std::filesystem::path folder = test::NewScratchFolder();
    test::WorkingDirectoryScope scope{folder};
    std::unique_ptr<SorvantEngine> engine;
};

} // namespace

TEST_F(LogImagePage, AnImageEntryEmbedsItsThumbnailBeforeTheText)
{
    testing::internal::CaptureStderr();
    SorvantEngine::GetLogger()->writeImage(LogLevel::Info, Image(1024, 512, Color(0, 0, 0)), u"a <shot>");
    const std::string debugger = testing::internal::GetCapturedStderr();
    // A search backwards from position 0 can only match at the start, so this means "begins with".
    // The black image fills the full 160 columns.
    EXPECT_EQ(debugger.rfind("[info]a <shot>\n" + std::string(160, '#') + "\n", 0), 0u);
    const std::string text = page();
    const std::size_t entry = text.find("<p class=\"info\"><img src=\"data:image/jpeg;base64,/9j/");
    ASSERT_NE(entry, std::string::npos);
    EXPECT_NE(text.find("\" width=\"256\" height=\"128\">a &lt;shot&gt;</p>\n", entry), std::string::npos);
}

TEST_F(LogImagePage, AnEmptyImageWritesOnlyItsDebuggerCopyAndOnceIdsAreShared)
{
    ISorvantLogger* logger = SorvantEngine::GetLogger();
    testing::internal::CaptureStderr();
    logger->writeImage(LogLevel::Warning, Image(), u"nothing to show");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[warning]nothing to show\n");
    EXPECT_EQ(page().find("nothing to show"), std::string::npos);

    // The text takes id 7 first, so the image with the same id is suppressed although it comes
    // through the other call.
    logger->writeOnce(LogLevel::Info, u"text first", 7);
    logger->writeImageOnce(LogLevel::Info, Image(2, 2, Color(9, 9, 9)), u"image second", 7);
    logger->writeImage(LogLevel::Debug, Image(2, 2, Color(9, 9, 9)), u"filtered");
    // Proves that the page is being written at all; without it the two absences below would say
    // little.
    EXPECT_NE(page().find("text first"), std::string::npos);
    EXPECT_EQ(page().find("image second"), std::string::npos);
    EXPECT_EQ(page().find("filtered"), std::string::npos);
}
