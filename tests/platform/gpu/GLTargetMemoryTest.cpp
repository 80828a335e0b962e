// Render targets and dynamic buffers that take their memory on first use,
// clears skipped when the target already holds what they would store, and
// the state cache.
#include "GLFixture.hpp"

#include "platform/gpu/gl/GLCallCounts.hpp"

#include <cstring>
#include <vector>

namespace sorv::platform::gpu::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;

class GLTargetMemoryTest : public GLFixture
{
protected:
    // Taking the counts also starts them afresh. The tests rely on this when they take and discard
    // the counts just before the step they measure.
    GLCallCounts takeCounts() { return TakeGLCallCounts(*context); }

    // Pixel i lies in column i % width of row i / width. The assertion stops at the first wrong
    // pixel, so a target of the wrong colour gives one failure and not one for each pixel. Reading
    // is itself a use that makes a target take its memory.
    void expectEveryPixel(const Target& target, std::uint32_t width, std::uint32_t height,
                          std::array<std::uint8_t, 4> color)
    {
        const std::vector<std::uint8_t> pixels = readBack(target.texture);
        for (std::uint32_t i = 0; i < width * height; ++i)
        {
            ASSERT_THAT(pixelAt(pixels, width, i % width, i / width),
                        ElementsAre(color[0], color[1], color[2], color[3]))
                << "pixel " << i;
        }
    }
};

// Each format is tried on a pair: one target is read before its clear and so already has memory,
// the other meets its clear without any. Equal bytes afterwards mean that the moment of allocation
// cannot be seen from outside.
TEST_F(GLTargetMemoryTest, TargetsThatTakeMemoryLateReadBackAsOnesThatHadIt)
{
    const struct
    {
        Format format;
        // Some values sit near a rounding edge, where two ways of storing a clear would differ:
        // 0.5 is 127.5 of 255, and 0.2176 encodes as sRGB to about 128.48. In half floats 0.1 has
        // no exact form either.
        std::array<float, 4> color;
    } colors[] = {
        {Format::R8G8B8A8_Unorm, {0.5f, 0.25f, 1.0f, 0.0f}},
        {Format::R8G8B8A8_Unorm_SRGB, {0.2176f, 0.05f, 1.0f, 0.5f}},
        {Format::R16G16B16A16_Float, {0.1f, 0.2f, 0.3f, 0.4f}},
        {Format::R32_Float, {0.75f, 0, 0, 0}},
    };
    for (const auto& c : colors)
    {
        SCOPED_TRACE(static_cast<int>(c.format));
        // The first takes its memory at once, by being read.
        const Target early = makeTarget(5, 3, c.format);
        const std::vector<std::uint8_t> fresh = readBack(early.texture);
        const Target late = makeTarget(5, 3, c.format);
        // A third target is made for this read because reading the late one would give it memory
        // before its clear.
        EXPECT_EQ(readBack(makeTarget(5, 3, c.format).texture), fresh);

        context->clearRenderTargetView(*early.view, c.color);
        context->clearRenderTargetView(*late.view, c.color);
        EXPECT_EQ(readBack(late.texture), readBack(early.texture));
    }

    // Depth alone, stencil alone and both, in either order.
    for (const Format format : {Format::D24_Unorm_S8_Uint, Format::D32_Float_S8X24_Uint})
    {
        SCOPED_TRACE(static_cast<int>(format));
        const DepthTarget early = makeDepth(4, 2, format);
        (void)readBack(early.texture);
        const DepthTarget late = makeDepth(4, 2, format);
        for (const DepthTarget* target : {&early, &late})
        {
            // The two parts are cleared by separate calls, so the second must keep what the first
            // set: depth stays 0.25 although the stencil clear carries a depth of 0.
            context->clearDepthStencilView(*target->view, ClearFlag::Depth, 0.25f, 0);
            context->clearDepthStencilView(*target->view, ClearFlag::Stencil, 0.0f, 7);
        }
        EXPECT_EQ(readBack(late.texture), readBack(early.texture));
        const DepthTarget depthOnly = makeDepth(4, 2, format);
        // Only depth is flagged, so the stencil value 9 must be ignored. The early target, at
        // depth 0.25 and stencil 7, has its stencil set to 0 next, so the two match only if a
        // stencil that was never cleared reads as 0.
        context->clearDepthStencilView(*depthOnly.view, ClearFlag::Depth, 0.25f, 9);
        context->clearDepthStencilView(*early.view, ClearFlag::Stencil, 0.0f, 0);
        EXPECT_EQ(readBack(depthOnly.texture), readBack(early.texture));
    }
}

// A dynamic buffer made without data takes its memory when it is first
// mapped, copied or bound for a draw, once, and then holds what was written.
TEST_F(GLTargetMemoryTest, DynamicBuffersTakeTheirMemoryOnFirstUse)
{
    BufferDesc desc;
    desc.byteWidth = 64;
    desc.usage = Usage::Dynamic;
    desc.bindFlags = BindFlag::VertexBuffer;
    desc.cpuAccessFlags = CpuAccess::Write;
    // Starts as a copy of the first description so that both buffers have the same size, as
    // copying a whole resource requires.
    BufferDesc stagingDesc = desc;
    stagingDesc.usage = Usage::Staging;
    stagingDesc.bindFlags = 0;
    stagingDesc.cpuAccessFlags = CpuAccess::Read;
    auto staging = device->createBuffer(stagingDesc, nullptr).object;
    ASSERT_TRUE(staging);
    std::vector<std::uint8_t> written(desc.byteWidth);
    for (std::size_t i = 0; i < written.size(); ++i)
    {
        // Runs from 1 to 190 over the 64 bytes, so it never wraps: each byte is different and none
        // is zero, which shows up shifted or unwritten data.
        written[i] = static_cast<std::uint8_t>(3 * i + 1);
    }

    for (const bool mapFirst : {true, false})
    {
        SCOPED_TRACE(mapFirst ? "mapped first" : "copied first");
        (void)takeCounts();
        auto buffer = device->createBuffer(desc, nullptr).object;
        ASSERT_TRUE(buffer);
        // Creating the buffer stores nothing yet. Taking the counts here also means that the later
        // ones begin after creation.
        EXPECT_EQ(takeCounts().bufferStores, 0u);
        if (!mapFirst)
        {
            // Nothing has been written, so only the allocation is checked here and not the bytes
            // copied.
            context->copyResource(*staging, *buffer);
            EXPECT_EQ(takeCounts().bufferStores, 1u);
        }
        MappedSubresource mapped;
        ASSERT_EQ(context->map(*buffer, 0, MapType::WriteDiscard, 0, &mapped), Result::Ok);
        std::memcpy(mapped.data, written.data(), written.size());
        context->unmap(*buffer, 0);
        context->copyResource(*staging, *buffer);
        // Covers the map and the second copy. Mapped first, the map makes the single store; copied
        // first, that store was already counted above, and discarding the contents must not make
        // another.
        EXPECT_EQ(takeCounts().bufferStores, mapFirst ? 1u : 0u);
        ASSERT_EQ(context->map(*staging, 0, MapType::Read, 0, &mapped), Result::Ok);
        const auto* bytes = static_cast<const std::uint8_t*>(mapped.data);
        EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + written.size()), written);
        context->unmap(*staging, 0);
    }
}

// Both targets are cleared and nothing reads them before the draw, so one is first used as a
// sampled texture and the other as a render target. Each must have its clear in place by then.
TEST_F(GLTargetMemoryTest, ALateTargetSampledOrDrawnIntoShowsItsClear)
{
    const Target source = makeTarget(4, 4);
    context->clearRenderTargetView(*source.view, {0.0f, 0.0f, 1.0f, 1.0f});
    const Target target = makeTarget(4, 4);
    context->clearRenderTargetView(*target.view, {1.0f, 0.0f, 0.0f, 1.0f});
    auto view = device->createShaderResourceView(source.texture, nullptr).object;
    ASSERT_TRUE(view);
    context->omSetRenderTargets(std::array{target.view}, nullptr);
    bindPipeline(TexturePixelShader, 4, 4);
    context->psSetShaderResources(0, std::array{view});
    // The left half samples the blue source; the right half keeps the red clear.
    drawTriangles(rectangle(0, 0, 2, 4, {255, 255, 255, 255}));
    const std::vector<std::uint8_t> pixels = readBack(target.texture);
    EXPECT_THAT(pixelAt(pixels, 4, 0, 0), ElementsAre(0, 0, 255, 255));
    EXPECT_THAT(pixelAt(pixels, 4, 3, 3), ElementsAre(255, 0, 0, 255));
}

// The same red clear is repeated after each way of changing the target: a draw, a copy and an
// upload. It may be skipped only while the target still holds red, and a skip at any other time
// leaves foreign pixels for expectEveryPixel to find.
TEST_F(GLTargetMemoryTest, ASkippedClearNeverLeavesWhatWasWrittenSince)
{
    const std::array<float, 4> red{1.0f, 0.0f, 0.0f, 1.0f};
    const Target target = makeTarget(4, 4);
    context->omSetRenderTargets(std::array{target.view}, nullptr);
    bindPipeline(ColorPixelShader, 4, 4);

    context->clearRenderTargetView(*target.view, red);
    drawTriangles(rectangle(0, 0, 4, 4, {0, 255, 0, 255}));
    expectEveryPixel(target, 4, 4, {0, 255, 0, 255});
    context->clearRenderTargetView(*target.view, red);
    (void)takeCounts();
    // Nothing has touched the target since the clear before it, so this one may cost no GL clear
    // at all.
    context->clearRenderTargetView(*target.view, red);
    EXPECT_EQ(takeCounts().clears, 0u);
    expectEveryPixel(target, 4, 4, {255, 0, 0, 255});

    // Drawn into again with nothing read between: the next clear is made.
    drawTriangles(rectangle(0, 0, 4, 4, {0, 255, 0, 255}));
    context->clearRenderTargetView(*target.view, red);
    expectEveryPixel(target, 4, 4, {255, 0, 0, 255});

    // Written by a copy and by an upload.
    const Target green = makeTarget(4, 4);
    context->clearRenderTargetView(*green.view, {0.0f, 1.0f, 0.0f, 1.0f});
    // With no source box the whole level is copied, turning all of the target green. The green
    // target has not been used since its clear, so the copy also has to bring that clear along.
    context->copySubresourceRegion(*target.texture, 0, 0, 0, 0, *green.texture, 0, nullptr);
    context->clearRenderTargetView(*target.view, red);
    expectEveryPixel(target, 4, 4, {255, 0, 0, 255});
    const std::vector<std::uint8_t> blue = {0, 0, 255, 255};
    // One pixel, at the top left. Even so small a write has to end the skipping, or pixel 0 would
    // stay blue.
    const Box corner{0, 0, 0, 1, 1, 1};
    context->updateSubresource(*target.texture, 0, &corner, blue.data(), 4, 4);
    context->clearRenderTargetView(*target.view, red);
    expectEveryPixel(target, 4, 4, {255, 0, 0, 255});
}

// A draw that neither tests nor writes depth and stencil draws without the
// bound depth-stencil view: the view takes no memory for it and keeps its
// clear, and once a draw tests depth it holds what one that had memory from
// the start holds.
TEST_F(GLTargetMemoryTest, ADrawThatLeavesDepthAndStencilAloneGivesTheirViewNoMemory)
{
    DepthStencilDesc untested;
    untested.depthEnable = false;
    DepthStencilDesc tested;
    // Drawing at 0.5 over a clear of 0.25 would fail a less-than test and write nothing; Always
    // lets the draw store its depth.
    tested.depthFunc = ComparisonFunc::Always;
    auto untestedState = device->createDepthStencilState(untested).object;
    auto testedState = device->createDepthStencilState(tested).object;
    ASSERT_TRUE(untestedState && testedState);
    const Target target = makeTarget(4, 4);
    const DepthTarget early = makeDepth(4, 4);
    (void)readBack(early.texture);
    const DepthTarget late = makeDepth(4, 4);
    bindPipeline(ColorPixelShader, 4, 4, 0.5f);
    for (const DepthTarget* depth : {&early, &late})
    {
        context->clearDepthStencilView(*depth->view, ClearFlag::Depth | ClearFlag::Stencil, 0.25f, 3);
    }
    // Clearing and reading the colour target gives it memory before the counting starts, so a
    // texture store counted at the draw can only be for the depth view.
    context->clearRenderTargetView(*target.view, {0.0f, 0.0f, 0.0f, 1.0f});
    (void)readBack(target.texture);

    for (const DepthTarget* depth : {&early, &late})
    {
        context->omSetRenderTargets(std::array{target.view}, depth->view);
        context->omSetDepthStencilState(untestedState, 0);
        (void)takeCounts();
        drawTriangles(rectangle(0, 0, 4, 4, Green));
        EXPECT_EQ(takeCounts().textureStores, 0u);
        // The same values as before, so this clear is skipped only if the draw was not taken for a
        // write to the view. The counts were taken just above, so only this call is measured.
        context->clearDepthStencilView(*depth->view, ClearFlag::Depth | ClearFlag::Stencil, 0.25f, 3);
        EXPECT_EQ(takeCounts().clears, 0u) << "the view still holds its clear";
    }
    expectEveryPixel(target, 4, 4, Green);

    for (const DepthTarget* depth : {&early, &late})
    {
        context->omSetRenderTargets(std::array{target.view}, depth->view);
        context->omSetDepthStencilState(testedState, 0);
        // Covers columns 0 and 1 only, which leaves columns 2 and 3 with the clear to compare
        // against.
        drawTriangles(rectangle(0, 0, 2, 4, Red));
    }
    EXPECT_EQ(readBack(late.texture), readBack(early.texture));
    const std::vector<std::uint8_t> depths = readBack(late.texture);
    std::uint32_t drawn = 0;
    std::uint32_t cleared = 0;
    // Each pixel is four bytes in this format, so offset 0 is column 0, which was drawn, and
    // offset 12 is column 3, which was only cleared. The stencil is the top byte of the word,
    // hence the shift by 24.
    std::memcpy(&drawn, depths.data(), 4);
    std::memcpy(&cleared, depths.data() + 3 * 4, 4);
    EXPECT_NE(drawn, cleared) << "the left half holds the drawn depth, the right half the clear";
    EXPECT_EQ(cleared >> 24, 3u) << "stencil";
}

// The objects are created once and then set in full for two frames, so the second passes the very
// same states as the first. The cache must recognise them all and leave only the draw call.
TEST_F(GLTargetMemoryTest, AFrameThatSetsTheSameStatesAgainMakesNoStateCall)
{
    const Target target = makeTarget(8, 8);
    const DepthTarget depth = makeDepth(8, 8);
    auto vertexShader = device->createVertexShader(AsBytes(sorv::test::PixelVertexShader)).object;
    auto colorShader = device->createPixelShader(AsBytes(ColorPixelShader)).object;
    auto textureShader = device->createPixelShader(AsBytes(TexturePixelShader)).object;
    // The offsets follow TestVertex as one interleaved buffer in slot 0: two floats of position,
    // two of texture coordinates from byte 8, and four colour bytes from byte 16.
    const InputElementDesc elements[] = {
        {"POSITION", 0, Format::R32G32_Float, 0, 0, InputClassification::PerVertex, 0},
        {"TEXCOORD", 0, Format::R32G32_Float, 0, 8, InputClassification::PerVertex, 0},
        {"COLOR", 0, Format::R8G8B8A8_Unorm, 0, 16, InputClassification::PerVertex, 0},
    };
    auto layout = device->createInputLayout(elements, AsBytes(sorv::test::PixelVertexShader)).object;
    const std::array<float, 4> size{8, 8, 0, 0};
    BufferDesc constantsDesc;
    constantsDesc.byteWidth = 16;
    constantsDesc.bindFlags = BindFlag::ConstantBuffer;
    const SubresourceData constantsData{size.data(), 16, 0};
    auto constants = device->createBuffer(constantsDesc, &constantsData).object;
    const std::vector<TestVertex> vertices = rectangle(0, 0, 8, 8, {10, 20, 30, 255});
    BufferDesc verticesDesc;
    verticesDesc.byteWidth = static_cast<std::uint32_t>(vertices.size() * sizeof(TestVertex));
    verticesDesc.bindFlags = BindFlag::VertexBuffer;
    const SubresourceData verticesData{vertices.data(), verticesDesc.byteWidth, 0};
    auto buffer = device->createBuffer(verticesDesc, &verticesData).object;
    BlendDesc blending;
    // The factors stay at their defaults, which pass the source through, so the final check can
    // expect the vertex colour unchanged.
    blending.renderTarget[0].blendEnable = true;
    auto blend = device->createBlendState(blending).object;
    RasterizerDesc scissored;
    // The scissor rectangle is as large as the target, so it cuts nothing off, and turning the
    // test off later leaves the picture the same.
    scissored.scissorEnable = true;
    auto rasterizer = device->createRasterizerState(scissored).object;
    DepthStencilDesc noDepthTest;
    noDepthTest.depthEnable = false;
    auto depthState = device->createDepthStencilState(noDepthTest).object;
    ASSERT_TRUE(vertexShader && colorShader && textureShader && layout && constants && buffer && blend && rasterizer &&
                depthState);
    const Viewport viewport{0, 0, 8, 8, 0, 1};
    const ScissorRect scissor{0, 0, 8, 8};
    const std::uint32_t stride = sizeof(TestVertex);
    const std::uint32_t offset = 0;

    const auto setEverything = [&]
    {
        context->omSetRenderTargets(std::array{target.view}, depth.view);
        context->iaSetInputLayout(layout);
        context->iaSetPrimitiveTopology(PrimitiveTopology::TriangleList);
        context->iaSetVertexBuffers(0, std::array{buffer}, std::span(&stride, 1), std::span(&offset, 1));
        context->vsSetShader(vertexShader);
        context->vsSetConstantBuffers(0, std::array{constants});
        // Another program between, and back: nothing the draw sees changes.
        context->psSetShader(textureShader);
        context->psSetShader(colorShader);
        context->rsSetViewports(std::span(&viewport, 1));
        context->rsSetScissorRects(std::span(&scissor, 1));
        context->rsSetState(rasterizer);
        context->omSetBlendState(blend, {0, 0, 0, 0}, 0xFFFFFFFF);
        context->omSetDepthStencilState(depthState, 0);
    };
    setEverything();
    context->draw(static_cast<std::uint32_t>(vertices.size()), 0);
    // These counts also take in the calls made while the objects were created, so the state count
    // is only required to be above zero.
    const GLCallCounts first = takeCounts();
    EXPECT_GT(first.state, 0u);
    EXPECT_EQ(first.draws, 1u);

    setEverything();
    context->draw(static_cast<std::uint32_t>(vertices.size()), 0);
    const GLCallCounts again = takeCounts();
    // Zero holds despite the detour through the other pixel shader, so setting a shader must not
    // reach GL by itself; what counts is the state in force at the draw.
    EXPECT_EQ(again.state, 0u);
    EXPECT_EQ(again.draws, 1u);

    // A state that does change costs its own calls only.
    RasterizerDesc unscissored;
    context->rsSetState(device->createRasterizerState(unscissored).object);
    context->draw(static_cast<std::uint32_t>(vertices.size()), 0);
    // The new state differs from the bound one in the scissor switch alone, so exactly one call is
    // allowed. Setting the rest of the rasterizer state again would raise the count.
    EXPECT_EQ(takeCounts().state, 1u);
    expectEveryPixel(target, 8, 8, {10, 20, 30, 255});
}

} // namespace
} // namespace sorv::platform::gpu::test
