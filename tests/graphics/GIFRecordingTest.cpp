// The GIF-recording step of presenting, on the recording back end with the
// millisecond clock held and the random generator seeded.
#include "RecordingGraphics.hpp"

#include "engine/core/MillisecondClock.hpp"
#include "engine/core/Random.hpp"
#include "engine/graphics/D3D11RenderTarget.hpp"
#include "engine/graphics/D3D11SwapChain.hpp"
#include "engine/image/AnimatedGIFWriter.hpp"
#include "tests/image/support/Giflib.hpp"
#include "tests/image/support/ImageSamples.hpp"

#include <gtest/gtest.h>

#include <set>

namespace sorv {
namespace {

namespace gpu = platform::gpu;

// Drives the swap chain's GIF recording with exact frame times and a known back buffer, and checks
// which frames are taken, how they are scaled and what delays they get. A frame counts as taken
// when presenting it maps memory once, which is how the pixels are read back. SetUp paints the
// buffer, holds the clock, seeds the random generator and attaches an open writer, in that order;
// the tests then present at chosen times and decode the closed file.
class GIFRecordingTest : public test::RecordingGraphics
{
protected:
    static constexpr uint32 StartMs = 1000;

    void SetUp() override
    {
        start();
        // An opaque back buffer of four quadrants.
        auto backBuffer = engine->textures().getTexture(graphics().getRenderTarget().getBackBuffer().id());
        const gpu::Texture2DDesc desc = backBuffer->desc();
        std::span<uint8> pixels = gpu::RecordedMemory(*backBuffer);
        for (uint32 y = 0; y < desc.height; ++y)
        {
            for (uint32 x = 0; x < desc.width; ++x)
            {
                // Four bytes a pixel with the rows packed: at a width of 640, pixel (0, 1) starts
                // at byte 2560.
                uint8* p = &pixels[(std::size_t{y} * desc.width + x) * 4];
                p[0] = x < desc.width / 2 ? 250 : 20;
                p[1] = y < desc.height / 2 ? 200 : 40;
                // Blue alternates between 0 and 100 from column to column. Nearest scaling keeps
                // one of the two values, while a blending one would give values in between and
                // fail the comparison.
                p[2] = uint8(x % 2 * 100);
                p[3] = 255;
            }
        }
        MillisecondClock::Hold(StartMs);
        // A fixed seed makes the random part of writing the file the same in each run.
        GetEngineRNG().seed(20161201);
        writer.setDither(false);
        ASSERT_TRUE(writer.open(test::PathText(path), {320, 240}));
        graphics().getSwapChain().setGIFWriter(writer);
    }

    void TearDown() override
    {
        // The clock is process-wide and has to run again for later tests.
        MillisecondClock::Release();
        RecordingGraphics::TearDown();
    }

    // Presents one frame at the time; whether it read the frame back.
    bool presentAt(uint32 ms)
    {
        MillisecondClock::Hold(ms);
        recorder().clear();
        EXPECT_TRUE(graphics().present());
        // The recorder was cleared just before, so a Map belongs to this frame.
        return recorder().count(gpu::Call::Map) == 1;
    }

    test::GiflibFile recorded()
    {
        // Closing completes the file, so no further frame can be recorded after this call.
        EXPECT_TRUE(writer.close());
        const std::string text = test::ReadFileBytes(path);
        std::optional<test::GiflibFile> file = test::ReadWithGiflib(test::Bytes(text.begin(), text.end()));
        EXPECT_TRUE(file.has_value());
        // An unreadable file becomes one without frames, which lets the caller's checks fail in
        // place of a read from an empty optional.
        return file.value_or(test::GiflibFile{});
    }

    // Initialised with the fixture and therefore ready when SetUp opens the writer.
    std::filesystem::path path = test::NewScratchFolder() / "recording.gif";
    AnimatedGIFWriter writer;
};

TEST_F(GIFRecordingTest, EveryFourthFrameOf16msIsWrittenScaled)
{
    std::vector<int> readBack;
    for (int i = 0; i < 40; ++i)
    {
        if (presentAt(StartMs + 16 * uint32(i)))
        {
            readBack.push_back(i);
        }
    }
    std::vector<int> everyFourth;
    for (int i = 0; i < 40; i += 4)
    {
        everyFourth.push_back(i);
    }
    // Frames 0, 4, 8 and so on up to 36 are 64 ms apart, which makes ten of the forty.
    EXPECT_EQ(readBack, everyFourth);
    EXPECT_EQ(writer.frameCount(), 10);

    // This is the last frame captured, but the back buffer is not repainted between frames, so it
    // serves for the first one too.
    const Image expected = graphics().getSwapChain().getCapturedImage().scaled(320, 240, Interpolation::Nearest);
    const test::GiflibFile file = recorded();
    ASSERT_EQ(file.frames.size(), 10u);
    std::set<int32> delays;
    for (std::size_t i = 1; i < file.frames.size(); ++i)
    {
        delays.insert(file.frames[i].delay);
    }
    // GIF delays are whole hundredths of a second, and 64 ms is 6.4 of them, so the delays have to
    // be a mix of 6 and 7.
    EXPECT_EQ(delays, (std::set<int32>{6, 7}));
    const test::GiflibFrame& first = file.frames[0];
    EXPECT_TRUE(first.delay == 6 || first.delay == 7) << first.delay;
    ASSERT_EQ(first.width, 320);
    Image shown(320, 240);
    for (std::size_t i = 0; i < first.indices.size(); ++i)
    {
        shown.data()[i] = file.colourOf(first, first.indices[i]);
    }
    EXPECT_TRUE(test::SameImage(shown, expected));
}

TEST_F(GIFRecordingTest, AFailedReadBackSkipsTheFrameAndPresentingGoesOn)
{
    // Makes the next Map fail, which is the read-back of the frame presented below.
    recorder().fail(gpu::Call::Map);
    MillisecondClock::Hold(StartMs);
    EXPECT_TRUE(graphics().present());
    EXPECT_EQ(linesOf(LogLevel::Fail, u"Core11SwapChain::captureScreen() : m_context->Map) failed."), 1);
    EXPECT_EQ(writer.frameCount(), 0);
    // Still due: the next frame is written.
    EXPECT_TRUE(presentAt(StartMs + 16));
    EXPECT_EQ(writer.frameCount(), 1);
    // Only 16 ms after a frame that was written, so this one is not due yet.
    EXPECT_FALSE(presentAt(StartMs + 32));

    // A closed writer asks for nothing.
    EXPECT_TRUE(writer.close());
    // Nearly a second after the last written frame an open writer would be due again, so the
    // closed state is what prevents the read-back.
    EXPECT_FALSE(presentAt(StartMs + 1000));
}

} // namespace
} // namespace sorv
