// Clears and read-backs on the OpenGL back end.
#include "GLFixture.hpp"

namespace sorv::platform::gpu::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;

class GLClearTest : public GLFixture
{
};

// A clear colour in linear floats and the bytes expected in the target's memory.
struct ClearCase
{
    Format format;
    std::array<float, 4> color;
    std::array<std::uint8_t, 4> stored;
};

TEST_F(GLClearTest, ClearStoresTheColourEncodedOnlyForSrgbTargets)
{
    // 0.5 of 255 is 127.5, stored as 128, and 0.25 is 63.75, stored as 64. The sRGB curve takes
    // 0.2176 to about 0.504, again 128, while alpha 0.5 gets there without the curve.
    const ClearCase cases[] = {
        // A linear target stores the value as given.
        {Format::R8G8B8A8_Unorm, {0.5f, 0.25f, 1.0f, 0.0f}, {128, 64, 255, 0}},
        // An sRGB target stores the encoding of the linear value; alpha stays linear.
        {Format::R8G8B8A8_Unorm_SRGB, {0.2176f, 0.2176f, 1.0f, 0.5f}, {128, 128, 255, 128}},
    };
    for (const ClearCase& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.format));
        const Target target = makeTarget(4, 3, c.format);
        context->clearRenderTargetView(*target.view, c.color);
        const std::vector<std::uint8_t> pixels = readBack(target.texture);
        ASSERT_EQ(pixels.size(), 4u * 3u * 4u);
        // Walks the target row by row: with four pixels a row, i = 7 is x 3, y 1.
        for (std::uint32_t i = 0; i < 12; ++i)
        {
            const auto pixel = pixelAt(pixels, 4, i % 4, i / 4);
            for (int channel = 0; channel < 4; ++channel)
            {
                // One step of tolerance, since a value such as 127.5 may be rounded either way.
                EXPECT_NEAR(pixel[channel], c.stored[channel], 1) << "pixel " << i << " channel " << channel;
            }
        }
    }
}

// OpenGL's own clears obey the scissor and the write masks, so state left from drawing could cut
// them short. Each such state is bound here at its most restrictive before the clears.
TEST_F(GLClearTest, ClearsIgnoreScissorAndWriteMasks)
{
    const Target target = makeTarget(8, 8);
    const DepthTarget depth = makeDepth(8, 8);
    BlendDesc noWrites;
    noWrites.renderTarget[0].renderTargetWriteMask = 0;
    RasterizerDesc scissored;
    scissored.scissorEnable = true;
    DepthStencilDesc noDepthWrites;
    noDepthWrites.depthWriteMask = DepthWriteMask::Zero;
    noDepthWrites.stencilWriteMask = 0;
    // If the scissor counted, only pixel (0, 0) would be cleared.
    const ScissorRect corner{0, 0, 1, 1};
    context->omSetBlendState(device->createBlendState(noWrites).object, {0, 0, 0, 0}, 0xFFFFFFFF);
    context->rsSetState(device->createRasterizerState(scissored).object);
    context->rsSetScissorRects(std::span(&corner, 1));
    context->omSetDepthStencilState(device->createDepthStencilState(noDepthWrites).object, 0);
    context->omSetRenderTargets(std::array{target.view}, depth.view);

    context->clearRenderTargetView(*target.view, {0.0f, 1.0f, 0.0f, 1.0f});
    context->clearDepthStencilView(*depth.view, ClearFlag::Depth | ClearFlag::Stencil, 1.0f, 0x5A);

    const std::vector<std::uint8_t> color = readBack(target.texture);
    for (std::uint32_t i = 0; i < 64; ++i)
    {
        EXPECT_THAT(pixelAt(color, 8, i % 8, i / 8), ElementsAre(0, 255, 0, 255)) << "pixel " << i;
    }
    // Depth in the low 24 bits, stencil in the high 8.
    const std::vector<std::uint8_t> depthStencil = readBack(depth.texture);
    std::vector<std::uint32_t> values(64);
    std::memcpy(values.data(), depthStencil.data(), 256);
    // Depth 1.0 fills the low 24 bits with ones and stencil 0x5A takes the top byte.
    EXPECT_THAT(values, Each(0x5AFFFFFFu));
}

TEST_F(GLClearTest, DepthOrStencilAloneLeavesTheOtherPart)
{
    const DepthTarget depth = makeDepth(2, 2);
    context->clearDepthStencilView(*depth.view, ClearFlag::Depth | ClearFlag::Stencil, 0.0f, 3);
    // The 9 must be ignored, as only the depth flag is given: stencil stays 3 and each value reads
    // 0x03FFFFFF.
    context->clearDepthStencilView(*depth.view, ClearFlag::Depth, 1.0f, 9);
    std::vector<std::uint32_t> values(4);
    std::memcpy(values.data(), readBack(depth.texture).data(), 16);
    EXPECT_THAT(values, Each(0x03FFFFFFu));

    // Now the other way round: the stencil becomes 9 and the depth of 0.0 passed along must not
    // replace the ones already stored.
    context->clearDepthStencilView(*depth.view, ClearFlag::Stencil, 0.0f, 9);
    std::memcpy(values.data(), readBack(depth.texture).data(), 16);
    EXPECT_THAT(values, Each(0x09FFFFFFu));
}

} // namespace
} // namespace sorv::platform::gpu::test
