// A GIF recorded from frames presented on a real window holds what they
// showed.
#include "GraphicsOnWindow.hpp"

#include "engine/core/MillisecondClock.hpp"
#include "engine/graphics/D3D11RenderTarget.hpp"
#include "engine/graphics/D3D11SwapChain.hpp"
#include "engine/image/AnimatedGIFWriter.hpp"
#include "tests/image/support/Giflib.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace sorv {
namespace {

// Presents flat-coloured frames on a real window while a GIF writer is attached to the swap chain,
// then decodes the file with giflib and compares every pixel. Each frame is cleared, flushed and
// presented with the millisecond clock held, so whether it is due for recording depends on the
// given time and not on the machine's speed. The writer has to be closed before the file is read
// back.
class GIFRecordingOnWindowTest : public test::GraphicsOnWindow
{
protected:
    void TearDown() override
    {
        // The held clock is shared by the whole process and would otherwise stay frozen for the
        // tests that follow.
        MillisecondClock::Release();
        GraphicsOnWindow::TearDown();
    }

    // One frame whose scene is cleared to the colour, presented at the time.
    void presentFlat(const std::array<float, 4>& colour, uint32 ms)
    {
        ISorvantGraphics& graphics = engine->graphics();
        graphics.clear();
        const auto scene = engine->textures().getRenderTargetView(graphics.getRenderTarget().getSceneTarget().id());
        ASSERT_NE(scene, nullptr);
        graphics.getDevice().getDevice()->immediateContext().clearRenderTargetView(*scene, colour);
        // Set before the flush and the present, so that both see the same time.
        MillisecondClock::Hold(ms);
        ASSERT_TRUE(graphics.flush());
        ASSERT_TRUE(graphics.present());
    }
};

TEST_F(GIFRecordingOnWindowTest, ThreeFlatFramesDecodeToTheirColours)
{
    const auto path = test::NewScratchFolder() / "window.gif";
    AnimatedGIFWriter writer;
    // Dithering could mix palette colours into a flat area, and the comparison below allows no
    // stray pixel.
    writer.setDither(false);
    ASSERT_TRUE(writer.open(test::PathText(path), {Width / 2, Height / 2}));
    engine->graphics().getSwapChain().setGIFWriter(writer);

    const std::array<std::array<float, 4>, 3> colours{{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}};
    for (std::size_t i = 0; i < colours.size(); ++i)
    {
        // The times are 1000, 1100 and 1200 ms, far enough apart for each frame to be due.
        presentFlat(colours[i], 1000 + 100 * uint32(i));
    }
    ASSERT_EQ(writer.frameCount(), 3);
    ASSERT_TRUE(writer.close());

    const std::string text = test::ReadFileBytes(path);
    const std::optional<test::GiflibFile> file = test::ReadWithGiflib(test::Bytes(text.begin(), text.end()));
    ASSERT_TRUE(file.has_value());
    ASSERT_EQ(file->frames.size(), 3u);
    for (std::size_t i = 0; i < colours.size(); ++i)
    {
        const test::GiflibFrame& frame = file->frames[i];
        // The channels are 0 or 1, so the product is exactly 0 or 255 and no rounding enters the
        // comparison.
        const Color expected(uint8(colours[i][0] * 255), uint8(colours[i][1] * 255), uint8(colours[i][2] * 255));
        EXPECT_TRUE(std::all_of(frame.indices.begin(), frame.indices.end(),
                                [&](uint8 index) { return file->colourOf(frame, index) == expected; }))
            << i;
    }
}

} // namespace
} // namespace sorv
