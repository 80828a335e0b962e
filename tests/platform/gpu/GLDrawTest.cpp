// Drawing on the OpenGL back end: orientation, winding, sampling, blending,
// depth and stencil, each read back from the target.
#include "GLFixture.hpp"

namespace sorv::platform::gpu::test {
namespace {

using ::testing::ElementsAre;

// Vertex colour of the textured draws, whose expected pixels are the texels themselves.
constexpr std::array<std::uint8_t, 4> White{255, 255, 255, 255};

class GLDrawTest : public GLFixture
{
protected:
    // The rows of `pixels` must follow each other without gaps, because the pitch given is exactly
    // one row of texels. The texture is immutable, so its content has to come with its creation.
    // The callers check the result for null.
    std::shared_ptr<Texture2D> makeTexture(std::uint32_t width, std::uint32_t height, Format format,
                                           const std::vector<std::uint8_t>& pixels)
    {
        Texture2DDesc desc;
        desc.width = width;
        desc.height = height;
        desc.format = format;
        desc.usage = Usage::Immutable;
        desc.bindFlags = BindFlag::ShaderResource;
        const SubresourceData data{pixels.data(), width * DescribeFormat(format).bytesPerPixel, 0};
        return device->createTexture2D(desc, std::span(&data, 1)).object;
    }

    // Turns the depth test off, so a fragment's fate depends on the stencil test alone: `pass` is
    // applied where `func` holds, and the value is kept otherwise. Both faces get the same
    // settings, so the winding of the triangles does not matter.
    void setStencil(StencilOp pass, ComparisonFunc func, std::uint32_t reference)
    {
        DepthStencilDesc desc;
        desc.depthEnable = false;
        desc.stencilEnable = true;
        desc.frontFace = {StencilOp::Keep, StencilOp::Keep, pass, func};
        desc.backFace = desc.frontFace;
        context->omSetDepthStencilState(device->createDepthStencilState(desc).object, reference);
    }

    // Reads the whole texture back and picks one 32-bit value, stencil in the top byte and depth
    // below. At width 2, pixel (1, 1) starts at byte (1 * 2 + 1) * 4 = 12.
    std::uint32_t depthStencilAt(const DepthTarget& depth, std::uint32_t width, std::uint32_t x, std::uint32_t y)
    {
        const std::vector<std::uint8_t> bytes = readBack(depth.texture);
        std::uint32_t value = 0;
        std::memcpy(&value, bytes.data() + (std::size_t{y} * width + x) * 4, 4);
        return value;
    }
};

// OpenGL counts window rows from the bottom, so an image without correction would show the
// rectangle in the last two rows. The target is wider than high and the rectangle touches one
// corner only, which makes a flip or swapped axes visible.
TEST_F(GLDrawTest, TopLeftOfTheTargetIsTopLeftOfTheImage)
{
    const Target target = makeTarget(8, 6);
    context->clearRenderTargetView(*target.view, {1, 0, 0, 1});
    context->omSetRenderTargets(std::array{target.view}, nullptr);
    bindPipeline(ColorPixelShader, 8, 6);
    drawTriangles(rectangle(0, 0, 4, 2, Green));

    const std::vector<std::uint8_t> pixels = readBack(target.texture);
    EXPECT_THAT(pixelAt(pixels, 8, 0, 0), ElementsAre(0, 255, 0, 255));
    EXPECT_THAT(pixelAt(pixels, 8, 3, 1), ElementsAre(0, 255, 0, 255));
    // The first pixel right of the rectangle, and on the next line the first one below it, pin
    // both edges to the exact pixel.
    EXPECT_THAT(pixelAt(pixels, 8, 4, 1), ElementsAre(255, 0, 0, 255));
    EXPECT_THAT(pixelAt(pixels, 8, 3, 2), ElementsAre(255, 0, 0, 255));
    EXPECT_THAT(pixelAt(pixels, 8, 7, 5), ElementsAre(255, 0, 0, 255));
}

// Start index and base vertex are wrong in different ways if ignored, and the buffers are laid out
// so that each mistake changes the picture.
TEST_F(GLDrawTest, IndexedDrawsAddBaseVertexAndStartIndex)
{
    const Target target = makeTarget(4, 4);
    context->clearRenderTargetView(*target.view, {0, 0, 0, 1});
    context->omSetRenderTargets(std::array{target.view}, nullptr);
    bindPipeline(ColorPixelShader, 4, 4);
    // Vertices 0-3 would cover the whole target; the draw must use 4-7.
    std::vector<TestVertex> vertices = {{0, 0, 0, 0, Red},   {4, 0, 0, 0, Red},   {0, 4, 0, 0, Red},
                                        {4, 4, 0, 0, Red},   {2, 2, 0, 0, Green}, {4, 2, 0, 0, Green},
                                        {2, 4, 0, 0, Green}, {4, 4, 0, 0, Green}};
    // Start index 3 skips the nines, which name no vertex among the eight. The rest, 0 1 2 2 1 3,
    // becomes 4 5 6 6 5 7 with base vertex 4 and covers the lower right quarter in green.
    const std::vector<std::uint32_t> indices = {9, 9, 9, 0, 1, 2, 2, 1, 3};
    BufferDesc desc;
    desc.byteWidth = static_cast<std::uint32_t>(vertices.size() * sizeof(TestVertex));
    desc.usage = Usage::Dynamic;
    desc.bindFlags = BindFlag::VertexBuffer;
    desc.cpuAccessFlags = CpuAccess::Write;
    auto vertexBuffer = device->createBuffer(desc, nullptr).object;
    ASSERT_TRUE(vertexBuffer);
    MappedSubresource mapped;
    // Stops the test on failure, because the copy below writes through the mapped pointer. The
    // buffer was created without data and gets all its content here, before it is unmapped and
    // drawn from.
    ASSERT_EQ(context->map(*vertexBuffer, 0, MapType::WriteDiscard, 0, &mapped), Result::Ok);
    std::memcpy(mapped.data, vertices.data(), desc.byteWidth);
    context->unmap(*vertexBuffer, 0);
    BufferDesc indexDesc;
    indexDesc.byteWidth = static_cast<std::uint32_t>(indices.size() * 4);
    indexDesc.bindFlags = BindFlag::IndexBuffer;
    const SubresourceData indexData{indices.data(), indexDesc.byteWidth, 0};
    auto indexBuffer = device->createBuffer(indexDesc, &indexData).object;
    const std::uint32_t stride = sizeof(TestVertex);
    const std::uint32_t offset = 0;
    context->iaSetVertexBuffers(0, std::array{vertexBuffer}, std::span(&stride, 1), std::span(&offset, 1));
    context->iaSetIndexBuffer(indexBuffer, Format::R32_Uint, 0);
    // Six indices, starting at the fourth, with 4 added to each.
    context->drawIndexed(6, 3, 4);

    const std::vector<std::uint8_t> pixels = readBack(target.texture);
    EXPECT_THAT(pixelAt(pixels, 4, 3, 3), ElementsAre(0, 255, 0, 255));
    // Red here would mean that the base vertex was left out and vertices 0 to 3 were drawn.
    EXPECT_THAT(pixelAt(pixels, 4, 0, 0), ElementsAre(0, 0, 0, 255));
    EXPECT_THAT(pixelAt(pixels, 4, 1, 3), ElementsAre(0, 0, 0, 255));
}

// Winding is judged as the image is seen with its first row on top. Turning the image over on the
// way to OpenGL would reverse it, so both front-face settings are tried with both directions.
TEST_F(GLDrawTest, CullingFollowsTheWindingOnScreen)
{
    struct Case
    {
        bool frontCounterClockwise;
        bool drawnClockwise;
        bool visible;
    };
    // A triangle is visible when its direction is the one set as front: clockwise with
    // frontCounterClockwise false, or counter-clockwise with it true. The other two combinations
    // are back faces and culled.
    const Case cases[] = {{false, true, true}, {false, false, false}, {true, true, false}, {true, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << "front ccw " << c.frontCounterClockwise << ", clockwise " << c.drawnClockwise);
        const Target target = makeTarget(4, 4);
        context->clearRenderTargetView(*target.view, {0, 0, 0, 1});
        context->omSetRenderTargets(std::array{target.view}, nullptr);
        bindPipeline(ColorPixelShader, 4, 4);
        RasterizerDesc desc;
        desc.cullMode = CullMode::Back;
        desc.frontCounterClockwise = c.frontCounterClockwise;
        context->rsSetState(device->createRasterizerState(desc).object);
        // Top-left, top-right, bottom-left runs clockwise on screen.
        std::vector<TestVertex> triangle = {{0, 0, 0, 0, Green}, {8, 0, 0, 0, Green}, {0, 8, 0, 0, Green}};
        if (!c.drawnClockwise)
        {
            // Swapping two corners reverses the direction and leaves the covered area as it was,
            // so only culling can change the result.
            std::swap(triangle[1], triangle[2]);
        }
        drawTriangles(triangle);
        const auto pixel = pixelAt(readBack(target.texture), 4, 0, 0);
        // The clear left green at 0, so this one channel tells whether the triangle was drawn.
        EXPECT_EQ(pixel[1], c.visible ? 255 : 0);
    }
}

// The first row of texels is blue and the second yellow, so a texture uploaded upside down would
// swap the colours of the two checks.
TEST_F(GLDrawTest, TexturesSampleTopRowAtTopAndHaveOnlyTheirOwnLevels)
{
    // One level only, sampled with a filter that reads mip levels: the
    // texture must still count as complete (an incomplete one reads black).
    const std::vector<std::uint8_t> texels = {0, 0, 255, 255, 0, 0, 255, 255, 255, 255, 0, 255, 255, 255, 0, 255};
    auto texture = makeTexture(2, 2, Format::R8G8B8A8_Unorm, texels);
    ASSERT_TRUE(texture);
    auto view = device->createShaderResourceView(texture, nullptr).object;
    SamplerDesc pointMips;
    pointMips.filter = Filter::MinMagMipPoint;
    const Target target = makeTarget(2, 2);
    context->omSetRenderTargets(std::array{target.view}, nullptr);
    bindPipeline(TexturePixelShader, 2, 2);
    context->psSetShaderResources(0, std::array{view});
    context->psSetSamplers(0, std::array{device->createSamplerState(pointMips).object});
    // The rectangle covers the whole target, one texel to a pixel, so no clear is needed first.
    drawTriangles(rectangle(0, 0, 2, 2, White));

    const std::vector<std::uint8_t> pixels = readBack(target.texture);
    EXPECT_THAT(pixelAt(pixels, 2, 1, 0), ElementsAre(0, 0, 255, 255));
    EXPECT_THAT(pixelAt(pixels, 2, 0, 1), ElementsAre(255, 255, 0, 255));
}

// The single stored channel has to arrive in alpha with the colour at 0. If it were read as a red
// channel, the pixel would show 128 in red.
TEST_F(GLDrawTest, AlphaOnlyTexturesSampleAsAlpha)
{
    auto texture = makeTexture(1, 1, Format::A8_Unorm, {128});
    ASSERT_TRUE(texture);
    const Target target = makeTarget(1, 1);
    context->omSetRenderTargets(std::array{target.view}, nullptr);
    bindPipeline(TexturePixelShader, 1, 1);
    context->psSetShaderResources(0, std::array{device->createShaderResourceView(texture, nullptr).object});
    drawTriangles(rectangle(0, 0, 1, 1, White));
    EXPECT_THAT(pixelAt(readBack(target.texture), 1, 0, 0), ElementsAre(0, 0, 0, 128));
}

TEST_F(GLDrawTest, AlphaBlendingMixesWithTheTarget)
{
    const Target target = makeTarget(1, 1);
    context->clearRenderTargetView(*target.view, {1, 0, 0, 1});
    context->omSetRenderTargets(std::array{target.view}, nullptr);
    BlendDesc alpha;
    // Colour is source * alpha + target * (1 - alpha). The alpha channel has factors of its own,
    // zero for the source and one for the target, so it keeps what the target held.
    alpha.renderTarget[0] = {true,        Blend::SrcAlpha, Blend::InvSrcAlpha, BlendOp::Add,
                             Blend::Zero, Blend::One,      BlendOp::Add,       ColorWrite::All};
    context->omSetBlendState(device->createBlendState(alpha).object, {0, 0, 0, 0}, 0xFFFFFFFF);
    bindPipeline(ColorPixelShader, 1, 1);
    drawTriangles(rectangle(0, 0, 1, 1, {0, 255, 0, 128}));
    const auto pixel = pixelAt(readBack(target.texture), 1, 0, 0);
    // Alpha 128 is about 0.502, so red keeps 255 * 0.498 = 127 and green gets 255 * 0.502 = 128.
    // Either may be one step off through rounding.
    EXPECT_NEAR(pixel[0], 127, 1);
    EXPECT_NEAR(pixel[1], 128, 1);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_EQ(pixel[3], 255); // destination alpha kept
}

// OpenGL leaves a bound colour buffer undefined where the shader writes no output for it. Red
// surviving the draw shows that the target is left alone while the stencil is still written.
TEST_F(GLDrawTest, PixelShaderWithoutOutputWritesOnlyStencil)
{
    const Target target = makeTarget(2, 2);
    const DepthTarget depth = makeDepth(2, 2);
    context->clearRenderTargetView(*target.view, {1, 0, 0, 1});
    context->clearDepthStencilView(*depth.view, ClearFlag::Depth | ClearFlag::Stencil, 0.0f, 0);
    context->omSetRenderTargets(std::array{target.view}, depth.view);
    bindPipeline(NoOutputPixelShader, 2, 2);
    setStencil(StencilOp::Replace, ComparisonFunc::Always, 7);
    drawTriangles(rectangle(0, 0, 2, 2, Green));

    EXPECT_THAT(pixelAt(readBack(target.texture), 2, 1, 1), ElementsAre(255, 0, 0, 255));
    // Shifting out the 24 depth bits leaves the stencil, here the reference value that Replace
    // stored.
    EXPECT_EQ(depthStencilAt(depth, 2, 1, 1) >> 24, 7u);
}

TEST_F(GLDrawTest, StencilIncrementWrapsAndSaturatingIncrementStops)
{
    struct Case
    {
        StencilOp op;
        std::uint8_t start;
        std::uint32_t expected;
    };
    // The stencil has eight bits: 255 + 1 wraps to 0 and 0 - 1 to 255, while the saturating forms
    // stay at the end they have reached. The last case, 4 to 5, is a plain step away from both
    // ends.
    const Case cases[] = {
        {StencilOp::Incr, 255, 0},  {StencilOp::IncrSat, 255, 255}, {StencilOp::Decr, 0, 255},
        {StencilOp::DecrSat, 0, 0}, {StencilOp::Incr, 4, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.op) << " from " << int{c.start});
        const Target target = makeTarget(2, 2);
        const DepthTarget depth = makeDepth(2, 2);
        // Only the stencil is cleared; the depth part may hold anything, as setStencil turns the
        // depth test off.
        context->clearDepthStencilView(*depth.view, ClearFlag::Stencil, 0.0f, c.start);
        context->omSetRenderTargets(std::array{target.view}, depth.view);
        bindPipeline(NoOutputPixelShader, 2, 2);
        setStencil(c.op, ComparisonFunc::Always, 0);
        // The triangles of the rectangle must cover each pixel once. A pixel drawn twice along
        // their shared edge would be counted twice and give 6 for the case that starts at 4.
        drawTriangles(rectangle(0, 0, 2, 2, Green));
        EXPECT_EQ(depthStencilAt(depth, 2, 0, 0) >> 24, c.expected);
    }
}

// The clear to 0.0 is the farthest depth under GreaterEqual, so the first draw passes everywhere
// and leaves its own depth for the second to be tested against.
TEST_F(GLDrawTest, DepthRunsFromZeroToOneAndTestsGreaterEqual)
{
    const Target target = makeTarget(2, 2);
    const DepthTarget depth = makeDepth(2, 2);
    context->clearRenderTargetView(*target.view, {0, 0, 0, 1});
    context->clearDepthStencilView(*depth.view, ClearFlag::Depth | ClearFlag::Stencil, 0.0f, 0);
    context->omSetRenderTargets(std::array{target.view}, depth.view);
    DepthStencilDesc nearerWins;
    nearerWins.depthFunc = ComparisonFunc::GreaterEqual;
    context->omSetDepthStencilState(device->createDepthStencilState(nearerWins).object, 0);
    bindPipeline(ColorPixelShader, 2, 2, 0.5f);
    drawTriangles(rectangle(0, 0, 2, 2, Green));
    // Depth 0.5 is stored as half the 24-bit range, not as 0.75.
    EXPECT_NEAR(static_cast<double>(depthStencilAt(depth, 2, 0, 0) & 0xFFFFFF), 0x800000, 2);

    // 0.25 is not greater than or equal to the stored 0.5, so the red rectangle fails the test and
    // the green one stays.
    bindPipeline(ColorPixelShader, 2, 2, 0.25f);
    drawTriangles(rectangle(0, 0, 2, 2, Red));
    EXPECT_THAT(pixelAt(readBack(target.texture), 2, 0, 0), ElementsAre(0, 255, 0, 255));
}

} // namespace
} // namespace sorv::platform::gpu::test
