// The graphics component on a real window through OpenGL: what the window
// shows and what a screenshot holds.
#include "GraphicsOnWindow.hpp"

#include "engine/image/Image.hpp"
#include "platform/gpu/gl/OpenGLBackend.hpp"
#include "platform/window/VirtualKey.hpp"
#include "tests/support/GpuDrawing.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sorv {
namespace {

namespace gpu = platform::gpu;
using ::testing::ElementsAre;

using GraphicsOnWindowTest = test::GraphicsOnWindow;

// Flush and present run before clear in each pass, so a presented frame shows the clear of the
// pass before it. The flush and present after the loop show the second pass's clear, which is the
// one shown() reads.
TEST_F(GraphicsOnWindowTest, FramesShowTheBackgroundColourTheSceneIsClearedTo)
{
    ISorvantGraphics& graphics = engine->graphics();
    for (int frame = 0; frame < 2; ++frame)
    {
        ASSERT_TRUE(graphics.flush());
        ASSERT_TRUE(graphics.present());
        graphics.clear();
    }
    ASSERT_TRUE(graphics.flush());
    ASSERT_TRUE(graphics.present());
    const std::vector<uint8> pixels = shown();
    // The first two probes are the extreme corners; Width - 1 and Height - 1 are the last valid
    // coordinates.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{Width - 1, Height - 1}, std::pair{Width / 2, 10}})
    {
        EXPECT_THAT(rgbAt(pixels, x, y), ElementsAre(11, 22, 33)) << x << ", " << y;
    }
}

TEST_F(GraphicsOnWindowTest, AMultisampledSceneReachesTheWindowResolved)
{
    restartMultisampled();
    ISorvantGraphics& graphics = engine->graphics();
    // With a count of 1 there would be nothing to resolve and the test would prove nothing, so it
    // stops here.
    ASSERT_EQ(graphics.getMultiSample().count, 4u);
    const auto scene = engine->textures().getRenderTargetView(graphics.getRenderTarget().getSceneTarget().id());
    ASSERT_NE(scene, nullptr);
    // The scene is cleared directly, with a colour other than the background 11, 22, 33. The
    // probes below expect 0.2 * 255 = 51, 0.6 * 255 = 153 and 0.8 * 255 = 204.
    graphics.getDevice().getContext()->clearRenderTargetView(*scene, {0.2f, 0.6f, 0.8f, 1.0f});
    ASSERT_TRUE(graphics.flush());
    ASSERT_TRUE(graphics.present());
    const std::vector<uint8> pixels = shown();
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{Width - 1, Height - 1}, std::pair{Width / 3, Height / 2}})
    {
        EXPECT_THAT(rgbAt(pixels, x, y), ElementsAre(51, 153, 204)) << x << ", " << y;
    }
}

TEST_F(GraphicsOnWindowTest, AQuadInTheTopLeftStaysThereInTheWindowAndTheScreenshot)
{
    // Held to the end of the test, because its last part lists, counts and deletes files in the
    // screenshot folder.
    const test::ScreenshotFolderLock screenshotFolder;
    ISorvantGraphics& graphics = engine->graphics();
    graphics.clear();
    graphics.getRenderTarget().setSceneTarget();
    test::TestPipeline pipeline;
    gpu::Device& device = *graphics.getDevice().getDevice();
    ASSERT_TRUE(pipeline.bind(device, test::ColorPixelShader, Width, Height));
    // The scene's depth is cleared to 0 for the engine's reversed test.
    gpu::DepthStencilDesc noDepth;
    // With the depth test off, the quad is drawn whatever depth its vertices carry.
    noDepth.depthEnable = false;
    device.immediateContext().omSetDepthStencilState(device.createDepthStencilState(noDepth).object, 0);
    ASSERT_TRUE(test::TestPipeline::Draw(device, test::Rectangle(0, 0, Width / 2, Height / 4, {0, 255, 0, 255})));
    ASSERT_TRUE(graphics.flush());
    // The key must be down before present. The two times enclose only that call, which narrows the
    // search for the file below.
    engine->input->press(platform::window::VirtualKey::Snapshot);
    const DateTime before = DateTime::Now();
    ASSERT_TRUE(graphics.present());
    const DateTime after = DateTime::Now();

    const std::vector<uint8> pixels = shown();
    EXPECT_THAT(rgbAt(pixels, 0, 0), ElementsAre(0, 255, 0));
    // This is the last pixel inside the quad, and the next probe, one step further both ways, is
    // already background. The bottom-left probe would be green if the picture were upside down.
    EXPECT_THAT(rgbAt(pixels, Width / 2 - 1, Height / 4 - 1), ElementsAre(0, 255, 0));
    EXPECT_THAT(rgbAt(pixels, Width / 2, Height / 4), ElementsAre(11, 22, 33));
    EXPECT_THAT(rgbAt(pixels, 0, Height - 1), ElementsAre(11, 22, 33));

    // The screenshot of this frame: green at the top-left, the background below.
    int found = 0;
    for (const auto& file : test::ScreenshotsTakenBetween(before, after))
    {
        const Image saved(test::PathText(file));
        // Size and a green first pixel pick out this test's picture, so another file of the same
        // moment is neither checked nor deleted. Images are indexed by row, then column.
        if (saved.width() == static_cast<uint32>(Width) && saved.height() == static_cast<uint32>(Height) &&
            saved[0][0] == Color(0, 255, 0, 255))
        {
            EXPECT_EQ(saved[Height - 1][0], Color(11, 22, 33, 255));
            std::filesystem::remove(file);
            ++found;
        }
    }
    EXPECT_EQ(found, 1);
}

} // namespace
} // namespace sorv
