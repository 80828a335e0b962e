// PNG, JPEG, JPEG 2000, WebP and TIFF through their libraries.
#include "engine/image/ChannelConversion.hpp"
#include "engine/image/CompressedDataBound.hpp"
#include "engine/image/JPEG2000Codec.hpp"
#include "engine/image/JPEGCodec.hpp"
#include "engine/image/PNGCodec.hpp"
#include "engine/image/TIFFCodec.hpp"
#include "engine/image/WebPCodec.hpp"

#include "engine/core/ByteArray.hpp"
#include "engine/core/MemoryWriter.hpp"

#include "tests/image/support/Fixtures.hpp"
#include "tests/image/support/ImageSamples.hpp"
#include "tests/image/support/TestStreams.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace sorv {
namespace {

using test::Bytes;
using test::CloseImage;
using test::DecodeWith;
using test::SameImage;
using test::TakeBytes;

// Searches the raw bytes for a tag. The length is passed explicitly because encoded data holds
// zero bytes, which would end a C string early.
bool Contains(const Bytes& bytes, std::string_view text)
{
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()).find(text) !=
           std::string_view::npos;
}

TEST(PNG, RoundTripIsExact)
{
    // 248 is 0xF8, which includes both of the single-bit masks after it. Filters only change how
    // rows are stored, so the decoded pixels must be the same for each mask.
    for (const int32 filters : {248, 0x08, 0x80})
    {
        const Image source = test::Gradient(33, 17);
        MemoryWriter writer;
        ASSERT_TRUE(EncodePNG(source, writer, filters));
        const Bytes writerBytes = TakeBytes(writer);
        EXPECT_TRUE(SameImage(DecodeWith(DecodePNG, writerBytes), source)) << filters;
    }
}

TEST(PNG, ColourTypesAndDepthsExpandToRGBA)
{
    // One byte carries three one-bit pixels from its top bit down: 1, 0, 1 become 255, 0, 255. The
    // five low bits are padding.
    test::PNGLayout grey1;
    grey1.width = 3;
    grey1.colorType = 0;
    grey1.bitDepth = 1;
    grey1.rows = {0b10100000};
    const Image bits = DecodeWith(DecodePNG, test::MakePNG(grey1));
    ASSERT_EQ(bits.width(), 3u);
    EXPECT_EQ(bits[0][0], Color(255, 255, 255, 255));
    EXPECT_EQ(bits[0][1], Color(0, 0, 0, 255));
    EXPECT_EQ(bits[0][2], Color(255, 255, 255, 255));

    test::PNGLayout palette;
    palette.width = 2;
    palette.colorType = 3;
    // Six bytes make two palette entries, but only the first is given an alpha. An entry without
    // one must come out opaque, hence 0 for index 0 and 255 for index 1.
    palette.palette = {10, 20, 30, 40, 50, 60};
    palette.transparency = {0};
    palette.rows = {0, 1};
    const Image indexed = DecodeWith(DecodePNG, test::MakePNG(palette));
    ASSERT_EQ(indexed.width(), 2u);
    EXPECT_EQ(indexed[0][0], Color(10, 20, 30, 0));
    EXPECT_EQ(indexed[0][1], Color(40, 50, 60, 255));

    test::PNGLayout deep;
    deep.colorType = 2;
    deep.bitDepth = 16;
    // Samples are big-endian 16-bit values, 0x1234, 0xABCD and 0xFFFF, and come out as 0x12, 0xAB
    // and 0xFF. Reading them in the wrong byte order would give 0x34 and 0xCD instead.
    deep.rows = {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF};
    EXPECT_EQ(DecodeWith(DecodePNG, test::MakePNG(deep))[0][0], Color(0x12, 0xAB, 0xFF, 255));

    test::PNGLayout greyAlpha;
    greyAlpha.colorType = 4;
    // The grey value 77 is repeated into red, green and blue, and 99 becomes the alpha.
    greyAlpha.rows = {77, 99};
    EXPECT_EQ(DecodeWith(DecodePNG, test::MakePNG(greyAlpha))[0][0], Color(77, 77, 77, 99));
}

TEST(PNG, RejectedFilesGiveEmptyImages)
{
    // The row data is complete, so the width, one over the image limit, is the reason for the
    // refusal.
    test::PNGLayout wide;
    wide.width = 8193;
    wide.colorType = 0;
    wide.rows = Bytes(8193, 0);
    MemoryWriter writer;
    ASSERT_TRUE(EncodePNG(test::Gradient(8, 8), writer, 248));
    const Bytes writerBytes = TakeBytes(writer);
    Bytes corrupt = writerBytes;
    // The signature and the header chunk take 8 + 25 = 33 bytes, so byte 40 is the last byte of
    // the next chunk's type, after its four length bytes.
    corrupt[40] ^= 0xFF;
    // Twenty bytes are the 12 of the closing chunk and 8 more from the chunk before it.
    const Bytes truncated(writerBytes.begin(), writerBytes.end() - 20);
    for (const auto& [name, bytes] : {std::pair<const char*, Bytes>{"8193 wide", test::MakePNG(wide)},
                                      {"corrupt data", corrupt},
                                      {"truncated", truncated},
                                      {"signature only", Bytes(writerBytes.begin(), writerBytes.begin() + 8)}})
    {
        EXPECT_TRUE(DecodeWith(DecodePNG, bytes).isEmpty()) << name;
    }
    // The encoded picture does not fit the 100 the writer is given, and a write that fails midway
    // has to come back as false.
    test::LimitedWriter full(100);
    EXPECT_FALSE(EncodePNG(test::Noise(64, 64), full, 248));
}

// A damaged file that declares a huge image is refused before the image is
// allocated; the best-compressed complete files still decode.
TEST(CompressedDataBound, FollowsTheFormatsBestCompression)
{
    using imageImpl::PNGDataCanHold;
    // The arguments are the file's size, the bytes per row and the rows. Deflate reaches at most
    // about 1032 to 1, and this image needs 8192 * 4 * 8192 = 268435456 bytes: 194 bytes cannot
    // hold it, while 260200 * 1032 = 268526400 just can.
    EXPECT_FALSE(PNGDataCanHold(194, 8192 * 4, 8192));
    EXPECT_TRUE(PNGDataCanHold(260200, 8192 * 4, 8192));
    // 8192 pixels at one bit make 1024 bytes a row, 8388608 in all; 8000 * 1032 = 8256000 falls
    // short.
    EXPECT_FALSE(PNGDataCanHold(8000, 1024, 8192)) << "one bit a pixel needs 8 KB";

    MemoryWriter pngWriter;
    // A single clear colour compresses extremely well, so this guards the other side: the bound
    // must not refuse a file that is complete.
    ASSERT_TRUE(EncodePNG(Image(2048, 2048, Color(0, 0, 0, 0)), pngWriter, 248));
    EXPECT_EQ(DecodeWith(DecodePNG, TakeBytes(pngWriter)).width(), 2048u);

    MemoryWriter jpegWriter;
    // One flat colour at the lowest quality gives a very small file for its size, which the JPEG
    // bound still has to accept.
    ASSERT_TRUE(EncodeJPEG(Image(2048, 2048, Color(9, 9, 9)), jpegWriter, 0));
    Bytes jpeg = TakeBytes(jpegWriter);
    EXPECT_EQ(DecodeWith(DecodeJPEG, jpeg).width(), 2048u);
    EXPECT_TRUE(imageImpl::JPEGDataCanHold(jpeg.data(), jpeg.size(), 2048, 2048));
    EXPECT_FALSE(imageImpl::JPEGDataCanHold(jpeg.data(), 194, 8192, 8192));
    // The same file's start, declaring 8192 x 8192.
    const Bytes small = []
    {
        MemoryWriter writer;
        // EXPECT rather than ASSERT, since a failing ASSERT returns without a value and this
        // lambda must return the bytes.
        EXPECT_TRUE(EncodeJPEG(test::Gradient(16, 16), writer, 90));
        return TakeBytes(writer);
    }();
    Bytes huge = small;
    // Starts after the two bytes of the start marker and looks for the baseline frame header, FF
    // C0. Behind the marker come two length bytes and one for the precision, so the height is at i
    // + 5 and the width at i + 7. The loop bound keeps i + 8 inside the file.
    for (std::size_t i = 2; i + 8 < huge.size(); ++i)
    {
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0)
        {
            huge[i + 5] = 0x20; // height 0x2000
            huge[i + 6] = 0x00;
            huge[i + 7] = 0x20; // width 0x2000
            huge[i + 8] = 0x00;
            break;
        }
    }
    // 0x2000 is 8192, which the image limit allows, so it is the amount of data that gives this
    // file away: the scan still holds only 16 x 16 pixels.
    EXPECT_FALSE(imageImpl::JPEGDataCanHold(huge.data(), huge.size(), 8192, 8192));
    EXPECT_TRUE(DecodeWith(DecodeJPEG, huge).isEmpty());
}

TEST(JPEG, RoundTripIsCloseAndOpaque)
{
    const Image source = test::Gradient(48, 32);
    MemoryWriter writer;
    ASSERT_TRUE(EncodeJPEG(source, writer, 95));
    const Bytes writerBytes = TakeBytes(writer);
    const Image decoded = DecodeWith(DecodeJPEG, writerBytes);
    EXPECT_TRUE(CloseImage(decoded, source, 12, false));
    // JPEG stores no alpha, so each decoded pixel has to be opaque whatever alpha the source had.
    for (const Color& pixel : decoded)
    {
        ASSERT_EQ(pixel.a, 255);
    }
}

TEST(JPEG, QualityIsClamped)
{
    const Image source = test::Noise(32, 32);
    // Compares whole files: two qualities count as the same when they give identical bytes.
    const auto encoded = [&](int32 quality)
    {
        MemoryWriter writer;
        EXPECT_TRUE(EncodeJPEG(source, writer, quality));
        const Bytes writerBytes = TakeBytes(writer);
        return writerBytes;
    };
    EXPECT_EQ(encoded(150), encoded(100));
    EXPECT_EQ(encoded(-5), encoded(0));
    // Without this the two checks above would also pass for an encoder that ignored the quality.
    EXPECT_NE(encoded(0), encoded(100));
}

TEST(JPEG, GreyFileWithoutJFIFDecodes)
{
    const Bytes file = test::MakeGreyJPEG(200, 72);
    // A quantisation table follows the start marker directly, where a JFIF file has FF E0.
    // Recognising the format must therefore not depend on the fourth byte.
    ASSERT_EQ(file[3], 0xDB) << "begins FF D8 FF DB";
    const Image image = DecodeWith(DecodeJPEG, file);
    ASSERT_EQ(image.width(), 16u);
    ASSERT_EQ(image.height(), 8u);
    // 16 x 8 pixels are two blocks of 8 x 8, the left one 200 and the right one 72. Column 2 lies
    // in the first and column 12 in the second.
    EXPECT_EQ(image[3][2], Color(200, 200, 200, 255));
    EXPECT_EQ(image[7][12], Color(72, 72, 72, 255));
}

TEST(JPEG, BrokenFilesGiveEmptyImages)
{
    MemoryWriter writer;
    ASSERT_TRUE(EncodeJPEG(test::Noise(64, 64), writer, 90));
    const Bytes writerBytes = TakeBytes(writer);
    // libjpeg by itself only warns when the data ends early and fills in the rest, so the decoder
    // has to turn that warning into a failure.
    const Bytes truncated(writerBytes.begin(), writerBytes.begin() + writerBytes.size() / 2);
    EXPECT_TRUE(DecodeWith(DecodeJPEG, truncated).isEmpty());
    // A start marker followed at once by an end marker, with no frame between them.
    EXPECT_TRUE(DecodeWith(DecodeJPEG, Bytes{0xFF, 0xD8, 0xFF, 0xD9}).isEmpty());
    test::LimitedWriter full(100);
    EXPECT_FALSE(EncodeJPEG(test::Noise(64, 64), full, 90));
}

TEST(JPEG2000, RoundTripsLosslessAndLossy)
{
    const Image source = test::Gradient(40, 24);
    MemoryWriter lossless;
    // A last argument of 0.0 keeps every pixel exactly; the 10.0 below trades exactness for a
    // smaller file.
    ASSERT_TRUE(EncodeJPEG2000(source, lossless, 0.0));
    const Bytes losslessBytes = TakeBytes(lossless);
    EXPECT_TRUE(SameImage(DecodeWith(DecodeJPEG2000, losslessBytes), source)) << "alpha is kept";

    MemoryWriter lossy;
    ASSERT_TRUE(EncodeJPEG2000(source, lossy, 10.0));
    const Bytes lossyBytes = TakeBytes(lossy);
    // Shows that the argument had an effect; the loose comparison below would also accept a
    // lossless file.
    EXPECT_LT(lossyBytes.size(), losslessBytes.size());
    EXPECT_TRUE(CloseImage(DecodeWith(DecodeJPEG2000, lossyBytes), source, 40, false));

    // Part of a JPEG 2000 stream can still yield a coarser picture, but half a file has to count
    // as broken.
    const Bytes truncated(losslessBytes.begin(), losslessBytes.begin() + losslessBytes.size() / 2);
    EXPECT_TRUE(DecodeWith(DecodeJPEG2000, truncated).isEmpty());
}

TEST(JPEG2000, DeepSamplesRoundToEightBits)
{
    // 4095 / 16 = 255.9 rounds to 256, which would wrap to 0 in a byte, so the result is held at
    // 255. 4071 / 16 = 254.4 gives 254, and eight-bit samples pass through unchanged.
    EXPECT_EQ(imageImpl::ReduceToByte(4095, 12), 255);
    EXPECT_EQ(imageImpl::ReduceToByte(4088, 12), 255);
    EXPECT_EQ(imageImpl::ReduceToByte(4071, 12), 254);
    EXPECT_EQ(imageImpl::ReduceToByte(0, 12), 0);
    EXPECT_EQ(imageImpl::ReduceToByte(65535, 16), 255);
    EXPECT_EQ(imageImpl::ReduceToByte(200, 8), 200);
}

TEST(WebP, QualityHundredIsLossless)
{
    const Image source = test::Gradient(30, 20);
    MemoryWriter lossless;
    ASSERT_TRUE(EncodeWebP(source, lossless, 100.0, WebPMethod::Default));
    const Bytes losslessBytes = TakeBytes(lossless);
    // VP8L is the name of the chunk that holds lossless WebP data, so finding it tells which
    // coding was used.
    EXPECT_TRUE(Contains(losslessBytes, "VP8L"));
    EXPECT_TRUE(SameImage(DecodeWith(DecodeWebP, losslessBytes), source));

    for (const WebPMethod method : {WebPMethod::Fast, WebPMethod::Default, WebPMethod::MaxQuality})
    {
        MemoryWriter lossy;
        // Just under 100 must stay lossy with each method: the switch happens at 100 itself, not
        // by rounding to it.
        ASSERT_TRUE(EncodeWebP(source, lossy, 99.9, method));
        const Bytes lossyBytes = TakeBytes(lossy);
        EXPECT_FALSE(Contains(lossyBytes, "VP8L"));
        EXPECT_TRUE(CloseImage(DecodeWith(DecodeWebP, lossyBytes), source, 16)) << int(method);
    }
    MemoryWriter clamped;
    // 250 is brought down to 100 and therefore ends in the lossless coding too.
    ASSERT_TRUE(EncodeWebP(source, clamped, 250.0, WebPMethod::Default));
    const Bytes clampedBytes = TakeBytes(clamped);
    EXPECT_TRUE(Contains(clampedBytes, "VP8L"));
}

TEST(WebP, BrokenFilesGiveEmptyImages)
{
    MemoryWriter writer;
    ASSERT_TRUE(EncodeWebP(test::Noise(32, 32), writer, 80.0, WebPMethod::Default));
    const Bytes writerBytes = TakeBytes(writer);
    const Bytes truncated(writerBytes.begin(), writerBytes.begin() + writerBytes.size() / 2);
    EXPECT_TRUE(DecodeWith(DecodeWebP, truncated).isEmpty());
    // Thirty zero bytes are long enough for a file header but do not carry the RIFF signature.
    EXPECT_TRUE(DecodeWith(DecodeWebP, Bytes(30, 0)).isEmpty());
    test::LimitedWriter full(60);
    EXPECT_FALSE(EncodeWebP(test::Noise(32, 32), full, 80.0, WebPMethod::Default));
}

TEST(TIFF, EightBitRGBAndRGBA)
{
    test::TIFFLayout rgb;
    rgb.width = 2;
    rgb.height = 2;
    // Twelve bytes are four pixels of three samples. Pixel [0][1] starts at byte 3 and the second
    // row at byte 6; the missing fourth sample becomes an alpha of 255.
    rgb.data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const Image image = DecodeWith(DecodeTIFF, test::MakeTIFF(rgb));
    ASSERT_EQ(image.width(), 2u);
    EXPECT_EQ(image[0][1], Color(4, 5, 6, 255));
    EXPECT_EQ(image[1][0], Color(7, 8, 9, 255));

    test::TIFFLayout rgba = rgb;
    rgba.samplesPerPixel = 4;
    rgba.planarConfig = 0; // contiguous by default
    rgba.data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(DecodeWith(DecodeTIFF, test::MakeTIFF(rgba))[1][1], Color(13, 14, 15, 16));

    test::TIFFLayout planes = rgb;
    planes.planarConfig = 2;
    // Three planes of four samples each. Pixel [1][0] is the third of its plane, so it gathers 3,
    // 13 and 23.
    planes.data = {1, 2, 3, 4, 11, 12, 13, 14, 21, 22, 23, 24};
    EXPECT_EQ(DecodeWith(DecodeTIFF, test::MakeTIFF(planes))[1][0], Color(3, 13, 23, 255));
}

// Strips of three rows over seven, so the last strip is short; rows wide
// enough for the widening's steps of four pixels and its tail.
TEST(TIFF, EveryStripLandsOnItsRows)
{
    // 37 is nine steps of four and a tail of one pixel; seven rows in strips of three give strips
    // of 3, 3 and 1.
    const uint32 width = 37;
    const uint32 height = 7;
    // Neighbours differ by 40 down, 7 across and 1 between channels, so a pixel from a
    // neighbouring place shows. The sum may pass 255 and wraps in the same way in the file and in
    // the expected picture.
    const auto sample = [](uint32 x, uint32 y, uint32 channel) { return uint8(y * 40 + x * 7 + channel); };
    for (const auto& [samples, planar] : {std::pair<uint16, uint16>{3, 1}, {4, 1}, {3, 2}})
    {
        test::TIFFLayout layout;
        layout.width = width;
        layout.height = height;
        layout.samplesPerPixel = samples;
        layout.planarConfig = planar;
        layout.rowsPerStrip = 3;
        // Writes the samples in file order. With separate planes the outer loop runs once per
        // channel and the innermost once; with contiguous samples it is the reverse, and the
        // channels of a pixel lie side by side.
        for (uint32 plane = 0; plane < (planar == 2 ? samples : 1u); ++plane)
        {
            for (uint32 y = 0; y < height; ++y)
            {
                for (uint32 x = 0; x < width; ++x)
                {
                    for (uint32 c = 0; c < (planar == 2 ? 1u : samples); ++c)
                    {
                        layout.data.push_back(sample(x, y, planar == 2 ? plane : c));
                    }
                }
            }
        }
        Image expected(width, height);
        for (uint32 y = 0; y < height; ++y)
        {
            for (uint32 x = 0; x < width; ++x)
            {
                expected[y][x] =
                    Color(sample(x, y, 0), sample(x, y, 1), sample(x, y, 2), samples == 4 ? sample(x, y, 3) : 255);
            }
        }
        EXPECT_TRUE(test::SameImage(DecodeWith(DecodeTIFF, test::MakeTIFF(layout)), expected))
            << samples << " samples, planar configuration " << planar;
    }
}

TEST(TIFF, UnsupportedLayoutsGiveEmptyImages)
{
    // Each layout below differs from a readable one in the property its label names, so a refusal
    // points at that property.
    test::TIFFLayout grey;
    grey.samplesPerPixel = 1;
    grey.photometric = 1;
    grey.data = {9};
    // Separate planes are read with three samples, as the tests above show, but not with four.
    test::TIFFLayout planes4;
    planes4.samplesPerPixel = 4;
    planes4.planarConfig = 2;
    planes4.data = {1, 2, 3, 4};
    test::TIFFLayout deep;
    deep.bitsPerSample = 16;
    deep.data = Bytes(6, 0xFF);
    test::TIFFLayout wide;
    wide.width = 8193;
    wide.data = Bytes(8193 * 3, 0);
    test::TIFFLayout cmyk;
    cmyk.samplesPerPixel = 4;
    cmyk.photometric = 5;
    cmyk.data = {1, 2, 3, 4};
    Bytes truncated = test::MakeTIFF(test::TIFFLayout{1, 1, 3, 8, 1, 2, {1, 2, 3}});
    // Nine bytes keep the eight-byte header and one more, so the directory it points to cannot be
    // read.
    truncated.resize(9);
    for (const auto& [name, bytes] : {std::pair<const char*, Bytes>{"one sample", test::MakeTIFF(grey)},
                                      {"separate planes, four samples", test::MakeTIFF(planes4)},
                                      {"16 bits per sample", test::MakeTIFF(deep)},
                                      {"8193 wide", test::MakeTIFF(wide)},
                                      {"CMYK", test::MakeTIFF(cmyk)},
                                      {"truncated", truncated}})
    {
        EXPECT_TRUE(DecodeWith(DecodeTIFF, bytes).isEmpty()) << name;
    }
}

TEST(LibraryEncoders, EmptyImagesAreRefused)
{
    // One writer serves all four encoders, so the size of 0 at the end proves that none wrote even
    // a header before refusing.
    MemoryWriter writer;
    EXPECT_FALSE(EncodePNG(Image(), writer, 248));
    EXPECT_FALSE(EncodeJPEG(Image(), writer, 90));
    EXPECT_FALSE(EncodeJPEG2000(Image(), writer, 10.0));
    EXPECT_FALSE(EncodeWebP(Image(), writer, 90.0, WebPMethod::Default));
    EXPECT_EQ(writer.size(), 0);
}

} // namespace
} // namespace sorv
