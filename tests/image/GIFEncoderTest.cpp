// The GIF encoder and the animated writer, read back by giflib.
#include "engine/core/MemoryWriter.hpp"
#include "engine/image/AnimatedGIFWriter.hpp"
#include "engine/image/GIFCodec.hpp"
#include "engine/image/GIFFrameEncoder.hpp"
#include "engine/image/GIFLZW.hpp"
#include "engine/image/GIFPalette.hpp"

#include "tests/image/support/Giflib.hpp"
#include "tests/image/support/ImageSamples.hpp"
#include "tests/image/support/TestStreams.hpp"
#include "tests/support/FileSizeLimit.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace sorv {
namespace {

using test::Bytes;
using test::GiflibFile;
using test::ReadWithGiflib;
using test::TakeBytes;

// 255 colours that differ in every channel, each on `copies` pixels in a
// shuffled order: the median cut then gives each colour an entry of its own.
Image DistinctColours(uint32 width, uint32 height, uint32 colours, uint32 seed)
{
    // Pixel positions are shuffled, not the colours, so a reader that wrongly relies on
    // neighbouring pixels being alike is caught. The fixed seed keeps the image the same from run
    // to run.
    std::vector<uint32> order(std::size_t{width} * height);
    std::iota(order.begin(), order.end(), 0u);
    std::shuffle(order.begin(), order.end(), std::mt19937(seed));
    Image image(width, height);
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        // Cuts the shuffled positions into equal runs, one for each colour. With 51 x 20 = 1020
        // pixels and 255 colours, positions 0 to 3 give k = 0, position 4 gives 1 and position
        // 1019 gives 254. Keep `colours` at 255 or below, or 254 - k wraps. The blue value wraps
        // past 255 too, but 7 is odd, so no two k below 256 share a blue.
        const uint32 k = static_cast<uint32>(i * colours / order.size());
        image.data()[order[i]] = Color(uint8(k), uint8(254 - k), uint8(k * 7), 255);
    }
    return image;
}

// The colours a reader shows for one independent frame.
Image ShownFrame(const GiflibFile& file, std::size_t frame)
{
    // A missing frame throws here, which gtest reports as a failure of the running test, so
    // callers that did not check the frame count first do not read past the end.
    const test::GiflibFrame& f = file.frames.at(frame);
    Image image(static_cast<uint32>(f.width), static_cast<uint32>(f.height));
    for (std::size_t i = 0; i < f.indices.size(); ++i)
    {
        // Transparent pixels become zero in all four channels, the value that tests expect for a
        // pixel that shows nothing. What an earlier frame left on the canvas is not blended in, so
        // a difference frame with transparent pixels does not come out as a viewer would show it.
        image.data()[i] = f.indices[i] == f.transparentIndex ? Color(0, 0, 0, 0) : file.colourOf(f, f.indices[i]);
    }
    return image;
}

// A file giflib rejects is recorded as a failure with giflib's reason, but the test goes on with
// an empty GiflibFile. Callers therefore check the number of frames with ASSERT, or use at(),
// before they index one.
GiflibFile ReadBack(const Bytes& bytes)
{
    std::string error;
    std::optional<GiflibFile> file = ReadWithGiflib(bytes, &error);
    EXPECT_TRUE(file.has_value()) << error;
    return file.value_or(GiflibFile{});
}

Bytes EncodedGIF(const Image& image)
{
    MemoryWriter writer;
    EXPECT_TRUE(EncodeGIF(image, writer));
    return TakeBytes(writer);
}

// Entry 0 is kept for transparency, which leaves 255 entries for colours at depth 8. Up to that
// many opaque colours must survive without any loss, so the comparison is exact. A still image
// also carries no loop count and no delay, and ends with the GIF trailer byte 0x3B.
TEST(GIFEncoder, FewOpaqueColoursDecodeExactly)
{
    struct Case
    {
        const char* name;
        Image image;
    };
    const Case cases[] = {
        {"255 colours", DistinctColours(51, 20, 255, 1)},
        {"17 colours", DistinctColours(17, 9, 17, 2)},
        {"one colour", Image(5, 3, Color(10, 200, 30))},
        // Noise of 65280 indices fills the LZW dictionary some 16 times.
        {"255 colours of noise", DistinctColours(255, 256, 255, 3)},
    };
    for (const Case& c : cases)
    {
        const Bytes bytes = EncodedGIF(c.image);
        const GiflibFile file = ReadBack(bytes);
        ASSERT_EQ(file.frames.size(), 1u) << c.name;
        EXPECT_TRUE(test::SameImage(ShownFrame(file, 0), c.image)) << c.name;
        EXPECT_FALSE(file.loopCount.has_value()) << c.name;
        EXPECT_EQ(file.frames[0].delay, 0) << c.name;
        EXPECT_EQ(bytes.back(), 0x3B) << c.name;
    }
}

TEST(GIFEncoder, LZWOfEveryIndexSurvivesDictionaryResets)
{
    // Random indices over the whole byte, decoded by giflib: the dictionary
    // fills many times and each reset continues at depth + 1 bits.
    std::mt19937 random(7);
    // The index to encode sits in the fourth byte of each four-byte pixel, where alpha would be.
    // The other three bytes stay 0, so an encoder that read the wrong byte would return only
    // zeros.
    std::vector<uint8> pixels(256 * 256 * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4)
    {
        pixels[i + 3] = static_cast<uint8>(random() % 256);
    }
    // A bare GIF around the raw LZW data: one 256 x 256 image with its own palette of 256 entries.
    // The palette can stay black because the test compares indices, not colours. AppendLZWData has
    // to supply everything between the palette and the trailer, the minimum code size and the
    // block terminator included, as nothing else is added here.
    Bytes file = {'G', 'I', 'F', '8', '9', 'a', 0, 1, 0, 1, 0, 0, 0, 0x2C, 0, 0, 0, 0, 0, 1, 0, 1, 0x87};
    file.resize(file.size() + 256 * 3, 0);
    gif::LZWDictionary dictionary;
    gif::AppendLZWData(pixels.data(), 256 * 256, 8, dictionary, file);
    file.push_back(0x3B);
    const GiflibFile read = ReadBack(file);
    ASSERT_EQ(read.frames.size(), 1u);
    for (std::size_t i = 0; i < read.frames[0].indices.size(); ++i)
    {
        ASSERT_EQ(read.frames[0].indices[i], pixels[i * 4 + 3]) << i;
    }
}

TEST(GIFPalette, OneColourFillsEveryEntryAndMapsToTheLast)
{
    std::vector<uint8> pixels;
    for (int i = 0; i < 300; ++i)
    {
        pixels.insert(pixels.end(), {40, 80, 120, 255});
    }
    // However the cut divides 300 equal pixels, each part still averages to the same colour, so
    // entries 1 to 255 are filled rather than left at zero. Entry 0 stays black, as it is not a
    // colour of the image.
    const gif::GIFPalette palette = gif::BuildPalette(pixels.data(), 300, 8, false);
    for (int entry = 1; entry < 256; ++entry)
    {
        ASSERT_EQ(Color(palette.red[entry], palette.green[entry], palette.blue[entry]), Color(40, 80, 120)) << entry;
    }
    EXPECT_EQ(Color(palette.red[0], palette.green[0], palette.blue[0]), Color(0, 0, 0));
    int32 best = 1;
    // `best` and `distance` are read as the result so far and then updated. The start lies above
    // any distance between two 8-bit colours, so the first entry compared can win. With 255 exact
    // matches the answer 255 shows that the last of several equal entries is chosen.
    int32 distance = 1000000;
    gif::FindNearestEntry(palette, 40, 80, 120, best, distance);
    EXPECT_EQ(best, 255);
    EXPECT_EQ(distance, 0);
}

TEST(GIFPalette, DitheringKeepsTheDarkestAndBrightestColours)
{
    // Two pixels for each of the 255 entries: the lowest cell holds 0 and
    // 50, the highest 200 and 255.
    std::vector<uint8> values = {0, 50, 200, 255};
    for (int i = 0; i < 506; ++i)
    {
        // Runs from 51 at i = 0 to 199 at i = 505, so these values stay strictly between 50 and
        // 200. With the first four that makes 510 values, two for each of the 255 entries.
        values.push_back(static_cast<uint8>(51 + i * 148 / 505));
    }
    std::vector<uint8> pixels;
    for (const uint8 v : values)
    {
        pixels.insert(pixels.end(), {v, v, v, 255});
    }
    // Taken before the first build, so the second one starts from the same pixels whatever the
    // first does to its buffer.
    std::vector<uint8> copy = pixels;
    const gif::GIFPalette dithered = gif::BuildPalette(pixels.data(), values.size(), 8, true);
    EXPECT_EQ(dithered.red[1], 0);
    EXPECT_EQ(dithered.red[255], 255);
    const gif::GIFPalette plain = gif::BuildPalette(copy.data(), values.size(), 8, false);
    // Without dithering an entry is the mean of its cell: (0 + 50) / 2 = 25 and (200 + 255) / 2 =
    // 227.5, rounded to 228. With dithering the two end entries keep the extremes 0 and 255
    // instead, because mixing entries cannot show a value outside their range.
    EXPECT_EQ(plain.red[1], 25);
    EXPECT_EQ(plain.red[255], 228);
}

TEST(GIFEncoder, PixelsBelowFullAlphaAreTransparent)
{
    Image image = test::Gradient(32, 16);
    for (Color& pixel : image)
    {
        // 254 is the highest alpha that is not opaque. Capping there shows that the encoder draws
        // only pixels with alpha 255 and has no threshold lower down.
        pixel.a = std::min<uint8>(pixel.a, 254);
    }
    const GiflibFile file = ReadBack(EncodedGIF(image));
    ASSERT_EQ(file.frames.size(), 1u);
    EXPECT_EQ(file.frames[0].transparentIndex, 0);
    EXPECT_TRUE(
        std::all_of(file.frames[0].indices.begin(), file.frames[0].indices.end(), [](uint8 i) { return i == 0; }));
}

// One call of writeFrame. Mode 2 encodes the difference from what is already shown, mode 3 a frame
// that stands alone.
struct FrameWrite
{
    Image image;
    int32 mode;
    bool dither;
};

// Runs the whole begin, writeFrame, end sequence and reads the result back. The first frame sets
// the canvas size, so the list must not be empty and the frames must share one size, as the
// encoder refuses any other.
GiflibFile EncodeFrames(const std::vector<FrameWrite>& frames)
{
    MemoryWriter writer;
    GIFFrameEncoder encoder;
    EXPECT_TRUE(encoder.begin(writer, frames[0].image.width(), frames[0].image.height(), true));
    for (const FrameWrite& f : frames)
    {
        EXPECT_TRUE(encoder.writeFrame(reinterpret_cast<const uint8*>(f.image.data()), f.image.width(),
                                       f.image.height(), 4, f.mode, 8, f.dither));
    }
    EXPECT_TRUE(encoder.end());
    return ReadBack(TakeBytes(writer));
}

bool AllIndexZero(const test::GiflibFrame& frame)
{
    return std::all_of(frame.indices.begin(), frame.indices.end(), [](uint8 i) { return i == 0; });
}

TEST(GIFEncoder, DifferenceFramesLeaveUnchangedPixelsTransparent)
{
    const Image flat(8, 8, Color(90, 60, 30));
    const GiflibFile same = EncodeFrames({{flat, 2, false}, {flat, 2, false}});
    ASSERT_EQ(same.frames.size(), 2u);
    EXPECT_EQ(same.frames[1].disposal, 1); // left in place
    EXPECT_TRUE(AllIndexZero(same.frames[1]));
    // No pixel changed, so there is no colour to build a palette from and its entries stay black.
    EXPECT_TRUE(std::all_of(same.frames[1].palette.begin(), same.frames[1].palette.end(),
                            [](Color c) { return c == Color(0, 0, 0); }));

    // Mode 3 frames stand alone: disposed after showing, nothing transparent.
    const GiflibFile independent = EncodeFrames({{flat, 3, false}, {flat, 3, false}});
    ASSERT_EQ(independent.frames.size(), 2u);
    EXPECT_EQ(independent.frames[1].disposal, 2);
    EXPECT_TRUE(test::SameImage(ShownFrame(independent, 1), flat));

    // With dithering too, an unchanged colour stays transparent, also one
    // pixel wide, where no share may land on the pixel that sent it.
    const GiflibFile dithered = EncodeFrames({{flat, 2, true}, {flat, 2, true}});
    EXPECT_TRUE(AllIndexZero(dithered.frames.at(1)));
    Image column(1, 300);
    for (uint32 y = 0; y < column.height(); ++y)
    {
        // Neighbouring rows may share a red value but differ in y % 7, so the 300 rows hold 300
        // colours, more than the 255 entries. The first frame therefore cannot be exact, and there
        // are errors to diffuse.
        column[y][0] = Color(uint8(y * 255 / 299), uint8(y % 7 * 30), uint8(255 - y * 255 / 299));
    }
    // The second frame shows what the first one did.
    const Image shownFirst = ShownFrame(EncodeFrames({{column, 2, true}}), 0);
    // The column is encoded again as the first frame, which leaves the canvas showing exactly
    // `shownFirst`. The second frame then equals the canvas pixel for pixel. Passing `column`
    // twice would not do, as the canvas differs from it by the palette's error.
    const GiflibFile narrow = EncodeFrames({{column, 2, true}, {shownFirst, 2, true}});
    EXPECT_TRUE(AllIndexZero(narrow.frames.at(1)));
}

TEST(GIFEncoder, BlackWhereTheFrameBeforeWasTransparentIsDrawn)
{
    // A pixel transparent for its alpha shows nothing, not black: a later
    // opaque black there must be encoded, or the earlier content would show.
    Image first(4, 1, Color(200, 10, 10));
    first[0][1] = Color(0, 0, 0, 0);
    Image second = first;
    second[0][1] = Color(0, 0, 0, 255);
    for (const bool dither : {false, true})
    {
        const GiflibFile file = EncodeFrames({{first, 2, dither}, {second, 2, dither}});
        ASSERT_EQ(file.frames.size(), 2u);
        const test::GiflibFrame& f = file.frames[1];
        // The old and the new pixel have the same red, green and blue, so only alpha tells them
        // apart. The index must be checked as well as the colour, because entry 0 is black too but
        // is shown as transparent.
        EXPECT_NE(f.indices[1], 0) << dither;
        EXPECT_EQ(file.colourOf(f, f.indices[1]), Color(0, 0, 0)) << dither;
        EXPECT_EQ(f.indices[0], 0) << dither; // unchanged, left transparent
    }
}

// Channel 0 is red, 1 is green and any other value is blue. The image must have pixels, or the
// division has no meaning. Transparent pixels returned by ShownFrame would count as black, so use
// it on frames that stand alone.
double ChannelMean(const Image& image, int channel)
{
    double sum = 0;
    for (const Color& pixel : image)
    {
        sum += channel == 0 ? pixel.r : channel == 1 ? pixel.g : pixel.b;
    }
    return sum / double(image.pixelCount());
}

TEST(GIFEncoder, DitheringKeepsAGradientsMean)
{
    // Far more colours than a palette holds: error diffusion keeps the mean
    // of every channel.
    Image gradient(300, 128);
    for (uint32 y = 0; y < gradient.height(); ++y)
    {
        for (uint32 x = 0; x < gradient.width(); ++x)
        {
            gradient[y][x] = Color(uint8(x * 255 / 299), uint8(y * 2), uint8((x * 3 + y * 5) % 256), 255);
        }
    }
    // Mode 3 leaves no pixel transparent, so the shown frame can be averaged as it is.
    const Image shown = ShownFrame(EncodeFrames({{gradient, 3, true}}), 0);
    for (int channel = 0; channel < 3; ++channel)
    {
        EXPECT_NEAR(ChannelMean(shown, channel), ChannelMean(gradient, channel), 1.0) << channel;
    }
}

TEST(GIFEncoder, DitheringTakesNoEndPastItsColour)
{
    // A ramp between two flat ends: the shares diffused from the ramp never
    // take the dark end below its colour or the bright one past it.
    Image ramp(600, 40);
    for (uint32 y = 0; y < ramp.height(); ++y)
    {
        for (uint32 x = 0; x < ramp.width(); ++x)
        {
            // The ramp joins its ends without a step: x = 50 gives 0 and x = 549 gives 255. The
            // dark end is then (0, 0, 255) and the bright one (255, 127, 0), so red rises while
            // blue falls and both limits are met at each end.
            const auto v = static_cast<uint8>(x < 50 ? 0 : x >= 550 ? 255 : (x - 50) * 255 / 499);
            ramp[y][x] = Color(v, uint8(v / 2), uint8(255 - v), 255);
        }
    }
    const Image shown = ShownFrame(EncodeFrames({{ramp, 3, true}}), 0);
    for (uint32 y = 0; y < ramp.height(); ++y)
    {
        // Checks the outer 20 of the 50 flat columns on each side, which leaves 30 flat columns
        // between them and the ramp.
        for (uint32 x = 0; x < 20; ++x)
        {
            ASSERT_EQ(shown[y][x], Color(0, 0, 255)) << x << "," << y;
            ASSERT_EQ(shown[y][ramp.width() - 1 - x], Color(255, 127, 0)) << x << "," << y;
        }
    }
}

TEST(GIFEncoder, RefusesWhatItCannotEncode)
{
    GIFFrameEncoder encoder;
    const Image image(4, 4, Color(1, 2, 3));
    const auto* pixels = reinterpret_cast<const uint8*>(image.data());
    EXPECT_FALSE(encoder.writeFrame(pixels, 4, 4, 0, 3, 8, false)); // not started
    EXPECT_FALSE(encoder.end());
    MemoryWriter writer;
    ASSERT_TRUE(encoder.begin(writer, 4, 4, false));
    EXPECT_FALSE(encoder.writeFrame(pixels, 4, 3, 0, 3, 8, false)); // another size
    EXPECT_FALSE(encoder.writeFrame(pixels, 4, 4, 0, 3, 9, false)); // no such depth
    // A refused frame does not end the recording: end() still succeeds after two refusals, and
    // with no frame written.
    EXPECT_TRUE(encoder.end());
    EXPECT_FALSE(EncodeGIF(Image(), writer));

    // A full disk: the encoder learns that bytes were lost.
    test::LimitedWriter full(20);
    ASSERT_FALSE(EncodeGIF(image, full));
}

class AnimatedGIFWriterTest : public ::testing::Test
{
protected:
    Bytes fileBytes() const
    {
        const std::string text = test::ReadFileBytes(path);
        return Bytes(text.begin(), text.end());
    }

    // gtest builds a new fixture object for each test, so each one asks for its own folder and no
    // clip is left over from another test.
    std::filesystem::path path = test::NewScratchFolder() / "clip.gif";
};

TEST_F(AnimatedGIFWriterTest, FramesDelaysAndLoopReachTheFile)
{
    AnimatedGIFWriter writer;
    writer.setDither(false);
    ASSERT_TRUE(writer.open(test::PathText(path), {6, 4}));
    EXPECT_EQ(writer.size(), Size(6, 4));
    const Color colours[3] = {Color(255, 0, 0), Color(0, 255, 0), Color(0, 0, 255)};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(writer.writeFrame(Image(6, 4, colours[i]), uint32(5 + i)));
    }
    EXPECT_EQ(writer.frameCount(), 3);
    // Nothing replaces the target before the recording closes.
    EXPECT_FALSE(std::filesystem::exists(path));
    // Closing puts the finished file at `path` and returns the writer to its unopened state, so
    // fileBytes() is of use only after this.
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(writer.size(), Size(0, 0));
    EXPECT_EQ(writer.frameCount(), 0);
    EXPECT_FALSE(writer.isOpened());

    const Bytes bytes = fileBytes();
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.back(), 0x3B);
    const GiflibFile file = ReadBack(bytes);
    ASSERT_EQ(file.frames.size(), 3u);
    // An empty optional does not equal 0, so this also checks that a loop count was written. By
    // the usual convention 0 means repeat without end.
    EXPECT_EQ(file.loopCount, 0);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(file.frames[i].delay, 5 + i);
        // Each frame changes the colour of every pixel, so none is left transparent and a frame
        // can be compared without those before it.
        EXPECT_TRUE(test::SameImage(ShownFrame(file, i), Image(6, 4, colours[i]))) << i;
    }
}

TEST_F(AnimatedGIFWriterTest, WrongSizesAndClosedWritersAreRefused)
{
    AnimatedGIFWriter writer;
    EXPECT_FALSE(writer.writeFrame(Image(320, 240), 1));
    EXPECT_FALSE(writer.close());
    EXPECT_FALSE(writer.open(test::PathText(path), {0, 240}));
    ASSERT_TRUE(writer.open(test::PathText(path), {320, 240}));
    // The refused frame must neither count nor spoil the recording: a frame of the right size is
    // still accepted after it.
    EXPECT_FALSE(writer.writeFrame(Image(640, 480, Color(1, 2, 3)), 1));
    EXPECT_EQ(writer.frameCount(), 0);
    ASSERT_TRUE(writer.writeFrame(Image(320, 240, Color(1, 2, 3)), 1));
    EXPECT_EQ(writer.frameCount(), 1);
    // A copy shares the writer; the last one going closes the file.
    {
        const AnimatedGIFWriter copy = writer;
        // Gives up one of two owners, so the recording must stay open. The closing brace drops the
        // last one, and that has to finish the file without a call to close().
        writer = AnimatedGIFWriter();
        EXPECT_TRUE(copy.isOpened());
    }
    EXPECT_EQ(ReadBack(fileBytes()).frames.size(), 1u);
}

TEST_F(AnimatedGIFWriterTest, AFullDiskFailsTheFrameOrTheClose)
{
    // Declared before the writer and so destroyed after it: the limit still holds while the writer
    // is cleaned up.
    const test::FileSizeLimit full(0);
    AnimatedGIFWriter writer;
    ASSERT_TRUE(writer.open(test::PathText(path), {4, 4}));
    // A small frame waits in the buffer: the close finds the loss.
    EXPECT_TRUE(writer.writeFrame(Image(4, 4, Color(1, 2, 3)), 1));
    EXPECT_FALSE(writer.close());

    // The same writer opens again after a failed close, so the failure must not stick to it.
    ASSERT_TRUE(writer.open(test::PathText(path), {512, 512}));
    Image noise = test::Noise(512, 512);
    for (Color& pixel : noise)
    {
        // Pixels below full alpha would turn into index 0 and compress to a few bytes that fit the
        // buffer. Opaque noise makes a frame too large to wait there, so the loss shows up in
        // writeFrame itself.
        pixel.a = 255;
    }
    EXPECT_FALSE(writer.writeFrame(noise, 1));
    EXPECT_EQ(writer.frameCount(), 0);
    EXPECT_FALSE(writer.close());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::is_empty(path.parent_path())) << "nothing half-written is left";
}

} // namespace
} // namespace sorv
