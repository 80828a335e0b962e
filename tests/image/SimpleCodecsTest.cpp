// BMP, TGA and PPM: the codecs written without a library.
#include "engine/image/BMPCodec.hpp"
#include "engine/image/PPMCodec.hpp"
#include "engine/image/TGACodec.hpp"

#include "engine/core/ByteArray.hpp"
#include "engine/core/MemoryWriter.hpp"
#include "engine/image/PixelRows.hpp"

#include "tests/image/support/Fixtures.hpp"
#include "tests/image/support/ImageSamples.hpp"
#include "tests/image/support/TestStreams.hpp"

#include <gtest/gtest.h>

namespace sorv {
namespace {

using test::AppendLE16;
using test::AppendLE32;
using test::AppendText;
using test::Bytes;
using test::DecodeWith;
using test::SameImage;
using test::TakeBytes;

// The expected image for a format that stores no alpha. It works on its own copy, so the caller's
// source stays as it was.
Image Opaque(Image image)
{
    for (Color& pixel : image)
    {
        pixel.a = 255;
    }
    return image;
}

// An odd width, so BMP rows end in padding, and a height that the decoders
// read as two whole blocks of rows and a short third one.
constexpr uint32 WideWidth = 3001;
// Built from the decoders' own block size, so the height still spans two full blocks and three
// rows if that size changes.
const uint32 TallHeight = imageImpl::RowsPerBlock(WideWidth) * 2 + 3;

// Byte c of pixel (x, y) as stored: neighbouring rows and columns differ.
uint8 Sample(uint32 x, uint32 y, uint32 c)
{
    // The sum wraps modulo 256 in the cast. Sample(1, 2, 1) is 7 + 26 + 101 = 134.
    return static_cast<uint8>(x * 7 + y * 13 + c * 101);
}

// Every row's pixel bytes, each row padded with 0xEE to stride bytes, the
// bottom row stored first when bottomUp.
Bytes StoredRows(uint32 width, uint32 height, uint32 channels, std::size_t stride, bool bottomUp)
{
    Bytes out;
    for (uint32 stored = 0; stored < height; ++stored)
    {
        // With bottomUp the first stored row is y = height - 1 and the last is y = 0, while the
        // pixel values still follow y. The same expected image therefore serves both directions.
        const uint32 y = bottomUp ? height - 1 - stored : stored;
        const std::size_t rowStart = out.size();
        for (uint32 x = 0; x < width; ++x)
        {
            for (uint32 c = 0; c < channels; ++c)
            {
                out.push_back(Sample(x, y, c));
            }
        }
        // The stride must be at least width * channels, or this resize would cut pixels off
        // instead of adding padding. 0xEE rather than zero makes padding that is read as pixels
        // show up in the comparison.
        out.resize(rowStart + stride, 0xEE);
    }
    return out;
}

// Calls pixelAt(x, y) for each pixel with y = 0 as the top row, whichever way the file stored its
// rows.
template <class PixelAt> Image Expected(uint32 width, uint32 height, PixelAt pixelAt)
{
    Image image(width, height);
    for (uint32 y = 0; y < height; ++y)
    {
        for (uint32 x = 0; x < width; ++x)
        {
            image[y][x] = pixelAt(x, y);
        }
    }
    return image;
}

// Stored bytes run blue, green, red, so byte 2 is the red argument and byte 0 the blue one. A
// fourth stored byte, if there is one, is ignored.
Color OpaqueBGR(uint32 x, uint32 y)
{
    return Color(Sample(x, y, 2), Sample(x, y, 1), Sample(x, y, 0), 255);
}

// The defaults describe a plain 2 x 2 file of 24 bits, so a test sets just the fields it is about.
// BMPHeaders writes the values without checking them, which lets the rejection tests ask for
// impossible headers.
struct BMPLayout
{
    int32 width = 2;
    // Positive means the bottom row is stored first, negative the top row.
    int32 height = 2;
    uint16 bitCount = 24;
    uint32 compression = 0;
    uint32 infoSize = 40;
    // Zero stands for the full palette of the bit depth, 256 entries at 8 bits.
    uint32 colorsUsed = 0;
    uint32 gap = 0; // bytes between palette and pixels
};

// The headers, the palette of paletteEntries entries (index i is (i, 2i, 3i)) and the gap.
Bytes BMPHeaders(const BMPLayout& layout, uint32 paletteEntries)
{
    Bytes out = {'B', 'M'};
    // The file size and the reserved fields stay zero in these headers; the decoding tests expect
    // such files to be accepted.
    AppendLE32(out, 0);
    AppendLE32(out, 0);
    // 54 is the 14-byte file header plus the 40-byte info header, whatever infoSize claims. Four
    // palette entries and a gap of 6 put the pixels at 54 + 16 + 6 = 76.
    AppendLE32(out, 54 + paletteEntries * 4 + layout.gap);
    AppendLE32(out, layout.infoSize);
    // The casts keep the two's complement bits, so a height of -2 is stored as FE FF FF FF.
    AppendLE32(out, static_cast<uint32>(layout.width));
    AppendLE32(out, static_cast<uint32>(layout.height));
    AppendLE16(out, 1);
    AppendLE16(out, layout.bitCount);
    AppendLE32(out, layout.compression);
    // Compression ends at byte 34. The zeros up to 46 cover the image size and both resolutions,
    // which puts colorsUsed at its fixed offset.
    out.resize(46, 0);
    AppendLE32(out, layout.colorsUsed);
    out.resize(54, 0);
    for (uint32 i = 0; i < paletteEntries; ++i)
    {
        // Palette entries are stored blue, green, red and a spare byte, hence 3i first. The casts
        // wrap, so index 100 has blue 300 - 256 = 44.
        out.insert(out.end(), {uint8(3 * i), uint8(2 * i), uint8(i), 0});
    }
    out.resize(out.size() + layout.gap, 0xEE);
    return out;
}

TEST(BMP, RoundTripDropsAlpha)
{
    // The widths reach different row paddings: 3 pixels take 9 bytes and 3 of padding, 5 take 15
    // and 1, 1 takes 3 and 1, and 64 fill 192 bytes exactly.
    for (const auto& [w, h] : {std::pair<uint32, uint32>{3, 1}, {5, 7}, {1, 9}, {64, 3}})
    {
        const Image source = test::Gradient(w, h);
        MemoryWriter writer;
        ASSERT_TRUE(EncodeBMP(source, writer));
        const Bytes writerBytes = TakeBytes(writer);
        EXPECT_TRUE(SameImage(DecodeWith(DecodeBMP, writerBytes), Opaque(source))) << w << "x" << h;
    }
}

TEST(BMP, ThreeWideRowsArePaddedToTwelveBytes)
{
    MemoryWriter writer;
    ASSERT_TRUE(EncodeBMP(Image(3, 1, Color(1, 2, 3, 4)), writer));
    const Bytes bytes = TakeBytes(writer);
    // 54 header bytes and one row of 9 bytes padded to 12. Byte 2 is the low byte of the file size
    // field, so it must be 66 too.
    ASSERT_EQ(bytes.size(), 66u);
    EXPECT_EQ(bytes[2], 66);
    EXPECT_EQ(Bytes(bytes.begin() + 54, bytes.end()), (Bytes{3, 2, 1, 3, 2, 1, 3, 2, 1, 0, 0, 0}));
}

TEST(BMP, BottomUpTopDownAndThirtyTwoBits)
{
    // Rows as stored: first (0, 0, 255), then (0, 255, 0), in blue, green, red order.
    const Bytes rows24 = {255, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0};
    // Two pixels take 6 bytes and 2 of padding, so each stored row is 8 bytes. The same 16 bytes
    // are decoded under both signs of height, and just the row they land on may change.
    BMPLayout bottomUp;
    Bytes file = BMPHeaders(bottomUp, 0);
    file.insert(file.end(), rows24.begin(), rows24.end());
    const Image image = DecodeWith(DecodeBMP, file);
    ASSERT_EQ(image.height(), 2u);
    EXPECT_EQ(image[1][0], Color(0, 0, 255, 255));
    EXPECT_EQ(image[0][0], Color(0, 255, 0, 255));

    BMPLayout topDown;
    topDown.height = -2;
    file = BMPHeaders(topDown, 0);
    file.insert(file.end(), rows24.begin(), rows24.end());
    EXPECT_EQ(DecodeWith(DecodeBMP, file)[0][0], Color(0, 0, 255, 255));

    BMPLayout wide;
    wide.bitCount = 32;
    wide.width = 1;
    wide.height = 1;
    file = BMPHeaders(wide, 0);
    file.insert(file.end(), {10, 20, 30, 0});
    EXPECT_EQ(DecodeWith(DecodeBMP, file)[0][0], Color(30, 20, 10, 255)) << "the fourth byte is not alpha";
}

TEST(BMP, TallPaddedRowsLandInOrderEitherWayUp)
{
    struct Case
    {
        uint16 bitCount;
        uint32 channels;
        // Gives the expected colour from the same Sample bytes that StoredRows writes; channels is
        // the stored bytes per pixel.
        Color (*pixelAt)(uint32, uint32);
    };
    // The palette BMPHeaders writes: index i is (i, 2i, 3i).
    const auto indexed = [](uint32 x, uint32 y)
    {
        // Doubling and tripling wrap in uint8 just as they do in the palette, so indices above 85
        // still match.
        const uint8 i = Sample(x, y, 0);
        return Color(i, uint8(2 * i), uint8(3 * i), 255);
    };
    for (const Case& c : {Case{24, 3, OpaqueBGR}, Case{32, 4, OpaqueBGR}, Case{8, 1, indexed}})
    {
        for (const bool bottomUp : {true, false})
        {
            BMPLayout layout;
            layout.width = WideWidth;
            layout.height = bottomUp ? int32(TallHeight) : -int32(TallHeight);
            layout.bitCount = c.bitCount;
            Bytes file = BMPHeaders(layout, c.bitCount == 8 ? 256 : 0);
            // Rounds the row up to a multiple of four: 9003 bytes become 9004 at 24 bits and 3001
            // become 3004 at 8 bits, while 12004 at 32 bits needs no padding.
            const std::size_t stride = (WideWidth * c.channels + 3) / 4 * 4;
            const Bytes rows = StoredRows(WideWidth, TallHeight, c.channels, stride, bottomUp);
            file.insert(file.end(), rows.begin(), rows.end());
            EXPECT_TRUE(SameImage(DecodeWith(DecodeBMP, file), Expected(WideWidth, TallHeight, c.pixelAt)))
                << c.bitCount << " bits, " << (bottomUp ? "bottom-up" : "top-down");
        }
    }
}

TEST(BMP, PaletteHonoursColoursUsedAndTheDataOffset)
{
    BMPLayout layout;
    layout.bitCount = 8;
    layout.width = 3;
    layout.height = 1;
    layout.colorsUsed = 4;
    // The gap separates the palette from the pixels, so a decoder that ignored the data offset
    // would read 0xEE bytes as indices.
    layout.gap = 6;
    Bytes file = BMPHeaders(layout, 4);
    file.insert(file.end(), {1, 3, 200, 0});
    const Image image = DecodeWith(DecodeBMP, file);
    ASSERT_EQ(image.width(), 3u);
    EXPECT_EQ(image[0][0], Color(1, 2, 3, 255));
    EXPECT_EQ(image[0][1], Color(3, 6, 9, 255));
    EXPECT_EQ(image[0][2], Color(0, 0, 0, 255)) << "an index past the palette";

    // With a count of zero the whole 256-entry palette has to be read: index 80 must give its own
    // colour, not the black of an index past the end.
    layout.colorsUsed = 0;
    layout.gap = 0;
    file = BMPHeaders(layout, 256);
    file.insert(file.end(), {0, 255, 80, 0});
    EXPECT_EQ(DecodeWith(DecodeBMP, file)[0][2], Color(80, 160, 240, 255));
}

TEST(BMP, RejectedFilesGiveEmptyImages)
{
    const auto withPixels = [](Bytes bytes)
    {
        // Sixteen bytes are exactly the two 8-byte rows of the default layout, so the cases that
        // keep its size and depth have their pixels in full.
        bytes.resize(bytes.size() + 16, 0x40);
        return bytes;
    };
    BMPLayout rle;
    rle.compression = 3;
    BMPLayout sixteen;
    sixteen.bitCount = 16;
    BMPLayout v5;
    v5.infoSize = 124;
    BMPLayout huge;
    huge.width = 8193;
    BMPLayout negativeWidth;
    negativeWidth.width = -2;
    // INT32_MIN has no positive counterpart in 32 bits, so a decoder can't simply negate it to get
    // the row count.
    BMPLayout minHeight;
    minHeight.height = INT32_MIN;
    Bytes badOffset = withPixels(BMPHeaders(BMPLayout{}, 0));
    // Byte 10 is the low byte of the data offset, which goes from 54 to 255 in a file of 70 bytes.
    badOffset[10] = 0xFF; // data offset past the end
    Bytes truncated = withPixels(BMPHeaders(BMPLayout{}, 0));
    // The byte removed is padding of the last stored row, so a row lacking just its padding counts
    // as truncated too.
    truncated.pop_back();
    Bytes headersOnly = BMPHeaders(BMPLayout{}, 0);
    headersOnly.pop_back();
    const std::pair<const char*, Bytes> cases[] = {
        {"compression 3", withPixels(BMPHeaders(rle, 0))},
        {"16 bits", withPixels(BMPHeaders(sixteen, 0))},
        {"124-byte header", withPixels(BMPHeaders(v5, 0))},
        {"8193 wide", withPixels(BMPHeaders(huge, 0))},
        {"negative width", withPixels(BMPHeaders(negativeWidth, 0))},
        {"height INT32_MIN", withPixels(BMPHeaders(minHeight, 0))},
        {"data offset past the end", badOffset},
        {"truncated rows", truncated},
        {"53 bytes", headersOnly},
    };
    for (const auto& [name, bytes] : cases)
    {
        EXPECT_TRUE(DecodeWith(DecodeBMP, bytes).isEmpty()) << name;
    }
}

// Writes the 18-byte header, then an ID of idLength bytes. Image type 2 is plain true colour and
// 10 its run-length form; descriptor bit 0x20 says that the top row is stored first.
Bytes TGAHeader(uint8 imageType, uint32 width, uint32 height, uint8 depth, uint8 descriptor, uint8 idLength = 0)
{
    Bytes out = {idLength, 0, imageType, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    AppendLE16(out, width);
    AppendLE16(out, height);
    out.push_back(depth);
    out.push_back(descriptor);
    out.resize(out.size() + idLength, 'i');
    return out;
}

TEST(TGA, RoundTripKeepsAlpha)
{
    const Image source = test::Gradient(7, 5);
    MemoryWriter writer;
    ASSERT_TRUE(EncodeTGA(source, writer));
    const Bytes writerBytes = TakeBytes(writer);
    // TGA rows have no padding, so 7 * 5 pixels of 4 bytes follow the 18 header bytes directly.
    EXPECT_EQ(writerBytes.size(), 18u + 7 * 5 * 4);
    EXPECT_EQ(writerBytes[17], 0x20);
    EXPECT_TRUE(SameImage(DecodeWith(DecodeTGA, writerBytes), source));
}

TEST(TGA, BottomUpTwentyFourBitsWithAnID)
{
    // The three ID bytes must be stepped over, or the letters in them would be read as the first
    // pixel.
    Bytes file = TGAHeader(2, 1, 2, 24, 0, 3);
    file.insert(file.end(), {1, 2, 3, 4, 5, 6});
    const Image image = DecodeWith(DecodeTGA, file);
    ASSERT_EQ(image.height(), 2u);
    EXPECT_EQ(image[1][0], Color(3, 2, 1, 255)) << "the first stored row is the bottom row";
    EXPECT_EQ(image[0][0], Color(6, 5, 4, 255));
}

TEST(TGA, TallRowsLandInOrderEitherWayUp)
{
    const auto withAlpha = [](uint32 x, uint32 y)
    { return Color(Sample(x, y, 2), Sample(x, y, 1), Sample(x, y, 0), Sample(x, y, 3)); };
    for (const uint8 depth : {24, 32})
    {
        const uint32 channels = depth / 8;
        for (const bool bottomUp : {true, false})
        {
            // The stride passed below is the bare row length, because TGA does not pad rows.
            Bytes file = TGAHeader(2, WideWidth, TallHeight, depth, bottomUp ? 0 : 0x20);
            const Bytes rows = StoredRows(WideWidth, TallHeight, channels, WideWidth * channels, bottomUp);
            file.insert(file.end(), rows.begin(), rows.end());
            const Image expected =
                depth == 32 ? Expected(WideWidth, TallHeight, withAlpha) : Expected(WideWidth, TallHeight, OpaqueBGR);
            EXPECT_TRUE(SameImage(DecodeWith(DecodeTGA, file), expected))
                << int(depth) << " bits, " << (bottomUp ? "bottom-up" : "top-down");
        }
    }

    // Run-length, bottom-up: raw packets of 128 pixels, which cross rows.
    Bytes file = TGAHeader(10, WideWidth, TallHeight, 32, 0);
    const Bytes rows = StoredRows(WideWidth, TallHeight, 4, WideWidth * 4, true);
    // A row of 3001 pixels is 23 packets and 57 pixels, so packet boundaries shift from row to row
    // and packets straddle both rows and blocks of rows.
    for (std::size_t pixel = 0; pixel < rows.size() / 4; pixel += 128)
    {
        const std::size_t count = std::min<std::size_t>(128, rows.size() / 4 - pixel);
        // A clear top bit marks a raw packet and the low seven bits hold count - 1, so a full
        // packet of 128 starts with 0x7F. The last packet may be shorter.
        file.push_back(static_cast<uint8>(count - 1));
        file.insert(file.end(), rows.begin() + 4 * pixel, rows.begin() + 4 * (pixel + count));
    }
    EXPECT_TRUE(SameImage(DecodeWith(DecodeTGA, file), Expected(WideWidth, TallHeight, withAlpha)));
}

TEST(TGA, RunLengthPacketsMayCrossRows)
{
    // 3 x 2, top-down: a run of 4 red pixels, then 2 raw pixels.
    Bytes file = TGAHeader(10, 3, 2, 32, 0x20);
    // 0x83 is the run bit plus 3, so its one pixel repeats four times: three fill row 0 and the
    // fourth starts row 1. 0x01 then announces two raw pixels, stored blue, green, red, alpha.
    file.insert(file.end(), {0x83, 0, 0, 255, 200, 0x01, 255, 0, 0, 255, 0, 255, 0, 100});
    const Image image = DecodeWith(DecodeTGA, file);
    ASSERT_EQ(image.width(), 3u);
    EXPECT_EQ(image[0][0], Color(255, 0, 0, 200));
    EXPECT_EQ(image[1][0], Color(255, 0, 0, 200));
    EXPECT_EQ(image[1][1], Color(0, 0, 255, 255));
    EXPECT_EQ(image[1][2], Color(0, 255, 0, 100));

    // The raw packet announces two pixels, 8 bytes, but the data stops after 3.
    Bytes shortRun = TGAHeader(10, 3, 2, 32, 0x20);
    shortRun.insert(shortRun.end(), {0x83, 0, 0, 255, 200, 0x01, 255, 0, 0});
    EXPECT_TRUE(DecodeWith(DecodeTGA, shortRun).isEmpty());
}

TEST(TGA, RejectedFilesGiveEmptyImages)
{
    const Bytes pixels(64, 0x11);
    const std::pair<const char*, Bytes> cases[] = {
        {"depth 8", TGAHeader(2, 2, 2, 8, 0)},        {"depth 16", TGAHeader(2, 2, 2, 16, 0)},
        {"colour-mapped", TGAHeader(1, 2, 2, 24, 0)}, {"grey", TGAHeader(3, 2, 2, 24, 0)},
        {"no image data", TGAHeader(0, 2, 2, 24, 0)}, {"8193 wide", TGAHeader(2, 8193, 1, 24, 0)},
        {"zero high", TGAHeader(2, 4, 0, 24, 0)},
    };
    // The pair is copied, not referenced, because the table is const and the pixels are appended
    // here. For the 2 x 2 rows 64 bytes are more than enough, so it is the header that must be
    // refused.
    for (auto [name, bytes] : cases)
    {
        bytes.insert(bytes.end(), pixels.begin(), pixels.end());
        EXPECT_TRUE(DecodeWith(DecodeTGA, bytes).isEmpty()) << name;
    }
    Bytes truncated = TGAHeader(2, 4, 4, 32, 0);
    // A 4 x 4 image of 32 bits needs 64 bytes and gets 63; the 17 bytes below are one short of a
    // header.
    truncated.resize(truncated.size() + 63);
    EXPECT_TRUE(DecodeWith(DecodeTGA, truncated).isEmpty());
    EXPECT_TRUE(DecodeWith(DecodeTGA, Bytes(17, 0)).isEmpty());
}

Image PPM(const std::string& text)
{
    Bytes bytes;
    AppendText(bytes, text);
    // The cast names the exact signature of DecodePPM to pass on.
    return DecodeWith(static_cast<Image (*)(IReader&)>(DecodePPM), bytes);
}

TEST(PPM, RoundTripIsPlainText)
{
    const Image source = test::Gradient(4, 3);
    MemoryWriter writer;
    ASSERT_TRUE(EncodePPM(source, writer));
    const Bytes writerBytes = TakeBytes(writer);
    const std::string text(writerBytes.begin(), writerBytes.end());
    EXPECT_EQ(text.substr(0, 11), "P3\n4 3\n255\n");
    // The header is 11 characters long, so this takes the first pixel's line with its newline.
    EXPECT_EQ(text.substr(11, text.find('\n', 11) - 11 + 1), "0 0 64\n");
    EXPECT_TRUE(SameImage(PPM(text), Opaque(source)));
}

TEST(PPM, PlainAndBinarySamples)
{
    // Samples are grouped in threes by count, not by line: the first line holds one pixel and the
    // red of the next.
    EXPECT_TRUE(SameImage(PPM("P3\n# made by hand\n2 1\n255\n1 2 3  4\n5 6\n"),
                          []
                          {
                              Image image(2, 1);
                              image[0][0] = Color(1, 2, 3, 255);
                              image[0][1] = Color(4, 5, 6, 255);
                              return image;
                          }()));
    // Fields may stand on separate lines, with comments between them.
    const Image fifteen = PPM("P3\n1\n# width above, height below\n1\n15\n15 8 0\n");
    ASSERT_FALSE(fifteen.isEmpty());
    // Samples are scaled from the file's maximum to 255: with a maximum of 15, 15 becomes 255 and
    // 8 becomes 8 * 255 / 15 = 136.
    EXPECT_EQ(fifteen[0][0], Color(255, 136, 0, 255));

    // The explicit length 6 keeps the zero byte, at which a string built from a bare literal would
    // end. One space after 255 separates the header from the data.
    const Image binary = PPM(std::string("P6 2 1 255\n") + std::string("\x01\x02\x03\xFF\x00\x80", 6));
    ASSERT_EQ(binary.width(), 2u);
    EXPECT_EQ(binary[0][0], Color(1, 2, 3, 255));
    EXPECT_EQ(binary[0][1], Color(255, 0, 128, 255));
    const Image binaryScaled = PPM(std::string("P6\n1 1\n3\n") + std::string("\x03\x01\x00", 3));
    EXPECT_EQ(binaryScaled[0][0], Color(255, 85, 0, 255));
}

TEST(PPM, RejectedFilesGiveEmptyImages)
{
    // These literals become strings up to their first zero byte, so the binary rows use none. The
    // last row would be a good 1 x 1 image if the separator after P6 were optional.
    for (const char* text : {
             "P3\n2 1\n255\n1 2 3 4 5\n",  // too few samples
             "P3\n0 1\n255\n",             // zero width
             "P3\n8193 1\n255\n0 0 0\n",   // too wide
             "P3\n1 1\n256\n0 0 0\n",      // maximum above 255
             "P3\n1 1\n0\n0 0 0\n",        // maximum 0
             "P3\n1 1\n15\n16 0 0\n",      // sample above the maximum
             "P3\n1 1\n255\n-1 0 0\n",     // negative sample
             "P5\n1 1\n255\n\x01",         // grey map
             "P3\n1 x\n255\n0 0 0\n",      // not a number
             "P6\n2 1\n255\n\x01\x02\x03", // short binary data
             "P61 1 255 \x01\x02\x03",     // no separator after the magic
         })
    {
        EXPECT_TRUE(PPM(text).isEmpty()) << text;
    }
}

TEST(SimpleEncoders, FullWriterFails)
{
    // 40 x 30 pixels take 3654 bytes as BMP and 4818 as TGA, far beyond the 100 given to the
    // writers. The encoders must report the failed write instead of returning true.
    const Image source = test::Gradient(40, 30);
    test::LimitedWriter bmp(100);
    EXPECT_FALSE(EncodeBMP(source, bmp));
    test::LimitedWriter tga(100);
    EXPECT_FALSE(EncodeTGA(source, tga));
    test::LimitedWriter ppm(100);
    EXPECT_FALSE(EncodePPM(source, ppm));
    // This writer is not limited, so the three failures below come from the empty image itself.
    MemoryWriter writer;
    EXPECT_FALSE(EncodeBMP(Image(), writer));
    EXPECT_FALSE(EncodeTGA(Image(), writer));
    EXPECT_FALSE(EncodePPM(Image(), writer));
}

} // namespace
} // namespace sorv
