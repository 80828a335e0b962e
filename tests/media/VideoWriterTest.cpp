// The video writer on the linked media layer; every file is read back
// through the layer's playback.
#include "engine/media/VideoWriter.hpp"
#include "engine/core/ComponentFactories.hpp"
#include "engine/core/IWriter.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/media/AVIFileWriter.hpp"
#include "engine/media/CMF.hpp"
#include "engine/media/VideoWriterAVI.hpp"
#include "engine/media/VideoWriterMF.hpp"
#include "platform/media/LinkedMediaService.hpp"
#include "tests/media/support/VideoReadBack.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace sorv {
namespace {

using test::MeanError;
using test::PixelAt;
using test::ReadVideo;
using test::Rgb;

// The engine with the media component on the linked layer.
struct VideoMediaEngine
{
    // The factory is set before the engine is built, and init runs in the body because the
    // component is reached through the engine, which exists only once the member is constructed.
    VideoMediaEngine()
        : engine(
              []
              {
                  ComponentFactories factories;
                  factories.set<ISorvantMF>([] { return new CMF(platform::media::LinkedMediaService()); });
                  return factories;
              }())
    {
        static_cast<void>(SorvantEngine::GetMF()->init());
    }
    SorvantEngine engine;
};

// Red over the upper half, blue over the lower: a frame written upside
// down reads back blue on top.
Image Halves(int32 width, int32 height)
{
    Image image(static_cast<uint32>(width), static_cast<uint32>(height), Color(220, 30, 30));
    // With an odd height the extra row is blue: 75 / 2 = 37, so rows 0 to 36 are red and 37 to 74
    // blue.
    for (int32 y = height / 2; y < height; ++y)
    {
        for (int32 x = 0; x < width; ++x)
        {
            image.data()[y * width + x] = Color(30, 30, 220);
        }
    }
    return image;
}

// Every pixel different, so a row or column out of place shows.
Image Gradient(int32 width, int32 height)
{
    Image image(static_cast<uint32>(width), static_cast<uint32>(height));
    for (int32 y = 0; y < height; ++y)
    {
        for (int32 x = 0; x < width; ++x)
        {
            // At the sizes used here, up to 101 wide and 32 high, red reaches 200 and green 93, so
            // neither wraps and together they identify the pixel. The fourth component is
            // deliberately not 255; the read-back comparison looks at the three colours only.
            image.data()[y * width + x] =
                Color(static_cast<uint8>(x * 2), static_cast<uint8>(y * 3), static_cast<uint8>((x + y) * 5 % 256), 77);
        }
    }
    return image;
}

// Takes the picture size from the first frame, so the list must not be empty. The frame rate is
// rate / scale: 60 and 1 give 60 frames a second. The result includes that of close, so a file
// that can't be finished counts as a failure too.
bool Write(const std::filesystem::path& path, int32 codec, const std::vector<Image>& frames, int32 scale = 1,
           int32 rate = 30)
{
    VideoWriter writer;
    const Point size{static_cast<int32>(frames.front().width()), static_cast<int32>(frames.front().height())};
    if (!writer.open(test::PathText(path), size, codec, scale, rate))
    {
        return false;
    }
    for (const Image& frame : frames)
    {
        if (!writer.writeFrame(frame))
        {
            return false;
        }
    }
    return writer.close();
}

TEST(VideoWriter, UncompressedFramesReadBackExactAndUpright)
{
    VideoMediaEngine media;
    const auto folder = test::NewScratchFolder();
    // Rows of 8 pixels take 24 bytes and need no padding; rows of 101 take 303 and do. A stride
    // mistake would slant only the second picture.
    for (const int32 width : {8, 101})
    {
        SCOPED_TRACE(width);
        const Image frame = Gradient(width, 6);
        const auto path = folder / ("dib" + std::to_string(width) + ".avi");
        ASSERT_TRUE(Write(path, 6, {frame, frame, frame}));

        const test::ReadBack back = ReadVideo(path);
        ASSERT_TRUE(back.opened);
        ASSERT_EQ(back.frames.size(), 3u);
        EXPECT_EQ(back.info.width, width);
        EXPECT_EQ(back.info.height, 6);
        for (int32 y = 0; y < 6; ++y)
        {
            for (int32 x = 0; x < width; ++x)
            {
                const Color expected = frame.data()[y * width + x];
                // The last of three equal frames is compared, so an error in where later frames
                // are stored shows as well.
                const Rgb got = PixelAt(back.frames[2], x, y);
                ASSERT_EQ(got.r, expected.r) << x << "," << y;
                ASSERT_EQ(got.g, expected.g) << x << "," << y;
                ASSERT_EQ(got.b, expected.b) << x << "," << y;
            }
        }
    }
}

TEST(VideoWriter, UncompressedRowEndsAreZero)
{
    VideoMediaEngine media;
    const auto folder = test::NewScratchFolder();
    // 101 pixels make 303 bytes, padded to a stride of 304.
    ASSERT_EQ(VideoWriterAVI::RowStride(101), 304);
    // White makes every picture byte 255, so a padding byte can't be mistaken for part of the
    // picture.
    Image white(101, 4, Color(255, 255, 255));
    ASSERT_TRUE(Write(folder / "white.avi", 6, {white}));
    const test::MediaBytes bytes = test::ReadMediaFile(folder / "white.avi");
    // The first chunk follows the headers: its tag, its size, the rows.
    ASSERT_GT(bytes.size(), 232u + 304 * 4);
    // The headers fill bytes 0 to 223, the tag 224 to 227 and the size 228 to 231, which puts the
    // first row at 232.
    EXPECT_EQ(std::string(bytes.begin() + 224, bytes.begin() + 228), "00db");
    for (int row = 0; row < 4; ++row)
    {
        // Byte 302 is the last colour byte of pixel 100 (100 * 3 + 2) and 303 the single padding
        // byte. For row 3 they lie at 1446 and 1447, within the size asserted above.
        EXPECT_EQ(bytes[232 + row * 304 + 302], 255) << row;
        EXPECT_EQ(bytes[232 + row * 304 + 303], 0) << row;
    }
}

TEST(VideoWriter, EncodedCodecsKeepThePictureUpright)
{
    VideoMediaEngine media;
    const auto folder = test::NewScratchFolder();
    struct Case
    {
        int32 codec;
        const char* name;
        int32 width;
        int32 height;
        // Mean error allowed inside each half, away from the edge.
        double tolerance;
    };
    // The extension picks the container, so codec 7 appears with both .mp4 and .mov. The sizes 101
    // by 75 and 63 by 48 cover sides that aren't multiples of four or even of two.
    const Case cases[] = {
        {0, "msvc.avi", 64, 48, 24}, {3, "msvc3.avi", 64, 48, 24},     {0, "msvc-odd.avi", 101, 75, 24},
        {4, "iyuv.avi", 64, 48, 2},  {5, "cvid.avi", 64, 48, 24},      {5, "cvid-odd.avi", 101, 75, 24},
        {7, "h264.mp4", 64, 48, 12}, {7, "h264-odd.mp4", 101, 75, 12}, {8, "wmv1.wmv", 64, 48, 16},
        {9, "wmv2.wmv", 63, 48, 16}, {7, "h264.mov", 64, 48, 12},
    };
    const Rgb red{220, 30, 30};
    const Rgb blue{30, 30, 220};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Image frame = Halves(c.width, c.height);
        // Several equal frames are written and the last one is checked, so the picture also has to
        // survive the frames that follow the first.
        ASSERT_TRUE(Write(folder / c.name, c.codec, std::vector<Image>(5, frame)));
        const test::ReadBack back = ReadVideo(folder / c.name);
        ASSERT_TRUE(back.opened);
        ASSERT_EQ(back.frames.size(), 5u);
        const platform::media::VideoFrame& last = back.frames.back();
        // Sides an encoder refuses are padded; the picture stays at the top left.
        EXPECT_GE(last.width, c.width);
        EXPECT_GE(last.height, c.height);
        // Rounding a side up to a multiple of four adds at most 3: 101 may become 104.
        EXPECT_LE(last.width, c.width + 3);
        EXPECT_LE(last.height, c.height + 3);
        // Keeps the lossy blur at the colour edge and the borders out of the measurement. For 64
        // by 48 the red area is rows 4 to 19 and the blue one rows 28 to 43. Swapped halves would
        // differ by 190 in both red and blue, far beyond any tolerance.
        const int margin = 4;
        EXPECT_LE(MeanError(last, margin, margin, c.width - margin, c.height / 2 - margin, red), c.tolerance);
        EXPECT_LE(MeanError(last, margin, c.height / 2 + margin, c.width - margin, c.height - margin, blue),
                  c.tolerance);
    }
}

TEST(VideoWriter, TwoRunsWriteTheSameBytes)
{
    VideoMediaEngine media;
    const auto folder = test::NewScratchFolder();
    for (const int32 codec : {0, 4, 5, 6})
    {
        SCOPED_TRACE(codec);
        // The middle frame differs from its neighbours, so codecs that store changes between
        // frames have something to encode. A clock value or an uninitialised byte in the file
        // could make the two runs differ.
        const std::vector<Image> frames{Gradient(40, 32), Halves(40, 32), Gradient(40, 32)};
        ASSERT_TRUE(Write(folder / "a.avi", codec, frames));
        ASSERT_TRUE(Write(folder / "b.avi", codec, frames));
        EXPECT_EQ(test::ReadMediaFile(folder / "a.avi"), test::ReadMediaFile(folder / "b.avi"));
    }
}

TEST(VideoWriter, FramesOfAnMP4AreStampedInTheFrameRate)
{
    VideoMediaEngine media;
    const auto folder = test::NewScratchFolder();
    const Image frame = Halves(32, 32);
    ASSERT_TRUE(Write(folder / "sixty.mp4", 7, std::vector<Image>(12, frame), 1, 60));
    const test::ReadBack back = ReadVideo(folder / "sixty.mp4");
    ASSERT_EQ(back.frames.size(), 12u);
    for (std::size_t k = 0; k < back.frames.size(); ++k)
    {
        // The tolerance rules out stamps rounded to milliseconds: frame 1 belongs at 0.016667 s,
        // and 0.017 would be off by more than 0.0003.
        EXPECT_NEAR(back.frames[k].time, static_cast<double>(k) / 60, 1e-6) << k;
    }
    // Twelve frames last 0.2 s; containers may differ by one frame in how they count the last one.
    EXPECT_NEAR(back.info.duration, 12.0 / 60, 1.0 / 60);
}

TEST(VideoWriter, BitRateFollowsTheWholeFramesPerSecond)
{
    // One bit for each pixel of each frame: 1280 * 720 * 60 = 55296000.
    EXPECT_EQ(VideoWriterMF::BitRate({1280, 720}, 1, 60), 55296000);
    // 29.97 frames a second count as 29.
    EXPECT_EQ(VideoWriterMF::BitRate({100, 10}, 1001, 30000), 29000);
}

TEST(VideoWriter, RefusesWhatItCannotWrite)
{
    VideoMediaEngine media;
    const auto folder = test::NewScratchFolder();
    struct Case
    {
        const char* name;
        int32 codec;
        int32 scale;
        // The line after "failed: initializeSinkWriter()"; none: no line at all.
        const char16_t* cause;
    };
    // The first text says that this environment has no encoder for the codec, the second that the
    // codec can't be stored in this kind of video file.
    const char16_t* noEncoder = u"このコーデックのエンコーダーはこの環境にありません。";
    const char16_t* refused = u"このコーデックはこの形式の動画ファイルに格納できません。";
    // A zero scale or a negative codec is turned down without a log line. The other rows fail for
    // a codec without an encoder, an extension without a format, or a codec its container doesn't
    // take, and each names its cause.
    const Case cases[] = {
        {"scale0.avi", 6, 0, nullptr},    {"scale0.mp4", 7, 0, nullptr},
        {"negative.avi", -1, 1, nullptr}, {"wmv3.wmv", 10, 1, noEncoder},
        {"wvc1.wmv", 11, 1, noEncoder},   {"h264.mkv", 7, 1, u"動画ファイルの拡張子に対応する形式がありません: "},
        {"wmv1.mp4", 8, 1, refused},      {"wmv2.mov", 9, 1, refused},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Has to exist before open is called, and is new for each case so that lines from an
        // earlier one aren't counted.
        test::LogCapture log;
        VideoWriter writer;
        EXPECT_FALSE(writer.open(test::PathText(folder / c.name), {32, 32}, c.codec, c.scale, 30));
        // After a refused open the writer behaves as one never opened: writing and closing return
        // false, and no file is left behind.
        EXPECT_FALSE(writer.isOpened());
        EXPECT_FALSE(writer.writeFrame(Image(32, 32)));
        EXPECT_FALSE(writer.close());
        EXPECT_FALSE(std::filesystem::exists(folder / c.name));
        const std::vector<test::LoggedLine> lines = log.lines();
        if (!c.cause)
        {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, u"failed: initializeSinkWriter()");
        // Only the start is compared, because the text for an unknown extension ends in a colon
        // with more to follow.
        EXPECT_TRUE(lines[1].text.startsWith(c.cause)) << ToUTF8(lines[1].text);
        EXPECT_EQ(lines[1].level, LogLevel::Fail);
    }
}

TEST(VideoWriter, FramesOfAnotherSizeAreRefused)
{
    VideoMediaEngine media;
    const auto folder = test::NewScratchFolder();
    // Codecs 5 and 6 go into an AVI file and 7 into an MP4, so the size check is tried on both
    // kinds of file.
    for (const int32 codec : {5, 6, 7})
    {
        SCOPED_TRACE(codec);
        VideoWriter writer;
        ASSERT_TRUE(writer.open(test::PathText(folder / (codec == 7 ? "f.mp4" : "f.avi")), {64, 48}, codec, 1, 30));
        EXPECT_EQ(writer.size(), (Point{64, 48}));
        // A refused frame, smaller or empty, must not spoil the writer: the fitting frame after it
        // is accepted, and the file ends up with exactly that one.
        EXPECT_FALSE(writer.writeFrame(Image(32, 48)));
        EXPECT_FALSE(writer.writeFrame(Image()));
        EXPECT_TRUE(writer.writeFrame(Image(64, 48)));
        EXPECT_TRUE(writer.close());
        // Once closed, even a frame of the right size is refused.
        EXPECT_FALSE(writer.writeFrame(Image(64, 48)));
        EXPECT_EQ(ReadVideo(folder / (codec == 7 ? "f.mp4" : "f.avi")).frames.size(), 1u);
    }
}

TEST(VideoWriter, ReopeningSwitchesTheBackEndAndCopiesShareIt)
{
    VideoMediaEngine media;
    const auto folder = test::NewScratchFolder();
    VideoWriter writer;
    ASSERT_TRUE(writer.open(test::PathText(folder / "first.avi"), {32, 32}, 2, 1, 30));
    ASSERT_TRUE(writer.writeFrame(Halves(32, 32)));
    // The copy shares the open file rather than getting its own, so opening another through it
    // also redirects the original.
    VideoWriter copy = writer;
    // No close comes before this: reopening has to finish first.avi by itself, which the one frame
    // read back from it below confirms.
    ASSERT_TRUE(copy.open(test::PathText(folder / "second.wmv"), {32, 32}, 8, 1, 30));
    EXPECT_TRUE(writer.isOpened());
    EXPECT_TRUE(writer.writeFrame(Halves(32, 32)));
    EXPECT_TRUE(writer.writeFrame(Halves(32, 32)));
    // Closing through the copy finishes the file that the original wrote both frames to.
    EXPECT_TRUE(copy.close());
    EXPECT_EQ(ReadVideo(folder / "first.avi").frames.size(), 1u);
    EXPECT_EQ(ReadVideo(folder / "second.wmv").frames.size(), 2u);
}

TEST(VideoWriter, DestructionClosesAWholeFile)
{
    VideoMediaEngine media;
    const auto folder = test::NewScratchFolder();
    for (const char* name : {"left.avi", "left.mp4"})
    {
        SCOPED_TRACE(name);
        {
            // "left." is five characters long, so index 5 is the first letter of the extension:
            // 'a' selects codec 6 for the AVI, 'm' codec 7 for the MP4. The inner block ends the
            // writer's life before the file is read, with no call to close.
            VideoWriter writer(test::PathText(folder / name), {32, 32}, name[5] == 'a' ? 6 : 7, 1, 30);
            ASSERT_TRUE(writer.isOpened());
            for (int i = 0; i < 4; ++i)
            {
                ASSERT_TRUE(writer.writeFrame(Halves(32, 32)));
            }
        }
        EXPECT_EQ(ReadVideo(folder / name).frames.size(), 4u);
    }
}

// A sink that takes a given number of bytes and then refuses.
class LimitedWriter final : public IWriter
{
public:
    // The capacity limits how far into the sink a write may reach, not the sum of all writes, so
    // going back to rewrite earlier bytes costs nothing.
    explicit LimitedWriter(std::size_t capacity) : m_capacity(capacity) {}
    bool isOpened() const override { return true; }
    int64 size() override { return static_cast<int64>(m_bytes.size()); }
    int64 getPos() override { return m_position; }
    bool setPos(int64 pos) override
    {
        m_position = pos;
        return pos >= 0;
    }
    std::size_t write(const void* src, std::size_t size) override
    {
        const auto at = static_cast<std::size_t>(m_position);
        // All or nothing: with a capacity of 100, writing 8 bytes at 96 returns 0, stores none of
        // them and leaves the position where it was.
        if (at + size > m_capacity)
        {
            return 0;
        }
        // Taking the larger size keeps what lies behind the position when earlier bytes are
        // rewritten; a plain resize to the end of the write would cut it off.
        m_bytes.resize(std::max(m_bytes.size(), at + size));
        std::memcpy(m_bytes.data() + at, src, size);
        m_position += static_cast<int64>(size);
        return size;
    }
    using IWriter::write;

private:
    std::size_t m_capacity;
    std::vector<uint8> m_bytes;
    int64 m_position = 0;
};

TEST(VideoWriter, LibraryCodecsWithoutTheMediaLibraryNameWhatFailed)
{
    const auto folder = test::NewScratchFolder();
    for (const int32 codec : {4, 5})
    {
        SCOPED_TRACE(codec);
        const String path = test::PathText(folder / "clip.avi");
        test::LogCapture log;
        // Without a media service codecs 4 and 5 have no encoder to open, so open must fail before
        // it leaves a file behind.
        VideoWriterAVI writer(nullptr);
        EXPECT_FALSE(writer.open(path, {32, 32}, codec, 1, 30));
        EXPECT_FALSE(std::filesystem::exists(folder / "clip.avi"));
        const std::vector<test::LoggedLine> lines = log.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, LogLevel::Fail);
        // The single line says that the encoder for the codec can't be opened, and carries both
        // the codec number and the path.
        EXPECT_EQ(lines[0].text, u"failed: VideoWriterAVI::open() コーデック " + FromUTF8(std::to_string(codec)) +
                                     u" のエンコーダーを開けません: " + path);
    }
}

TEST(AVIFileWriter, StopsBeforeTheSizeLimitAndStaysWhole)
{
    // The headers (224 bytes), three chunks of 8 + 100 and the index of
    // three entries make 224 + 324 + 8 + 48 = 604 bytes.
    AVIFileWriter avi(604);
    // At 1 MiB the sink never fills, so the refusal below can come only from the writer's own
    // limit.
    LimitedWriter sink(1 << 20);
    AVIVideoFormat format;
    format.width = 4;
    format.height = 4;
    ASSERT_TRUE(avi.begin(sink, format));
    const std::vector<uint8> frame(100, 7);
    EXPECT_TRUE(avi.writeFrame(frame.data(), frame.size(), true));
    EXPECT_TRUE(avi.writeFrame(frame.data(), frame.size(), false));
    EXPECT_TRUE(avi.writeFrame(frame.data(), frame.size(), true));
    // Even one byte needs a chunk header of 8 and an index entry of 16 on top, and the 604 are
    // already spoken for. The refusal leaves the count at 3 and the file able to finish.
    EXPECT_FALSE(avi.writeFrame(frame.data(), 1, true));
    EXPECT_EQ(avi.frameCount(), 3u);
    EXPECT_TRUE(avi.finish());
    // Ending on exactly 604 shows that the limit itself may be reached, and that room for the
    // index was reserved while the frames were written.
    EXPECT_EQ(sink.size(), 604);
}

TEST(AVIFileWriter, AFailedWriteFailsTheFinish)
{
    // By the layout above, 100 is too small for the 224 bytes of headers, 300 for the chunk that
    // ends at 332, and 340 for the index of 8 + 16 that would end at 356.
    for (const std::size_t capacity : {std::size_t{100}, std::size_t{300}, std::size_t{340}})
    {
        SCOPED_TRACE(capacity);
        AVIFileWriter avi;
        LimitedWriter sink(capacity);
        AVIVideoFormat format;
        format.width = 4;
        format.height = 4;
        const std::vector<uint8> frame(100, 7);
        const bool begun = avi.begin(sink, format);
        const bool written = begun && avi.writeFrame(frame.data(), frame.size(), true);
        // Doesn't pin down which step reports the failure, only that it can't go unreported; no
        // later step runs after one that failed.
        EXPECT_FALSE(begun && written && avi.finish());
    }
}

} // namespace
} // namespace sorv
