// Recognising formats, choosing the codec, and image files.
#include "engine/core/ByteArray.hpp"
#include "engine/core/MemoryWriter.hpp"
#include "engine/image/BMPCodec.hpp"
#include "engine/image/ImageCodecs.hpp"
#include "engine/image/PNGCodec.hpp"
#include "engine/image/PPMCodec.hpp"
#include "engine/image/TGACodec.hpp"

#include "tests/image/support/Fixtures.hpp"
#include "tests/image/support/ImageSamples.hpp"
#include "tests/image/support/TestStreams.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <gtest/gtest.h>

namespace sorv {
namespace {

using test::Bytes;
using test::SameImage;
using test::TakeBytes;

String PathIn(const std::filesystem::path& folder, const char* name)
{
    return FromUTF8((folder / name).string());
}

Bytes Prefix(std::string_view start, std::size_t size = 16)
{
    Bytes bytes(start.begin(), start.end());
    // Pads with zeros and does not cut: "BM" grows to 16 bytes, while the 17 bytes of the P3
    // sample stay whole. A view made from a bare literal ends at its first zero byte, so a case
    // that needs the bytes after one passes its length.
    bytes.resize(std::max(size, bytes.size()), 0);
    return bytes;
}

// Case does not matter, but the whole extension must match, so "jpe" is not taken for JPEG. A dot
// counts only in the last part of the path: "dir.png/file" has no extension.
TEST(ImageFormat, FromExtension)
{
    const std::pair<const char16_t*, ImageFormat> cases[] = {
        {u"photo.JPEG", ImageFormat::JPEG},
        {u"a/b.jpg", ImageFormat::JPEG},
        {u"scan.tif", ImageFormat::TIFF},
        {u"scan.TIFF", ImageFormat::TIFF},
        {u"x.dds", ImageFormat::DDS},
        {u"x.png", ImageFormat::PNG},
        {u"x.jp2", ImageFormat::JPEG2000},
        {u"x.bmp", ImageFormat::BMP},
        {u"x.webp", ImageFormat::WebP},
        {u"x.gif", ImageFormat::GIF},
        {u"x.tga", ImageFormat::TGA},
        {u"x.ppm", ImageFormat::PPM},
        {u"noextension", ImageFormat::Unspecified},
        {u"/64000", ImageFormat::Unspecified},
        {u"dir.png/file", ImageFormat::Unspecified},
        {u"x.jpe", ImageFormat::Unspecified},
    };
    for (const auto& [path, format] : cases)
    {
        EXPECT_EQ(ImageFormatFromExtension(path), format) << String(path).narrow();
    }
}

// A signature wins over the name, as with the PNG called a.jpg. The name decides only for PPM and
// TGA when no signature matches, and by its last extension, so "x.tga.bak" is not a TGA. RIFF
// alone is not enough for WebP, since WAVE files start with it too. The last case is a full PNG
// signature in 15 bytes, one too few to be examined.
TEST(ImageFormat, FromContent)
{
    const struct
    {
        Bytes bytes;
        const char16_t* path;
        ImageFormat format;
    } cases[] = {
        {Prefix("DDS "), u"", ImageFormat::DDS},
        {Prefix("\x89PNG\r\n\x1A\n"), u"a.jpg", ImageFormat::PNG},
        {Prefix(std::string_view("\xFF\xD8\xFF\xE0\0\x10JFIF", 10)), u"", ImageFormat::JPEG},
        {Prefix("\xFF\xD8\xFF\xE1\0\x10"
                "Exif"),
         u"", ImageFormat::JPEG},
        {Prefix("\xFF\xD8\xFF\xDB"), u"", ImageFormat::JPEG},
        {Prefix(std::string_view("\0\0\0\x0CjP  \r\n\x87\n", 12)), u"", ImageFormat::JPEG2000},
        {Prefix("BM"), u"", ImageFormat::BMP},
        {Prefix(std::string_view("RIFF\x10\0\0\0WEBPVP8L", 15)), u"", ImageFormat::WebP},
        {Prefix(std::string_view("RIFF\x10\0\0\0WAVEfmt ", 16)), u"", ImageFormat::Unspecified},
        {Prefix("GIF89a"), u"", ImageFormat::GIF},
        {Prefix(std::string_view("II*\0", 4)), u"", ImageFormat::TIFF},
        {Prefix(std::string_view("MM\0*", 4)), u"", ImageFormat::TIFF},
        {Prefix("P3\n1 1\n255\n0 0 0\n"), u"notes.txt", ImageFormat::PPM},
        {Prefix("P6\n1 1\n255\n"), u"", ImageFormat::PPM},
        {Prefix("anything at all."), u"x.PPM", ImageFormat::PPM},
        {Prefix("anything at all."), u"X.TgA", ImageFormat::TGA},
        {Prefix("anything at all."), u"x.tga.bak", ImageFormat::Unspecified},
        {Prefix("\x89PNG\r\n\x1A\n", 15), u"short.png", ImageFormat::Unspecified},
    };
    for (const auto& c : cases)
    {
        ByteArray reader(Bytes(c.bytes));
        EXPECT_EQ(ImageFormatFromContent(reader, c.path), c.format) << std::string(c.bytes.begin(), c.bytes.end());
        // Detection must put the position back, or the decoder chosen next would start in the
        // middle of the signature.
        EXPECT_EQ(reader.getPos(), 0);
    }
    EXPECT_EQ(ImageFormatFromContent(ByteArray(), u""), ImageFormat::Unspecified);
}

TEST(ImageFormat, DecodeImageDispatchesByContent)
{
    const Image source = test::Gradient(9, 6);
    MemoryWriter writer;
    ASSERT_TRUE(EncodePNG(source, writer, 248));
    // The writer is used again for the TGA below, so taking the bytes must also empty it.
    // Otherwise the TGA would follow the PNG and fail to decode.
    ByteArray png(TakeBytes(writer));
    EXPECT_TRUE(SameImage(DecodeImage(png, ImageFormat::Unspecified), source));

    ASSERT_TRUE(EncodeTGA(source, writer));
    const Bytes tga = TakeBytes(writer);
    // The braces are needed: with parentheses, this line would declare a function that takes a
    // parameter named `tga`. Each attempt gets its own copy, so the second does not depend on how
    // far the first one read.
    ByteArray undetected{Bytes(tga)};
    EXPECT_TRUE(DecodeImage(undetected, ImageFormat::Unspecified).isEmpty()) << "TGA has no signature";
    ByteArray named{Bytes(tga)};
    EXPECT_TRUE(SameImage(DecodeImage(named, ImageFormat::TGA), source));

    ByteArray grey(test::MakeGreyJPEG(10, 250));
    const Image jpeg(grey);
    ASSERT_EQ(jpeg.width(), 16u);
    // The last column has the second grey exactly, and alpha 255, which a JPEG does not store.
    EXPECT_EQ(jpeg[0][15], Color(250, 250, 250, 255));

    // A stream with nothing opened gives an empty image even when the format is named, rather than
    // an error the caller must catch.
    ByteArray closed;
    EXPECT_TRUE(DecodeImage(closed, ImageFormat::PNG).isEmpty());
}

class ImageFiles : public ::testing::Test
{
protected:
    std::filesystem::path folder = test::NewScratchFolder();
};

TEST_F(ImageFiles, SaveAndLoadEveryWrittenFormat)
{
    const Image source = test::Gradient(48, 32);
    // What is expected from the formats that come back without alpha: BMP, PPM and JPEG. The table
    // below holds references to this image and to `source`, so both must outlive it.
    Image opaque = source;
    for (Color& pixel : opaque)
    {
        pixel.a = 255;
    }
    const struct
    {
        const char* name;
        const Image& expected;
        int tolerance;
    } cases[] = {
        {"a.png", source, 0},  {"a.dds", source, 0},   {"a.bmp", opaque, 0},
        {"a.tga", source, 0},  {"a.ppm", opaque, 0},   {"a.jpg", opaque, 40},
        {"a.jp2", source, 60}, {"a.webp", source, 24}, {"a.tiff", source, 0},
    };
    for (const auto& c : cases)
    {
        const String path = PathIn(folder, c.name);
        // Saving picks the format from the extension, while loading looks at the content first. A
        // wrong choice on either side shows up as an image that does not match.
        ASSERT_TRUE(source.save(path)) << c.name;
        // The lossy formats are compared without the alpha's saw-tooth edges.
        EXPECT_TRUE(test::CloseImage(Image(path), c.expected, c.tolerance, c.tolerance == 0)) << c.name;
    }
}

TEST_F(ImageFiles, FormatComesFromContentNotName)
{
    test::LogCapture log;
    const Image source = test::Gradient(5, 4);
    const String misnamed = PathIn(folder, "really-a-png.jpg");
    // The format given here overrides the extension, so the file holds a PNG under a JPEG name.
    ASSERT_TRUE(source.save(misnamed, ImageFormat::PNG));
    EXPECT_TRUE(SameImage(Image(misnamed), source));

    const String upper = PathIn(folder, "SHOUT.TGA");
    ASSERT_TRUE(source.save(upper, ImageFormat::TGA));
    EXPECT_TRUE(SameImage(Image(upper), source));
    const String hidden = PathIn(folder, "targa.bin");
    ASSERT_TRUE(source.save(hidden, ImageFormat::TGA));
    EXPECT_TRUE(Image(hidden).isEmpty()) << "TGA is recognised only by its name";

    test::WriteFileBytes(folder / "notes.txt", "P3\n1 1\n255\n1 2 3\n");
    EXPECT_EQ(Image(PathIn(folder, "notes.txt"))[0][0], Color(1, 2, 3, 255)) << "P3 text loads whatever its name";
    EXPECT_EQ(DecodePPM(PathIn(folder, "notes.txt"))[0][0], Color(1, 2, 3, 255));
    EXPECT_TRUE(DecodePPM(PathIn(folder, "missing.ppm")).isEmpty());

    // One byte short of the 16 that detection needs, and the .png name does not make up for it.
    test::WriteFileBytes(folder / "short.png", std::string(15, 'x'));
    EXPECT_TRUE(Image(PathIn(folder, "short.png")).isEmpty());
}

TEST_F(ImageFiles, GIFKeepsFewOpaqueColoursAndDropsTheRest)
{
    // One colour a pixel, fewer than a palette holds: each keeps its own
    // entry; a pixel that is not opaque becomes transparent.
    Image source(16, 8);
    for (uint32 i = 0; i < source.pixelCount(); ++i)
    {
        // Red alone keeps the 128 pixels apart, running from 0 to 254 in steps of 2. Blue wraps
        // past 255 without harm.
        source.data()[i] = Color(uint8(i * 2), uint8(255 - i), uint8(i * 3), 255);
    }
    source[3][5] = Color(9, 9, 9, 128);
    const String path = PathIn(folder, "a.gif");
    ASSERT_TRUE(source.save(path));
    Image expected = source;
    // The colour goes along with the alpha: a GIF pixel is either opaque or transparent, so the
    // half-transparent grey comes back as zero in all four channels.
    expected[3][5] = Color(0, 0, 0, 0);
    EXPECT_TRUE(SameImage(Image(path), expected));
}

// Goes through the failures in turn: nothing to save, no known format, no folder to write into, an
// encoder that refuses, and a file that is not there. The save functions return false and the
// constructor gives an empty image.
TEST_F(ImageFiles, FailuresAreReportedAndKeepOldFiles)
{
    test::LogCapture log;
    const Image source = test::Gradient(6, 4);
    const String empty = PathIn(folder, "empty.png");
    EXPECT_FALSE(Image().save(empty));
    EXPECT_TRUE(log.contains(LogLevel::Fail, u"Image::save: \"" + empty + u"\" 空のイメージ"));
    EXPECT_FALSE(Image().saveDDS(empty, DDSFormat::BC1));
    EXPECT_TRUE(log.contains(LogLevel::Fail, u"Image::saveDDS: \"" + empty + u"\""));
    EXPECT_FALSE(std::filesystem::exists(folder / "empty.png"));

    EXPECT_FALSE(source.save(PathIn(folder, "a.unknown")));

    // A plain file stands where the path needs a folder, so "blocker/sub" cannot be created.
    test::WriteFileBytes(folder / "blocker", "a file where a folder should be");
    EXPECT_FALSE(source.save(PathIn(folder, "blocker/sub/a.bmp")));

    // A failed encoding leaves the file that was there.
    const String existing = PathIn(folder, "old.dds");
    test::WriteFileBytes(folder / "old.dds", "old content");
    // BC1 stores blocks of 4 x 4 pixels, and a width of 6 does not divide into them. The encoder
    // fails after the target has been named, so this shows that the old file is replaced only on
    // success. The 4 x 4 image below then does replace it.
    EXPECT_FALSE(source.saveDDS(existing, DDSFormat::BC1)) << "6 x 4 is no multiple of 4";
    EXPECT_EQ(test::ReadFileBytes(folder / "old.dds"), "old content");
    EXPECT_TRUE(Image(4, 4, Color(1, 2, 3, 4)).saveDDS(existing, DDSFormat::BC3));
    EXPECT_EQ(Image(existing).width(), 4u);

    // Drops the messages of the failures above, so the check below can be met only by this load.
    log.clear();
    const String missing = PathIn(folder, "missing.png");
    EXPECT_TRUE(Image(missing).isEmpty());
    EXPECT_TRUE(log.contains(LogLevel::Fail, u"imageImpl::Load() : ファイル\"" + missing + u"\" を開けませんでした。"));
}

TEST(ImageEncoding, IntoMemory)
{
    const Image source = test::Gradient(10, 10);
    ByteArray png = source.encodePNG(248);
    EXPECT_TRUE(SameImage(DecodeImage(png, ImageFormat::Unspecified), source));
    ByteArray jpeg = source.encodeJPEG(90);
    // JPEG is lossy, so only the width is compared here, while the PNG above must match exactly.
    EXPECT_EQ(DecodeImage(jpeg, ImageFormat::Unspecified).width(), 10u);
    // An empty image encodes to an empty array, so callers can tell failure by its size.
    EXPECT_EQ(Image().encodePNG(248).size(), 0);
    EXPECT_EQ(Image().encodeJPEG(90).size(), 0);
}

} // namespace
} // namespace sorv
