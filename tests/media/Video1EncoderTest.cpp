// Our Microsoft Video 1 frames, written into AVI files without a media
// service and read back through the media layer's playback.
#include "engine/media/MicrosoftVideo1Encoder.hpp"
#include "engine/media/VideoWriterAVI.hpp"
#include "tests/media/support/VideoReadBack.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace sorv {
namespace {

using test::PixelAt;
using test::ReadVideo;

// The 8-bit level a 5-bit one stands for.
uint8 Video1Level(uint8 value)
{
    return static_cast<uint8>(value << 3 | value >> 2);
}

// A picture of soft shapes, text-like strokes and a gradient that moves by
// frame, like a recorded screen.
Image ScreenLikeFrame(int32 width, int32 height, int frame)
{
    Image image(static_cast<uint32>(width), static_cast<uint32>(height));
    for (int32 y = 0; y < height; ++y)
    {
        for (int32 x = 0; x < width; ++x)
        {
            const int32 u = x + frame * 3;
            const bool stroke = (u / 3 + y / 5) % 7 == 0 && y % 12 < 9;
            const double wave = std::sin(u * 0.07) * std::cos(y * 0.05);
            image.data()[y * width + x] =
                stroke ? Color(20, 20, 30)
                       : Color(static_cast<uint8>(128 + 100 * wave), static_cast<uint8>(u * 255 / (width + 200)),
                               static_cast<uint8>(y * 255 / height));
        }
    }
    return image;
}

// Writes the frames with codec 0 to 3 through a writer without a service;
// false when any step failed.
bool WriteVideo1(const std::filesystem::path& path, int32 codec, const std::vector<Image>& frames)
{
    VideoWriterAVI writer(nullptr);
    const Point size{static_cast<int32>(frames.front().width()), static_cast<int32>(frames.front().height())};
    if (!writer.open(test::PathText(path), size, codec, 1, 30))
    {
        return false;
    }
    for (std::size_t k = 0; k < frames.size(); ++k)
    {
        if (!writer.writeFrame(frames[k], static_cast<int64>(k)))
        {
            return false;
        }
    }
    return writer.close();
}

// The mean absolute channel error of the frames read back.
double MeanClipError(const test::ReadBack& back, const std::vector<Image>& frames)
{
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t k = 0; k < frames.size(); ++k)
    {
        const Image& image = frames[k];
        for (int32 y = 0; y < static_cast<int32>(image.height()); ++y)
        {
            for (int32 x = 0; x < static_cast<int32>(image.width()); ++x)
            {
                const Color c = image.data()[y * static_cast<int32>(image.width()) + x];
                const test::Rgb got = PixelAt(back.frames[k], x, y);
                sum += std::abs(got.r - c.r) + std::abs(got.g - c.g) + std::abs(got.b - c.b);
                count += 3;
            }
        }
    }
    return sum / static_cast<double>(count);
}

// The PSNR of a frame read back against its source, in 8-bit levels.
double FramePsnr(const platform::media::VideoFrame& back, const Image& source)
{
    double squared = 0;
    for (int32 y = 0; y < static_cast<int32>(source.height()); ++y)
    {
        for (int32 x = 0; x < static_cast<int32>(source.width()); ++x)
        {
            const Color c = source.data()[y * static_cast<int32>(source.width()) + x];
            const test::Rgb got = PixelAt(back, x, y);
            squared += (got.r - c.r) * (got.r - c.r) + (got.g - c.g) * (got.g - c.g) + (got.b - c.b) * (got.b - c.b);
        }
    }
    const double mean = squared / (3.0 * source.width() * source.height());
    return 10 * std::log10(255.0 * 255.0 / mean);
}

TEST(MicrosoftVideo1, HigherQualitiesCostMoreBytesAndLoseLess)
{
    const auto folder = test::NewScratchFolder();
    std::vector<Image> frames;
    for (int k = 0; k < 6; ++k)
    {
        frames.push_back(ScreenLikeFrame(101, 75, k));
    }
    std::uintmax_t lastBytes = 0;
    double lastError = 1e9;
    for (int32 codec = 0; codec <= 3; ++codec)
    {
        SCOPED_TRACE(codec);
        const auto path = folder / ("q" + std::to_string(codec) + ".avi");
        ASSERT_TRUE(WriteVideo1(path, codec, frames));
        const test::ReadBack back = ReadVideo(path);
        ASSERT_TRUE(back.opened);
        ASSERT_EQ(back.frames.size(), frames.size());
        // Padded to 104 × 76, the picture at the top left.
        EXPECT_EQ(back.info.width, 104);
        EXPECT_EQ(back.info.height, 76);
        const std::uintmax_t bytes = std::filesystem::file_size(path);
        const double error = MeanClipError(back, frames);
        EXPECT_GT(bytes, lastBytes);
        EXPECT_LT(error, lastError);
        lastBytes = bytes;
        lastError = error;
    }
    EXPECT_LT(lastError, 4.0);
}

// Blocks skipped against a moving picture are sent again before they go
// stale, so the frames after a key frame show the clip about as well as it.
TEST(MicrosoftVideo1, InterFramesStayWithinOneDecibelOfTheirKeyFrame)
{
    const auto folder = test::NewScratchFolder();
    std::vector<Image> frames;
    for (int k = 0; k <= MicrosoftVideo1Encoder::KeyFrameInterval; ++k)
    {
        frames.push_back(ScreenLikeFrame(160, 120, k));
    }
    for (int32 codec = 0; codec <= 2; ++codec)
    {
        SCOPED_TRACE(codec);
        const auto path = folder / ("moving" + std::to_string(codec) + ".avi");
        ASSERT_TRUE(WriteVideo1(path, codec, frames));
        const test::ReadBack back = ReadVideo(path);
        ASSERT_EQ(back.frames.size(), frames.size());
        const double key = FramePsnr(back.frames[0], frames[0]);
        for (std::size_t k = 1; k < frames.size(); ++k)
        {
            EXPECT_GE(FramePsnr(back.frames[k], frames[k]), key - 1.0) << "frame " << k << ", key " << key;
        }
    }
}

TEST(MicrosoftVideo1, BlocksOfOneOrTwoColoursAreExactAtTheTopQuality)
{
    // Each block one colour or two in a random pattern, among them fills
    // whose word would read as a skip (red 1) and patterns whose flag word
    // has its top bit set.
    std::mt19937 random(20161201);
    const int32 width = 64;
    const int32 height = 48;
    Image image(width, height);
    for (int32 by = 0; by < height / 4; ++by)
    {
        for (int32 bx = 0; bx < width / 4; ++bx)
        {
            const auto level = [&] { return static_cast<uint8>(random() % 32); };
            const Color first(Video1Level((bx + by) % 3 == 0 ? 1 : level()), Video1Level(level()),
                              Video1Level(level()));
            const Color second(Video1Level(level()), Video1Level(level()), Video1Level(level()));
            const bool two = (bx + by) % 2 == 1;
            const uint32 pattern = random();
            for (int32 i = 0; i < 16; ++i)
            {
                image.data()[(by * 4 + i / 4) * width + bx * 4 + i % 4] = two && (pattern >> i & 1) ? second : first;
            }
        }
    }
    const auto path = test::NewScratchFolder() / "exact.avi";
    ASSERT_TRUE(WriteVideo1(path, 3, {image, image}));
    const test::ReadBack back = ReadVideo(path);
    ASSERT_EQ(back.frames.size(), 2u);
    for (const platform::media::VideoFrame& frame : back.frames)
    {
        for (int32 y = 0; y < height; ++y)
        {
            for (int32 x = 0; x < width; ++x)
            {
                const Color c = image.data()[y * width + x];
                const test::Rgb got = PixelAt(frame, x, y);
                ASSERT_EQ(video1::To5Bits(static_cast<uint8>(got.r)), video1::To5Bits(c.r)) << x << "," << y;
                ASSERT_EQ(video1::To5Bits(static_cast<uint8>(got.g)), video1::To5Bits(c.g)) << x << "," << y;
                ASSERT_EQ(video1::To5Bits(static_cast<uint8>(got.b)), video1::To5Bits(c.b)) << x << "," << y;
            }
        }
    }
}

TEST(MicrosoftVideo1, AStillClipIsSkipRunsButItsKeyFrames)
{
    const Image still = ScreenLikeFrame(640, 480, 0);
    MicrosoftVideo1Encoder encoder(640, 480, 10000);
    std::vector<uint8> bytes;
    for (int k = 0; k <= MicrosoftVideo1Encoder::KeyFrameInterval; ++k)
    {
        SCOPED_TRACE(k);
        const bool key = encoder.encode(still, bytes);
        EXPECT_EQ(key, k % MicrosoftVideo1Encoder::KeyFrameInterval == 0);
        ASSERT_EQ(bytes.size() % 2, 0u);
        bool onlySkips = true;
        for (std::size_t i = 0; i < bytes.size(); i += 2)
        {
            onlySkips = onlySkips && (bytes[i + 1] & 0xFC) == 0x84;
        }
        EXPECT_EQ(onlySkips, !key);
        if (!key)
        {
            // 19200 blocks in runs of at most 1023.
            EXPECT_EQ(bytes.size(), 2u * 19);
        }
    }
}

} // namespace
} // namespace sorv
