// Frames whose scene holds only its clear colour reach the back buffer by a
// clear in place of the full-screen copy; what the window shows and what
// the back buffer holds must be the copy's, byte for byte, frame after frame.
#include "GraphicsOnWindow.hpp"

#include "tests/support/GpuDrawing.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace sorv {
namespace {

namespace gpu = platform::gpu;

class EmptyFrameOnWindowTest : public test::GraphicsOnWindow
{
protected:
    struct Presented
    {
        std::vector<uint8> window;
        std::vector<uint8> backBuffer;
    };

    // One frame: the scene cleared to the colour, then the given vertices
    // drawn into it (none: nothing drawn), flushed, presented, read back.
    Presented frame(const std::array<float, 4>& color, const std::vector<test::TestVertex>& vertices)
    {
        ISorvantGraphics& graphics = engine->graphics();
        gpu::Device& device = *graphics.getDevice().getDevice();
        graphics.clear();
        const auto scene = engine->textures().getRenderTargetView(graphics.getRenderTarget().getSceneTarget().id());
        EXPECT_NE(scene, nullptr);
        device.immediateContext().clearRenderTargetView(*scene, color);
        if (!vertices.empty())
        {
            graphics.getRenderTarget().setSceneTarget();
            // The engine's components skip binding what they bound last, so
            // what the test binds around them is put back after its draw.
            gpu::DeviceContext& context = device.immediateContext();
            const gpu::PipelineState engineState = context.state();
            test::TestPipeline pipeline;
            EXPECT_TRUE(pipeline.bind(device, test::ColorPixelShader, Width, Height));
            // The scene's depth is cleared to 0 for the engine's reversed test.
            gpu::DepthStencilDesc noDepth;
            noDepth.depthEnable = false;
            device.immediateContext().omSetDepthStencilState(device.createDepthStencilState(noDepth).object, 0);
            EXPECT_TRUE(test::TestPipeline::Draw(device, vertices));
            context.iaSetInputLayout(engineState.inputLayout);
            context.iaSetPrimitiveTopology(engineState.topology);
            context.vsSetShader(engineState.vertexShader);
            context.vsSetConstantBuffers(0, engineState.vertexStage.constantBuffers);
            context.psSetShader(engineState.pixelShader);
            context.rsSetViewports(engineState.viewports);
            context.omSetDepthStencilState(engineState.depthStencilState, engineState.stencilRef);
        }
        EXPECT_TRUE(graphics.flush());
        EXPECT_TRUE(graphics.present());
        const auto backBuffer = engine->textures().getTexture(graphics.getRenderTarget().getBackBuffer().id());
        EXPECT_NE(backBuffer, nullptr);
        return {shown(), backBuffer ? test::ReadLevel0(device, *backBuffer) : std::vector<uint8>{}};
    }

    // RGBA pixels that differ; every pixel when the sizes differ.
    static std::size_t DifferingPixels(const std::vector<uint8>& a, const std::vector<uint8>& b)
    {
        if (a.size() != b.size())
        {
            return std::max(a.size(), b.size()) / 4;
        }
        std::size_t count = 0;
        for (std::size_t i = 0; i + 4 <= a.size(); i += 4)
        {
            count += std::equal(a.begin() + i, a.begin() + i + 4, b.begin() + i) ? 0 : 1;
        }
        return count;
    }
};

// A triangle of no area: the scene counts as drawn into, so the frame takes
// the copy, yet no pixel of it changes.
const std::vector<test::TestVertex> NoAreaDrawn = test::Rectangle(5, 5, 5, 5, {255, 0, 0, 255});

TEST_F(EmptyFrameOnWindowTest, AFrameThatDrewNothingPresentsWhatTheCopyWould)
{
    // Colours whose rounding, alpha and range each take the clear and the
    // copy down different paths.
    const std::array<float, 4> colors[] = {
        {11 / 255.0f, 22 / 255.0f, 33 / 255.0f, 1.0f},
        {0.3f, 0.5f, 0.7f, 1.0f},   // halfway between two 8-bit values
        {0.2f, 0.4f, 0.6f, 0.5f},   // the copy stores an opaque alpha
        {1.5f, -0.25f, 0.0f, 0.0f}, // outside the stored range
    };
    for (const std::array<float, 4>& color : colors)
    {
        SCOPED_TRACE(::testing::Message() << color[0] << ", " << color[1] << ", " << color[2] << ", " << color[3]);
        const Presented copied = frame(color, NoAreaDrawn);
        ASSERT_EQ(copied.backBuffer.size(), std::size_t{Width} * Height * 4);
        const Presented cleared = frame(color, {});
        EXPECT_EQ(DifferingPixels(cleared.window, copied.window), 0u);
        EXPECT_EQ(DifferingPixels(cleared.backBuffer, copied.backBuffer), 0u);
        // Twice running: the second frame's clears are the ones skipped.
        const Presented again = frame(color, {});
        EXPECT_EQ(DifferingPixels(again.window, copied.window), 0u);
        EXPECT_EQ(DifferingPixels(again.backBuffer, copied.backBuffer), 0u);
    }
}

TEST_F(EmptyFrameOnWindowTest, DrawnAndEmptyFramesByTurnsEachShowOnlyTheirOwnPixels)
{
    const std::array<float, 4> background{0.25f, 0.5f, 0.75f, 1.0f};
    const Presented reference = frame(background, NoAreaDrawn);
    const Presented empty = frame(background, {});
    const Presented drawn = frame(background, test::Rectangle(0, 0, Width / 2, Height / 4, {0, 255, 0, 255}));
    const Presented emptyAgain = frame(background, {});

    EXPECT_EQ(DifferingPixels(empty.window, reference.window), 0u);
    EXPECT_EQ(DifferingPixels(emptyAgain.window, reference.window), 0u);
    EXPECT_EQ(DifferingPixels(emptyAgain.backBuffer, reference.backBuffer), 0u);
    // The drawn frame shows its quad and only it: a quarter of the height
    // by half the width, every pixel of it green.
    EXPECT_THAT(rgbAt(drawn.window, 0, 0), ::testing::ElementsAre(0, 255, 0));
    EXPECT_THAT(rgbAt(drawn.window, Width / 2 - 1, Height / 4 - 1), ::testing::ElementsAre(0, 255, 0));
    EXPECT_EQ(DifferingPixels(drawn.window, reference.window), std::size_t{Width / 2} * (Height / 4));
}

} // namespace
} // namespace sorv
