// GIF decoding and composition over files that giflib writes, and TIFF
// written by libtiff read back.
#include "engine/core/ByteArray.hpp"
#include "engine/core/MemoryWriter.hpp"
#include "engine/image/CompressedDataBound.hpp"
#include "engine/image/GIFCodec.hpp"
#include "engine/image/ImageCodecs.hpp"
#include "engine/image/TIFFCodec.hpp"

#include "tests/image/support/Fixtures.hpp"
#include "tests/image/support/Giflib.hpp"
#include "tests/image/support/ImageSamples.hpp"
#include "tests/image/support/TestStreams.hpp"

#include <gtest/gtest.h>

namespace sorv {
namespace {

using test::Bytes;
using test::GiflibFile;
using test::GiflibFrame;

const Color GIFRed(255, 0, 0);
const Color GIFGreen(0, 255, 0);
const Color GIFBlue(0, 0, 255);
const Color GIFWhite(255, 255, 255);
// Alpha 0 marks a pixel that no frame has painted or that a disposal has cleared.
const Color GIFNone(0, 0, 0, 0);

// A global table: 0 red, 1 green, 2 blue, 3 white.
GiflibFile GIFScreen(int32 width, int32 height)
{
    GiflibFile file;
    file.width = width;
    file.height = height;
    file.globalPalette = {GIFRed, GIFGreen, GIFBlue, GIFWhite};
    return file;
}

// The frame is one colour throughout, given as an index into its own palette or else the global
// one. The default disposal, 1, leaves the frame in place for the next.
GiflibFrame FlatFrame(int32 left, int32 top, int32 width, int32 height, uint8 index, int32 disposal = 1)
{
    GiflibFrame frame;
    frame.left = left;
    frame.top = top;
    frame.width = width;
    frame.height = height;
    // The cast comes before the multiplication, so the product is computed in std::size_t and not
    // in int32.
    frame.indices.assign(std::size_t(width) * height, index);
    frame.disposal = disposal;
    return frame;
}

Image PaintedImage(uint32 width, uint32 height, Color fill, std::initializer_list<std::pair<Point, Color>> pixels = {})
{
    Image image(width, height, fill);
    for (const auto& [at, colour] : pixels)
    {
        // Points are given as x, y while an image is indexed by row first.
        image[uint32(at.y)][uint32(at.x)] = colour;
    }
    return image;
}

Array<Image> DecodedFrames(const Bytes& bytes)
{
    // The braces matter: with parentheses this line would declare a function that takes a
    // parameter called bytes. The inner Bytes makes a copy, so the caller's buffer stays usable.
    ByteArray reader{Bytes(bytes)};
    return DecodeGIFFrames(reader).frames;
}

Image DecodedFirst(const Bytes& bytes)
{
    ByteArray reader{Bytes(bytes)};
    // No format is named, so it is found from the bytes. The TIFF test at the end uses this helper
    // for that reason.
    return DecodeImage(reader, ImageFormat::Unspecified);
}

TEST(GIFDecoder, TransparentIndexKeepsWhatIsBelow)
{
    GiflibFile file = GIFScreen(3, 2);
    GiflibFrame first = FlatFrame(0, 0, 3, 2, 0);
    first.indices[1] = 2;
    first.transparentIndex = 2;
    GiflibFrame second = FlatFrame(0, 0, 3, 2, 1);
    second.indices[0] = 3;
    second.transparentIndex = 3;
    file.frames = {first, second};
    const Bytes bytes = test::WriteWithGiflib(file);

    // Nothing lies below the first frame, so its transparent pixel stays empty. Painting it by its
    // palette entry would give blue.
    const Image shownFirst = PaintedImage(3, 2, GIFRed, {{{1, 0}, GIFNone}});
    EXPECT_TRUE(test::SameImage(DecodedFirst(bytes), shownFirst));
    const Array<Image> frames = DecodedFrames(bytes);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(test::SameImage(frames[0], shownFirst));
    // The second frame lets the red below show through at its own transparent pixel, and it covers
    // the pixel that the first frame left empty.
    EXPECT_TRUE(test::SameImage(frames[1], PaintedImage(3, 2, GIFGreen, {{{0, 0}, GIFRed}})));
}

TEST(GIFDecoder, FramesAtOffsetsAreClippedToTheScreen)
{
    GiflibFile file = GIFScreen(5, 4);
    // The frame reaches to column 7 and row 5 on a screen of 5 x 4, so just its top left 2 x 2
    // pixels are visible.
    GiflibFrame local = FlatFrame(3, 2, 4, 3, 0);
    // Index 0 is blue here and red in the global table. The third frame uses index 3, which this
    // table does not have, so the local table must not outlive its frame.
    local.palette = {GIFBlue, GIFWhite};
    file.frames = {FlatFrame(0, 0, 5, 4, 0), local, FlatFrame(1, 1, 1, 1, 3)};
    const Array<Image> frames = DecodedFrames(test::WriteWithGiflib(file));
    ASSERT_EQ(frames.size(), 3u);
    Image expected = PaintedImage(5, 4, GIFRed);
    for (uint32 y = 2; y < 4; ++y)
    {
        for (uint32 x = 3; x < 5; ++x)
        {
            expected[y][x] = GIFBlue;
        }
    }
    EXPECT_TRUE(test::SameImage(frames[1], expected));
    // Frames build on each other, so the blue corner from the second frame is still expected under
    // the third.
    expected[1][1] = GIFWhite;
    EXPECT_TRUE(test::SameImage(frames[2], expected));
}

TEST(GIFDecoder, InterlacedRowsArePlaced)
{
    GiflibFile file = GIFScreen(2, 11);
    // Eleven rows put something in each of the four interlace passes: rows 0 and 8, then 4, then
    // 2, 6 and 10, then the odd rows.
    GiflibFrame frame = FlatFrame(0, 0, 2, 11, 0);
    frame.interlaced = true;
    for (int32 y = 0; y < 11; ++y)
    {
        // The two columns together differ for each row, so a misplaced row shows up. Row 6, for
        // example, is index 2 beside index 1.
        frame.indices[std::size_t(y) * 2] = uint8(y % 4);
        frame.indices[std::size_t(y) * 2 + 1] = uint8((y / 4) % 4);
    }
    file.frames = {frame};
    const Image image = DecodedFirst(test::WriteWithGiflib(file));
    ASSERT_EQ(image.height(), 11u);
    for (uint32 y = 0; y < 11; ++y)
    {
        EXPECT_EQ(image[y][0], file.globalPalette[y % 4]) << y;
        EXPECT_EQ(image[y][1], file.globalPalette[(y / 4) % 4]) << y;
    }
}

TEST(GIFDecoder, EachDisposalShapesTheNextFrame)
{
    // A red screen, a green square over it with the disposal, then one
    // white pixel elsewhere: the third frame shows what the disposal left.
    struct Case
    {
        int32 disposal;
        Color square;
    };
    // Disposals 0 and 1 leave the square, 2 clears its area to transparent, and 3 brings back the
    // red that was there before it.
    for (const Case& c : {Case{0, GIFGreen}, Case{1, GIFGreen}, Case{2, GIFNone}, Case{3, GIFRed}})
    {
        GiflibFile file = GIFScreen(4, 4);
        file.frames = {FlatFrame(0, 0, 4, 4, 0), FlatFrame(1, 1, 2, 2, 1, c.disposal), FlatFrame(3, 3, 1, 1, 3)};
        const Array<Image> frames = DecodedFrames(test::WriteWithGiflib(file));
        ASSERT_EQ(frames.size(), 3u) << c.disposal;
        // A disposal takes effect after its own frame has been shown, so the second frame looks
        // the same in all four cases.
        EXPECT_TRUE(test::SameImage(
            frames[1], PaintedImage(4, 4, GIFRed,
                                    {{{1, 1}, GIFGreen}, {{2, 1}, GIFGreen}, {{1, 2}, GIFGreen}, {{2, 2}, GIFGreen}})))
            << c.disposal;
        EXPECT_TRUE(test::SameImage(
            frames[2],
            PaintedImage(
                4, 4, GIFRed,
                {{{1, 1}, c.square}, {{2, 1}, c.square}, {{1, 2}, c.square}, {{2, 2}, c.square}, {{3, 3}, GIFWhite}})))
            << c.disposal;
    }
}

// 35 bytes that declare a 40000 x 40000 screen and frame.
Bytes HugeDeclaration(uint16 side)
{
    Bytes bytes = {'G', 'I', 'F', '8', '9', 'a'};
    test::AppendLE16(bytes, side);
    test::AppendLE16(bytes, side);
    bytes.insert(bytes.end(), {0x80, 0, 0, 0, 0, 0, 0, 0, 0});
    bytes.push_back(0x2C);
    test::AppendLE16(bytes, 0);
    test::AppendLE16(bytes, 0);
    test::AppendLE16(bytes, side);
    test::AppendLE16(bytes, side);
    // The compressed data is one block of two bytes, far too little for the declared size. The
    // zero after it ends the data and 0x3B ends the file.
    bytes.insert(bytes.end(), {0, 2, 2, 0x4C, 0x01, 0, 0x3B});
    return bytes;
}

TEST(GIFDecoder, DeclarationsTheDataCannotHoldAreRefused)
{
    EXPECT_EQ(HugeDeclaration(40000).size(), 35u);
    EXPECT_TRUE(DecodedFirst(HugeDeclaration(40000)).isEmpty());
    // A side of 8192 is within the size limit, so here the refusal has to come from comparing the
    // pixel count with the length of the data.
    EXPECT_TRUE(DecodedFirst(HugeDeclaration(8192)).isEmpty());
    EXPECT_TRUE(DecodedFrames(HugeDeclaration(8192)).empty());
    // The 67108864 pixels would need over three million from each of 20 bytes. With 4096 bytes it
    // is 16384 from each, which the bound lets through.
    EXPECT_FALSE(imageImpl::GIFDataCanHold(20, 8192 * 8192));
    EXPECT_TRUE(imageImpl::GIFDataCanHold(4096, 8192 * 8192));

    // The best compression there is still decodes: one colour, written by
    // the engine's encoder.
    MemoryWriter writer;
    ASSERT_TRUE(EncodeGIF(Image(2048, 2048, GIFGreen), writer));
    const Bytes flat = test::TakeBytes(writer);
    EXPECT_TRUE(imageImpl::GIFDataCanHold(flat.size(), 2048 * 2048));
    EXPECT_TRUE(test::SameImage(DecodedFirst(flat), Image(2048, 2048, GIFGreen)));
}

TEST(GIFDecoder, BrokenFilesGiveTheWholeFramesBefore)
{
    GiflibFile file = GIFScreen(4, 4);
    file.frames = {FlatFrame(0, 0, 4, 4, 1), FlatFrame(0, 0, 4, 4, 2)};
    const Bytes whole = test::WriteWithGiflib(file);
    // Eight bytes from the end lies inside the second frame's data, past the whole of the first.
    Bytes cut(whole.begin(), whole.end() - 8);
    EXPECT_FALSE(DecodedFirst(cut).isEmpty()) << "the first frame is whole";
    ByteArray cutReader{Bytes(cut)};
    const GIFFrames read = DecodeGIFFrames(cutReader);
    EXPECT_EQ(read.stop, GIFStop::Damage);
    ASSERT_EQ(read.frames.size(), 1u) << "the frame cut short is left out";
    EXPECT_TRUE(test::SameImage(read.frames[0], Image(4, 4, GIFGreen)));

    // The frame is a single pixel, so it is the width of the screen that gets this file refused.
    GiflibFile wide = GIFScreen(8193, 1);
    wide.frames = {FlatFrame(0, 0, 1, 1, 0)};
    EXPECT_TRUE(DecodedFirst(test::WriteWithGiflib(wide)).isEmpty());
    GiflibFile noFrames = GIFScreen(2, 2);
    EXPECT_TRUE(DecodedFirst(test::WriteWithGiflib(noFrames)).isEmpty());
    EXPECT_TRUE(DecodedFirst(Bytes{'G', 'I', 'F', '8', '9', 'a', 1}).isEmpty());
}

TEST(GIFDecoder, AFileWithoutItsTrailerReadsWhole)
{
    GiflibFile file = GIFScreen(4, 4);
    file.frames = {FlatFrame(0, 0, 4, 4, 1), FlatFrame(0, 0, 4, 4, 2)};
    const Bytes whole = test::WriteWithGiflib(file);
    // This makes sure that the last byte is the trailer, so that dropping it removes nothing else.
    ASSERT_EQ(whole.back(), 0x3B);
    ByteArray reader{Bytes(whole.begin(), whole.end() - 1)};
    const GIFFrames read = DecodeGIFFrames(reader);
    EXPECT_EQ(read.stop, GIFStop::End);
    ASSERT_EQ(read.frames.size(), 2u);
    EXPECT_TRUE(test::SameImage(read.frames[1], Image(4, 4, GIFBlue)));

    // A trailing extension cut short is still damage.
    Bytes cutExtension(whole.begin(), whole.end() - 1);
    // The extension announces four bytes of content and the file ends after one. Both frames come
    // before it and are kept.
    cutExtension.insert(cutExtension.end(), {0x21, 0xF9, 4, 0});
    ByteArray cutReader{std::move(cutExtension)};
    const GIFFrames cut = DecodeGIFFrames(cutReader);
    EXPECT_EQ(cut.stop, GIFStop::Damage);
    EXPECT_EQ(cut.frames.size(), 2u);
}

TEST(GIFDecoder, AnimationsStopAtThePixelBudget)
{
    GiflibFile file = GIFScreen(16, 16);
    file.frames = {FlatFrame(0, 0, 16, 16, 0), FlatFrame(0, 0, 16, 16, 1), FlatFrame(0, 0, 16, 16, 2)};
    ByteArray reader{test::WriteWithGiflib(file)};
    // Each frame is 16 x 16 = 256 pixels, so two use up the 512 exactly and are still allowed. The
    // third would make 768, and the stop is reported as Budget and not as Damage.
    const GIFFrames read = DecodeGIFFrames(reader, 2 * 256);
    EXPECT_EQ(read.stop, GIFStop::Budget);
    ASSERT_EQ(read.frames.size(), 2u);
    EXPECT_TRUE(test::SameImage(read.frames[1], Image(16, 16, GIFGreen)));
}

TEST(TIFFEncoder, RoundTripIsExactWithAlpha)
{
    const Image image = test::Gradient(37, 23);
    MemoryWriter writer;
    ASSERT_TRUE(EncodeTIFF(image, writer));
    const Bytes bytes = test::TakeBytes(writer);
    // The file is read once by the TIFF decoder directly and once with its format found from the
    // bytes, and both must give the same pixels.
    EXPECT_TRUE(test::SameImage(test::DecodeWith(DecodeTIFF, bytes), image));
    EXPECT_TRUE(test::SameImage(DecodedFirst(bytes), image));

    EXPECT_FALSE(EncodeTIFF(Image(), writer));
    test::LimitedWriter full(100);
    EXPECT_FALSE(EncodeTIFF(image, full));
}

} // namespace
} // namespace sorv
