// The image bridge: files saved and read back through it.
#include "engine/core/BinaryReader.hpp"
#include "engine/core/ByteArray.hpp"
#include "engine/core/MemoryWriter.hpp"
#include "engine/image/AnimatedGIFWriter.hpp"
#include "engine/image/CGDIPlus.hpp"
#include "engine/image/TIFFCodec.hpp"
#include "tests/image/support/ImageSamples.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <gtest/gtest.h>

namespace sorv {
namespace {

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

    const FilePath gif = test::PathText(folder / "deep" / "picture.gif");
    ASSERT_TRUE(bridge.saveGIF(gif, image));
    BinaryReader gifReader(gif);
    EXPECT_TRUE(test::SameImage(bridge.decode(gifReader), image));

    const FilePath tiff = test::PathText(folder / "picture.tiff");
    ASSERT_TRUE(bridge.saveTIFF(tiff, image));
    EXPECT_TRUE(test::SameImage(Image(tiff), image));

    MemoryWriter writer;
    ASSERT_TRUE(bridge.encodeTIFF(writer, image));
    ByteArray encoded = writer.takeBytes();
    EXPECT_TRUE(test::SameImage(DecodeTIFF(encoded), image));
    ASSERT_TRUE(bridge.encodeGIF(writer, image));
    ByteArray encodedGIF = writer.takeBytes();
    EXPECT_TRUE(test::SameImage(bridge.decode(encodedGIF), image));

    EXPECT_FALSE(bridge.saveGIF(test::PathText(folder / "empty.gif"), Image()));
    EXPECT_FALSE(bridge.saveTIFF(test::PathText(folder / "empty.tiff"), Image()));
    EXPECT_FALSE(std::filesystem::exists(folder / "empty.gif"));
    EXPECT_FALSE(bridge.saveGIF(u"/proc/no-such-folder/picture.gif", image));
}

TEST(GDIPlusBridge, AnimatedFramesUpToTheBudget)
{
    const auto path = test::NewScratchFolder() / "three.gif";
    AnimatedGIFWriter writer;
    writer.setDither(false);
    ASSERT_TRUE(writer.open(test::PathText(path), {8, 8}));
    const Color colours[3] = {Color(255, 0, 0), Color(0, 255, 0), Color(0, 0, 255)};
    for (const Color colour : colours)
    {
        ASSERT_TRUE(writer.writeFrame(Image(8, 8, colour), 3));
    }
    ASSERT_TRUE(writer.close());

    test::LogCapture log;
    const Array<Image> all = CGDIPlus().loadAnimatedGIF(test::PathText(path));
    ASSERT_EQ(all.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(test::SameImage(all[i], Image(8, 8, colours[i]))) << i;
    }
    EXPECT_TRUE(log.lines().empty());

    const Array<Image> two = CGDIPlus(2 * 64).loadAnimatedGIF(test::PathText(path));
    EXPECT_EQ(two.size(), 2u);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);

    EXPECT_TRUE(CGDIPlus().loadAnimatedGIF(test::PathText(path.parent_path() / "missing.gif")).empty());
}

} // namespace
} // namespace sorv
