// The image bridge: files saved and read back through it.
#include "engine/core/BinaryReader.hpp"
#include "engine/core/ByteArray.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/MemoryWriter.hpp"
#include "engine/image/AnimatedGIFWriter.hpp"
#include "engine/image/CGDIPlus.hpp"
#include "engine/image/TIFFCodec.hpp"
#include "tests/image/support/Fixtures.hpp"
#include "tests/image/support/Giflib.hpp"
#include "tests/image/support/ImageSamples.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <gtest/gtest.h>

namespace sorv {
namespace {

// Two colours fit any GIF palette, so even a GIF can hold this image without loss, and the tests
// can compare pixels exactly.
Image Checker(uint32 width, uint32 height)
{
    Image image(width, height);
    for (uint32 y = 0; y < height; ++y)
    {
        for (uint32 x = 0; x < width; ++x)
        {
            image[y][x] = (x + y) % 2 ? Color(250, 10, 20) : Color(5, 60, 200);
        }
    }
    return image;
}

TEST(GDIPlusBridge, SavesReadBackExactly)
{
    CGDIPlus bridge;
    ASSERT_TRUE(bridge.init());
    const auto folder = test::NewScratchFolder();
    const Image image = Checker(9, 7);

    // The test does not create the folder "deep" itself, so saving has to make the missing parent
    // folder.
    const FilePath gif = test::PathText(folder / "deep" / "picture.gif");
    ASSERT_TRUE(bridge.saveGIF(gif, image));
    BinaryReader gifReader(gif);
    EXPECT_TRUE(test::SameImage(bridge.decode(gifReader), image));

    const FilePath tiff = test::PathText(folder / "picture.tiff");
    ASSERT_TRUE(bridge.saveTIFF(tiff, image));
    EXPECT_TRUE(test::SameImage(Image(tiff), image));

    MemoryWriter writer;
    ASSERT_TRUE(bridge.encodeTIFF(writer, image));
    // The bytes are taken out before the writer is used again for the GIF, which keeps the two
    // encoded files in separate buffers.
    ByteArray encoded = writer.takeBytes();
    EXPECT_TRUE(test::SameImage(DecodeTIFF(encoded), image));
    ASSERT_TRUE(bridge.encodeGIF(writer, image));
    ByteArray encodedGIF = writer.takeBytes();
    EXPECT_TRUE(test::SameImage(bridge.decode(encodedGIF), image));

    EXPECT_FALSE(bridge.saveGIF(test::PathText(folder / "empty.gif"), Image()));
    EXPECT_FALSE(bridge.saveTIFF(test::PathText(folder / "empty.tiff"), Image()));
    // A refused save must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "empty.gif"));
    // Linux does not let a folder be created under /proc, so this save fails for a reason other
    // than the image.
    EXPECT_FALSE(bridge.saveGIF(u"/proc/no-such-folder/picture.gif", image));
}

TEST(GDIPlusBridge, AnimatedFramesUpToTheBudget)
{
    const auto path = test::NewScratchFolder() / "three.gif";
    AnimatedGIFWriter writer;
    // The frames are compared exactly below, so no dithering may disturb their flat colours.
    writer.setDither(false);
    ASSERT_TRUE(writer.open(test::PathText(path), {8, 8}));
    const Color colours[3] = {Color(255, 0, 0), Color(0, 255, 0), Color(0, 0, 255)};
    for (const Color colour : colours)
    {
        ASSERT_TRUE(writer.writeFrame(Image(8, 8, colour), 3));
    }
    // The file has to be closed before it is read, since a GIF ends with a trailer.
    ASSERT_TRUE(writer.close());

    // The capture starts after the file is written, so it holds just the lines of the loads that
    // follow.
    test::LogCapture log;
    const Array<Image> all = CGDIPlus().loadAnimatedGIF(test::PathText(path));
    ASSERT_EQ(all.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(test::SameImage(all[i], Image(8, 8, colours[i]))) << i;
    }
    EXPECT_TRUE(log.lines().empty());

    // The argument is a budget in pixels. A frame is 8 x 8 = 64, so 128 pays for two frames, and
    // the third is dropped with a warning.
    const Array<Image> two = CGDIPlus(2 * 64).loadAnimatedGIF(test::PathText(path));
    EXPECT_EQ(two.size(), 2u);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);

    // The capture still holds the warning from the load above, so the check is for one line more
    // than before.
    const std::size_t before = log.lines().size();
    EXPECT_TRUE(CGDIPlus().loadAnimatedGIF(test::PathText(path.parent_path() / "missing.gif")).empty());
    EXPECT_EQ(log.lines().size(), before + 1) << "the reader's line alone";
}

// Building from a range keeps zero bytes, which are common in these files and would end a C string
// early.
std::string Text(const test::Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Two 4 x 4 frames, red then green, as giflib writes them.
std::string TwoFrameGIF()
{
    test::GiflibFile file;
    file.width = 4;
    file.height = 4;
    file.globalPalette = {Color(255, 0, 0), Color(0, 255, 0)};
    for (uint8 index : {0, 1})
    {
        test::GiflibFrame frame;
        frame.width = 4;
        frame.height = 4;
        // The 16 indices cover the 4 x 4 frame, and index 0 or 1 picks red or green from the
        // global palette.
        frame.indices.assign(16, index);
        file.frames.push_back(frame);
    }
    return Text(test::WriteWithGiflib(file));
}

// When text is null the level is not looked at, because ExpectOneLine returns before it compares
// anything.
struct ExpectedLine
{
    LogLevel level;
    const char16_t* text; // nullptr: no line
};

// Each file is loaded twice, once as a single image and once as an animation. The two loads have
// separate expectations, because the same damage can leave one whole and stop the other.
struct BrokenFile
{
    const char* name;
    std::string bytes;
    bool imageLoads;
    ExpectedLine imageLine;
    std::size_t frames;
    ExpectedLine animationLine;
};

void ExpectOneLine(const test::LogCapture& log, const ExpectedLine& expected, const std::string& path)
{
    const std::vector<test::LoggedLine> lines = log.lines();
    if (expected.text == nullptr)
    {
        EXPECT_TRUE(lines.empty()) << (lines.empty() ? "" : ToUTF8(lines[0].text));
        return;
    }
    // The count is asserted first because the checks below index the single line. That line must
    // carry the level, the message and the path of the file.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, expected.level);
    EXPECT_TRUE(lines[0].text.includes(StringView(expected.text))) << ToUTF8(lines[0].text);
    EXPECT_TRUE(lines[0].text.includes(FromUTF8(path))) << ToUTF8(lines[0].text);
}

TEST(GDIPlusBridge, BrokenFilesLoadWhatIsWholeWithOneLine)
{
    const std::string gif = TwoFrameGIF();
    const ByteArray encodedPNG = Checker(16, 16).encodePNG(248);
    const std::string png(reinterpret_cast<const char*>(encodedPNG.data()), std::size_t(encodedPNG.size()));
    test::TIFFLayout grey;
    // One sample a pixel makes the four data bytes a complete 2 x 2 image. The file is refused for
    // its layout and not for being cut short.
    grey.width = 2;
    grey.height = 2;
    grey.samplesPerPixel = 1;
    grey.photometric = 1;
    grey.data = {0, 80, 160, 240};
    std::string noise = "GIF89a";
    for (int i = 0; i < 40; ++i)
    {
        // The formula gives the same bytes on every run. The first four are 31, 128, 225 and 71,
        // which a GIF header reads as a screen of 32799 x 18401.
        noise.push_back(static_cast<char>((i * 97 + 31) % 251));
    }

    constexpr ExpectedLine None{LogLevel::Info, nullptr};
    constexpr ExpectedLine Unsupported{LogLevel::Fail, u"は対応している画像形式ではありません。"};
    constexpr ExpectedLine NotGIF{LogLevel::Fail, u"を GIF として読み込めませんでした。"};
    constexpr ExpectedLine Damaged{LogLevel::Warning, u"は途中で壊れているため、最初の"};
    // The message shows how far recognition got. Fifteen bytes contain the whole eight-byte PNG
    // signature but still count as an unsupported format, while half a PNG is named as a PNG.
    // Dropping 8 bytes of the GIF cuts into its second frame, so one frame is left with a warning.
    // Dropping 1 byte removes just the trailer, and both frames load without a line.
    const BrokenFile cases[] = {
        {"empty", "", false, Unsupported, 0, NotGIF},
        {"fifteen bytes", png.substr(0, 15), false, Unsupported, 0, NotGIF},
        {"noise after the signature",
         noise,
         false,
         {LogLevel::Fail, u"を GIF 画像として読み込めませんでした。"},
         0,
         NotGIF},
        {"cut in frame 2", gif.substr(0, gif.size() - 8), true, None, 1, Damaged},
        {"no trailer", gif.substr(0, gif.size() - 1), true, None, 2, None},
        {"cut PNG",
         png.substr(0, png.size() / 2),
         false,
         {LogLevel::Fail, u"を PNG 画像として読み込めませんでした。"},
         0,
         NotGIF},
        {"grey TIFF",
         Text(test::MakeTIFF(grey)),
         false,
         {LogLevel::Fail, u"を TIFF 画像として読み込めませんでした。"},
         0,
         NotGIF},
    };
    const auto folder = test::NewScratchFolder();
    for (const BrokenFile& file : cases)
    {
        SCOPED_TRACE(file.name);
        // The extension .bin says nothing about the content, so the format has to be found from
        // the bytes.
        const auto path = folder / (std::string(file.name) + ".bin");
        test::WriteFileBytes(path, file.bytes);
        {
            // Each load has a capture in its own scope, so a line from the first cannot be counted
            // for the second.
            test::LogCapture log;
            const Image image(test::PathText(path));
            EXPECT_EQ(!image.isEmpty(), file.imageLoads);
            if (file.imageLoads)
            {
                // The files that load are both cut from the two-frame GIF, and a single image is
                // its first frame, the red one.
                EXPECT_TRUE(test::SameImage(image, Image(4, 4, Color(255, 0, 0))));
            }
            ExpectOneLine(log, file.imageLine, path.string());
        }
        {
            test::LogCapture log;
            const Array<Image> frames = CGDIPlus().loadAnimatedGIF(test::PathText(path));
            EXPECT_EQ(frames.size(), file.frames);
            ExpectOneLine(log, file.animationLine, path.string());
            // This holds for the file cut in frame 2, whose warning must also state how many
            // frames were kept: one.
            if (file.frames != 0 && file.animationLine.text != nullptr)
            {
                EXPECT_TRUE(log.lines()[0].text.includes(FormatWith(u"最初の {} フレーム", uint32(file.frames))));
            }
        }
    }
}

} // namespace
} // namespace sorv
