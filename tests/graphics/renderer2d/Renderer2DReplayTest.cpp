// The 2D renderer on the recording back end: what a frame's replay asks of
// the device, the batches written into their buffer pairs, a failed map, and the
// sprite constants for the screen and for a render texture.
#include "tests/graphics/RecordingGraphics.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/D3D11MultiSample.hpp"
#include "engine/graphics/D3D11RenderTarget.hpp"
#include "engine/graphics/ISorvantShader.hpp"
#include "engine/graphics/RenderTexture.hpp"
#include "engine/graphics/ShaderConstants.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/graphics/renderer2d/CD3D11Renderer2D.hpp"
#include "engine/graphics/renderer2d/VertexList2D.hpp"
#include "engine/image/Image.hpp"
#include "tests/support/Colors.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace sorv {
namespace {

namespace gpu = platform::gpu;

using test::White;

// Records 2D draws, replays them with flush() and inspects what reached the recording device: draw
// calls, maps, bound objects and buffer bytes. The order in a test is draw, flush, then look,
// since the vertex and index data are written to the buffers during the replay. Calls pile up in
// the recorder across frames, so tests that care about one frame clear it first. The helpers read
// buffer memory as raw bytes and copy it into typed values, which lets a test compare vertices,
// indices and constants directly.
class Renderer2DReplayTest : public test::RecordingGraphics
{
protected:
    void SetUp() override { start(); }

    CD3D11Renderer2D& renderer() { return static_cast<CD3D11Renderer2D&>(*SorvantEngine::GetRenderer2D()); }

    // DrawIndexed calls as (index count, start index, base vertex).
    std::vector<std::vector<double>> drawCalls()
    {
        std::vector<std::vector<double>> calls;
        for (const auto& call : recorder().calls(gpu::Call::DrawIndexed))
        {
            calls.push_back(call.values);
        }
        return calls;
    }

    // Picks out the Map calls made on one buffer, in call order, by comparing object addresses.
    // The tests read the kind of map from values[1] of each record.
    std::vector<gpu::CallRecord> mapsOf(const std::shared_ptr<gpu::Buffer>& buffer)
    {
        std::vector<gpu::CallRecord> maps;
        for (const auto& call : recorder().calls(gpu::Call::Map))
        {
            if (call.object == buffer.get())
            {
                maps.push_back(call);
            }
        }
        return maps;
    }

    // The index counts from the start of the buffer, not from a draw's base vertex, and must lie
    // inside the buffer. A vertex of a later frame is found only by adding that frame's base.
    Vertex2D vertexAt(uint32 index)
    {
        Vertex2D vertex;
        const auto memory = gpu::RecordedMemory(*renderer().batch().vertexBuffer());
        std::memcpy(&vertex, memory.data() + index * sizeof(Vertex2D), sizeof(Vertex2D));
        return vertex;
    }

    // Start and count are in indices, not bytes, and the values come back as stored, before a
    // draw's base vertex is added.
    std::vector<uint32> indicesAt(uint32 start, uint32 count)
    {
        std::vector<uint32> indices(count);
        const auto memory = gpu::RecordedMemory(*renderer().batch().indexBuffer());
        std::memcpy(indices.data(), memory.data() + start * sizeof(uint32), count * sizeof(uint32));
        return indices;
    }

    // Gives the constants as last written, so it must be called after the flush whose values are
    // wanted and again after the next one.
    ShaderConstants::Sprite spriteConstants()
    {
        ShaderConstants::Sprite sprite{};
        const auto memory = gpu::RecordedMemory(*renderer().spriteConstants().getBuffer());
        std::memcpy(&sprite, memory.data(), sizeof(sprite));
        return sprite;
    }

    // The calls of the kinds, in order.
    std::vector<gpu::Call> callsAmong(std::initializer_list<gpu::Call> kinds)
    {
        std::vector<gpu::Call> found;
        for (const auto& call : recorder().calls())
        {
            if (std::find(kinds.begin(), kinds.end(), call.call) != kinds.end())
            {
                found.push_back(call.call);
            }
        }
        return found;
    }

    // Binding the shader again makes no device call when it is the bound one.
    bool vertexShaderBound(uint32 id)
    {
        // Asking has a side effect: if another shader is bound, setVS replaces it and the count
        // goes up. Ask only once the replay is done.
        const int before = recorder().count(gpu::Call::VsSetShader);
        SorvantEngine::GetShader()->setVS(id);
        return recorder().count(gpu::Call::VsSetShader) == before;
    }

    int reportedDrawCalls()
    {
        // The profiler's frame is closed before its count is read. The tests ask once, after their
        // flush.
        engine->test.profiler->endFrameDrawCalls();
        return engine->test.profiler->getDrawCalls().renderer2D;
    }
};

TEST_F(Renderer2DReplayTest, AnEmptyFrameReplaysTheStatePrefixAndDrawsNothing)
{
    // With nothing drawn, the replay still clears the texture slots and binds the batch's index
    // buffer, so the calls below appear although no DrawIndexed does.
    renderer().flush();
    EXPECT_TRUE(drawCalls().empty());
    EXPECT_EQ(reportedDrawCalls(), 0);
    EXPECT_EQ(recorder().count(gpu::Call::PsSetShaderResources), 8 + 1) << "eight slots, and the scene-target bind";
    EXPECT_EQ(recorder().count(gpu::Call::VsSetShaderResources), 8 + 1);
    EXPECT_EQ(bound().indexBuffer.buffer.get(), renderer().batch().indexBuffer().get());
}

TEST_F(Renderer2DReplayTest, TwoRectsBecomeOneDrawOfTheirVerticesAndIndices)
{
    renderer().drawRect({1, 2, 11, 12}, White);
    // The colours go clockwise from the top left, while vertices are stored top left, top right,
    // bottom left, bottom right. The third colour therefore ends up on vertex 7 and the fourth on
    // vertex 6.
    renderer().drawRect({20, 30, 40, 50},
                        {Color{255, 0, 0, 255}, Color{0, 255, 0, 255}, Color{0, 0, 255, 255}, Color{9, 9, 9, 255}});
    renderer().flush();
    // Two rectangles of 6 indices merge into one draw of 12. The second one's indices are shifted
    // by the first one's 4 vertices: 4, 5, 6, 6, 5, 7.
    EXPECT_EQ(drawCalls(), (std::vector<std::vector<double>>{{12, 0, 0}}));
    EXPECT_EQ(reportedDrawCalls(), 1);
    EXPECT_EQ(indicesAt(0, 12), (std::vector<uint32>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}));
    EXPECT_EQ(vertexAt(0), (Vertex2D{1, 2, 0, 0, White}));
    EXPECT_EQ(vertexAt(5), (Vertex2D{40, 30, 0, 0, Color{0, 255, 0, 255}}));
    EXPECT_EQ(vertexAt(6), (Vertex2D{20, 50, 0, 0, Color{9, 9, 9, 255}}));
    EXPECT_EQ(vertexAt(7), (Vertex2D{40, 50, 0, 0, Color{0, 0, 255, 255}}));
}

// Textured rectangles and quads store their corners straight into the
// batch, between shapes that write their own meshes: each draw's vertices
// and indices land behind the one before, in the order drawn.
TEST_F(Renderer2DReplayTest, TexturedCornersLandBetweenMeshesInDrawOrder)
{
    const Texture texture(Array<Image>{Image(2, 2)}, TextureOption::Unmipped);
    ASSERT_FALSE(texture.isEmpty());
    const Color tint{10, 20, 30, 40};
    renderer().drawTriangle({0, 0}, {4, 0}, {0, 4}, White);
    // This rectangle and the quad after it use the same texture and merge into one draw of 12
    // indices, starting behind the triangle's 3. The plain rectangle then starts at index 3 + 12 =
    // 15.
    renderer().drawTexturedRect(texture, {1, 2, 11, 12}, {0.25f, 0.5f, 0.75f, 1}, tint);
    // The quad's corners are given clockwise but stored with the last two swapped, so (19, 30)
    // comes before (31, 31) in the expected vertices.
    renderer().drawTexturedQuad(texture, {20, 20}, {30, 21}, {31, 31}, {19, 30}, {0, 0, 1, 1}, tint);
    renderer().drawRect({40, 40, 41, 41}, White);
    renderer().flush();

    EXPECT_EQ(drawCalls(), (std::vector<std::vector<double>>{{3, 0, 0}, {12, 3, 0}, {6, 15, 0}}));
    EXPECT_EQ(indicesAt(0, 21),
              (std::vector<uint32>{0, 1, 2, 3, 4, 5, 5, 4, 6, 7, 8, 9, 9, 8, 10, 11, 12, 13, 13, 12, 14}));
    const std::vector<Vertex2D> corners{{1, 2, 0.25f, 0.5f, tint}, {11, 2, 0.75f, 0.5f, tint}, {1, 12, 0.25f, 1, tint},
                                        {11, 12, 0.75f, 1, tint},  {20, 20, 0, 0, tint},       {30, 21, 1, 0, tint},
                                        {19, 30, 0, 1, tint},      {31, 31, 1, 1, tint},       {40, 40, 0, 0, White}};
    // Starts at vertex 3, behind the triangle, and checks the eight textured corners and the first
    // corner of the last rectangle.
    for (uint32 i = 0; i < corners.size(); ++i)
    {
        EXPECT_EQ(vertexAt(3 + i), corners[i]) << "vertex " << 3 + i;
    }
}

// The pixel mode follows the format each texture has at its draw, also for
// a render texture made again in place as alpha-only (its id stays).
TEST_F(Renderer2DReplayTest, TexturedDrawsTakeThePixelModeOfTheTexturesFormatAtTheDraw)
{
    RenderTexture target({4, 4}, TextureFormat::R8G8B8A8_Unorm, D3D11MultiSample{1, 0});
    const Texture image(Array<Image>{Image(2, 2)}, TextureOption::Unmipped);
    ASSERT_FALSE(target.isEmpty());
    ASSERT_FALSE(image.isEmpty());
    const auto modeOfDraw = [this](const Texture& texture)
    {
        // Reads the mode straight after recording the draw; no replay is needed for it.
        renderer().drawTexturedRect(texture, {0, 0, 1, 1}, {0, 0, 1, 1}, White);
        return renderer().commandList().pixelMode();
    };
    using Mode = Renderer2DPixelMode;
    EXPECT_EQ(modeOfDraw(target), Mode::Texture);
    EXPECT_EQ(modeOfDraw(target), Mode::Texture);
    // The id is the same after the resize, so a mode remembered for the id alone would still say
    // Texture. The second draw that follows checks that a repeated texture keeps the new mode.
    ASSERT_TRUE(target.resize({4, 4}, TextureFormat::A8_Unorm, D3D11MultiSample{1, 0}));
    EXPECT_EQ(modeOfDraw(target), Mode::AlphaTexture);
    EXPECT_EQ(modeOfDraw(target), Mode::AlphaTexture);
    // Going to another texture and back makes the renderer work out the mode again, rather than
    // lean on the last texture drawn.
    EXPECT_EQ(modeOfDraw(image), Mode::Texture);
    EXPECT_EQ(modeOfDraw(target), Mode::AlphaTexture);
    ASSERT_TRUE(target.resize({4, 4}, TextureFormat::R8G8B8A8_Unorm, D3D11MultiSample{1, 0}));
    EXPECT_EQ(modeOfDraw(target), Mode::Texture);
    renderer().reset();
}

TEST_F(Renderer2DReplayTest, LaterFramesAppendBehindEarlierDataWithoutDiscarding)
{
    renderer().drawRect({0, 0, 1, 1}, White);
    renderer().flush();
    renderer().drawRect({0, 0, 1, 1}, White);
    renderer().flush();
    // The first rectangle used 4 vertices and 6 indices, so the second frame draws from index 6
    // with base vertex 4.
    EXPECT_EQ(drawCalls(), (std::vector<std::vector<double>>{{6, 0, 0}, {6, 6, 4}}));
    for (const auto& map : mapsOf(renderer().batch().vertexBuffer()))
    {
        // WriteNoOverwrite is a promise to the driver that data in use by earlier draws is not
        // touched. It holds because each frame writes behind the one before.
        EXPECT_EQ(map.values[1], static_cast<double>(gpu::MapType::WriteNoOverwrite));
    }
}

TEST_F(Renderer2DReplayTest, EachBatchOfAFrameDrawsFromABufferPairOfItsOwn)
{
    // A batch holds 65,536 vertices, and a rectangle takes 4, so 16,384 rectangles fill one.
    constexpr int RectsInABatch = 65536 / 4;
    // The loop runs one rectangle past a full batch. The marked rectangle below is thus the second
    // in batch two, at vertices 4 to 7, and that batch draws 12 indices.
    for (int i = 0; i <= RectsInABatch; ++i)
    {
        renderer().drawRect({0, 0, 1, 1}, White);
    }
    renderer().drawRect({70, 80, 90, 100}, White);
    renderer().flush();
    EXPECT_EQ(drawCalls(), (std::vector<std::vector<double>>{{RectsInABatch * 6.0, 0, 0}, {12, 0, 0}}));
    EXPECT_EQ(reportedDrawCalls(), 2);
    ASSERT_EQ(renderer().batch().pairCount(), 2u);
    // The batches are replayed in order, so the second pair is the one left bound.
    EXPECT_EQ(bound().vertexBuffers[0].buffer, renderer().batch().vertexBuffer(1));
    EXPECT_EQ(bound().indexBuffer.buffer, renderer().batch().indexBuffer(1));
    const auto second = gpu::RecordedMemory(*renderer().batch().vertexBuffer(1));
    Vertex2D last;
    std::memcpy(&last, second.data() + 4 * sizeof(Vertex2D), sizeof(Vertex2D));
    EXPECT_EQ(last, (Vertex2D{70, 80, 0, 0, White}));
    for (std::size_t pair = 0; pair < 2; ++pair)
    {
        EXPECT_EQ(mapsOf(renderer().batch().vertexBuffer(pair)).size(), 1u) << "one map a batch, at its first draw";
        const auto unmaps = recorder().calls(gpu::Call::Unmap);
        // Each map needs its own unmap before the buffer is drawn from, so the count per vertex
        // buffer is one, like the maps above.
        EXPECT_EQ(std::count_if(unmaps.begin(), unmaps.end(),
                                [&](const gpu::CallRecord& call)
                                { return call.object == renderer().batch().vertexBuffer(pair).get(); }),
                  1);
    }
}

TEST_F(Renderer2DReplayTest, ABatchEndsWhereItsPairIsFullAndTheNextFrameStartsThePairAgainWithADiscard)
{
    // Each call makes one frame of its own, as it ends with the flush.
    const auto rects = [this](int count)
    {
        for (int i = 0; i < count; ++i)
        {
            renderer().drawRect({0, 0, 1, 1}, White);
        }
        renderer().flush();
    };
    // Leaves the first pair with 64,000 vertices and 96,000 indices in use, which is where the
    // next frame's first draw has to start.
    rects(16000);
    recorder().clear();
    // 384 rectangles fill the first pair's last 1,536 vertices.
    rects(1000);
    // The 1,000 rectangles split into 384 behind the earlier data and 616 at the start of the
    // second pair.
    EXPECT_EQ(drawCalls(), (std::vector<std::vector<double>>{{384 * 6.0, 96000, 64000}, {616 * 6.0, 0, 0}}));
    recorder().clear();
    rects(1);
    EXPECT_EQ(drawCalls(), (std::vector<std::vector<double>>{{6, 0, 0}}))
        << "the vertices start the first pair again, and its indices with them although they fit behind";
    for (const auto& buffer : {renderer().batch().vertexBuffer(0), renderer().batch().indexBuffer(0)})
    {
        // The recorder was cleared before this frame, so one map per buffer is expected.
        // WriteDiscard gives up the old contents, which lets writing start again at 0 while
        // earlier draws may still be using them.
        const auto maps = mapsOf(buffer);
        ASSERT_EQ(maps.size(), 1u);
        EXPECT_EQ(maps[0].values[1], static_cast<double>(gpu::MapType::WriteDiscard));
    }
    EXPECT_EQ(indicesAt(0, 6), (std::vector<uint32>{0, 1, 2, 2, 1, 3}));
}

// The same when the indices are the ones that no longer fit: the vertices
// start again with them.
TEST_F(Renderer2DReplayTest, IndicesThatNoLongerFitStartThePairsVerticesAgainToo)
{
    VertexList2D list;
    // Four equal vertices are enough, as only the number of indices matters here: 100,000
    // triangles make 300,000 indices in a single draw.
    list.vertices = Array<Vertex2D>(4, Vertex2D{1, 2, 0, 0, White});
    for (uint32 i = 0; i < 100000; ++i)
    {
        list.indices.insert(list.indices.end(), {0, 1, 2});
    }
    renderer().drawVertices({}, list, {}, {});
    renderer().flush();
    recorder().clear();
    // Another 300,000 indices do not fit behind the first, though 8 vertices in all would. Both
    // buffers still restart, so the draw has start index 0 and base vertex 0.
    renderer().drawVertices({}, list, {}, {});
    renderer().flush();
    EXPECT_EQ(drawCalls(), (std::vector<std::vector<double>>{{300000, 0, 0}}));
    for (const auto& buffer : {renderer().batch().vertexBuffer(0), renderer().batch().indexBuffer(0)})
    {
        const auto maps = mapsOf(buffer);
        ASSERT_EQ(maps.size(), 1u);
        EXPECT_EQ(maps[0].values[1], static_cast<double>(gpu::MapType::WriteDiscard));
    }
}

TEST_F(Renderer2DReplayTest, AFailedMapSkipsThatBatchAndTheNextBatchDrawsItsOwnData)
{
    // The first batch's index buffer is the first map of the frame.
    recorder().failAfter(gpu::Call::Map, 0);
    constexpr int RectsInABatch = 65536 / 4;
    // Unlike the loop that overfills a batch, this one stops exactly at a full one, so the marked
    // rectangle is alone in the next.
    for (int i = 0; i < RectsInABatch; ++i)
    {
        renderer().drawRect({0, 0, 1, 1}, White);
    }
    renderer().drawRect({70, 80, 90, 100}, White);
    renderer().flush();
    // The failed batch's draw is left out entirely, since its data never arrived. The one draw
    // left must show the marked rectangle, hence the check for x = 70 at vertex 0.
    EXPECT_EQ(drawCalls(), (std::vector<std::vector<double>>{{6, 0, 0}}));
    EXPECT_EQ(vertexAt(0).x, 70.0f);
    EXPECT_EQ(indicesAt(0, 6), (std::vector<uint32>{0, 1, 2, 2, 1, 3}));
}

TEST_F(Renderer2DReplayTest, SpriteConstantsMapPixelsOfTheScreenAndOfARenderTexture)
{
    const Size screen = graphics().getRenderTarget().getTargetSize();
    // The transform is set once and carries over to the second flush, so the same shift of (10,
    // 20) is checked against both targets.
    renderer().setTransform(Mat3x2::Identity().translated(10, 20));
    renderer().setDepth(65535);
    renderer().flush();
    // Pixels become clip coordinates from -1 to 1, a span of 2, hence 2 / width. The height's
    // factor is negative because pixel y runs down and clip y runs up.
    const float sx = 2.0f / static_cast<float>(screen.x);
    const float sy = -2.0f / static_cast<float>(screen.y);
    auto sprite = spriteConstants();
    EXPECT_FLOAT_EQ(sprite.transform[0][0], sx);
    EXPECT_FLOAT_EQ(sprite.transform[0][1], 0.0f);
    EXPECT_FLOAT_EQ(sprite.transform[0][2], 10 * sx - 1);
    EXPECT_FLOAT_EQ(sprite.transform[0][3], 20 * sy + 1);
    EXPECT_FLOAT_EQ(sprite.transform[1][1], sy);
    // The largest depth set above, 65535, arrives as 1.
    EXPECT_FLOAT_EQ(sprite.transform[1][2], 1.0f);
    EXPECT_FLOAT_EQ(sprite.transform[1][3], 1.0f);

    // The size differs from the screen's to prove that the constants follow the target. The shift
    // becomes 10 x 2 / 100 - 1 = -0.8 in x and 20 x -2 / 50 + 1 = 0.2 in y.
    const RenderTexture target(Size{100, 50}, TextureFormat::R8G8B8A8_Unorm, D3D11MultiSample{});
    ASSERT_FALSE(target.isEmpty());
    renderer().setRenderTarget(target);
    renderer().drawRect({0, 0, 1, 1}, White);
    renderer().flush();
    sprite = spriteConstants();
    EXPECT_FLOAT_EQ(sprite.transform[0][0], 2.0f / 100);
    EXPECT_FLOAT_EQ(sprite.transform[0][2], 10 * 2.0f / 100 - 1);
    EXPECT_FLOAT_EQ(sprite.transform[0][3], 20 * -2.0f / 50 + 1);
    EXPECT_FLOAT_EQ(sprite.transform[1][1], -2.0f / 50);
    EXPECT_EQ(bound().renderTargets[0], engine->textures().getRenderTargetView(target.id()));
}

TEST_F(Renderer2DReplayTest, QuadsDrawFromThePrebuiltIndicesWithNoLayoutAndTheBatchComesBack)
{
    // A built-in shader stands in for a program's own: the replay only binds its id.
    const VertexShader custom = SorvantEngine::GetShader()->getBuiltinVS(1);
    renderer().drawRect({0, 0, 1, 1}, White);
    ASSERT_TRUE(renderer().pushCustomVS(custom));
    ASSERT_TRUE(renderer().drawQuads(2));
    renderer().popCustomVS();
    renderer().drawRect({0, 0, 1, 1}, White);
    // Drops the device calls made so far, so that those checked below come from the replay alone.
    recorder().clear();
    renderer().flush();

    // The quads use 2 x 6 = 12 indices from their own buffer and none of the batch's. The second
    // rectangle therefore follows the first at index 6 of the same batch.
    EXPECT_EQ(drawCalls(), (std::vector<std::vector<double>>{{6, 0, 0}, {12, 0, 0}, {6, 6, 0}}));
    EXPECT_EQ(reportedDrawCalls(), 2) << "quads are not counted";
    using C = gpu::Call;
    const auto sequence = callsAmong({C::IaSetInputLayout, C::IaSetIndexBuffer, C::DrawIndexed, C::VsSetShader});
    // Before the quads come the custom shader, the prebuilt index buffer and the empty layout.
    // After them the batch's buffer, layout and shader must return before the next draw, or it
    // would read the wrong indices and vertices.
    const std::vector<C> aroundTheQuads{C::VsSetShader,      C::IaSetIndexBuffer, C::IaSetInputLayout, C::DrawIndexed,
                                        C::IaSetIndexBuffer, C::IaSetInputLayout, C::VsSetShader,      C::DrawIndexed};
    // Stepping back from the end below is only valid if the sequence is at least this long.
    ASSERT_GE(sequence.size(), aroundTheQuads.size());
    // Only the tail is compared, because the start of the replay binds the same kinds of state as
    // well.
    EXPECT_EQ(std::vector<C>(sequence.end() - aroundTheQuads.size(), sequence.end()), aroundTheQuads);
    EXPECT_EQ(bound().indexBuffer.buffer, renderer().batch().indexBuffer());
    EXPECT_NE(bound().inputLayout, nullptr);
    EXPECT_EQ(bound().vertexBuffers[0].buffer, renderer().batch().vertexBuffer());
}

TEST_F(Renderer2DReplayTest, CustomShadersAndTheirConstantsAreBoundWhereTheyWereRecorded)
{
    ISorvantShader& shaders = *SorvantEngine::GetShader();
    const VertexShader vertex = shaders.getBuiltinVS(1);
    const PixelShader pixel = shaders.getBuiltinPS(6);
    alignas(16) const ShaderConstants::Float4 values[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    std::shared_ptr<gpu::Buffer> device;
    {
        // The renderer keeps the buffer alive until the replay.
        ConstantBufferBase buffer;
        ASSERT_TRUE(buffer.setSize(32));
        // Keeps the device buffer itself for the checks after the wrapper has gone out of scope.
        device = buffer.getBuffer();
        ASSERT_TRUE(renderer().pushCustomVS(vertex));
        ASSERT_TRUE(renderer().pushCustomPS(pixel));
        // Two vectors of four floats fill the 32 bytes, and the buffer is expected in slot 3 of
        // the pixel stage.
        renderer().setConstants(1, 3, buffer, values, 2);
        ASSERT_TRUE(renderer().drawQuads(1));
    }
    // The custom shaders are not popped before the flush, so they are still bound when the replay
    // ends.
    renderer().flush();
    EXPECT_TRUE(vertexShaderBound(vertex.id()));
    EXPECT_EQ(bound().pixelStage.constantBuffers[3], device);
    const auto memory = gpu::RecordedMemory(*device);
    ASSERT_EQ(memory.size(), 32u);
    float uploaded[8];
    std::memcpy(uploaded, memory.data(), sizeof(uploaded));
    EXPECT_EQ(std::vector<float>(uploaded, uploaded + 8), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
    const int before = recorder().count(gpu::Call::PsSetShader);
    // The same test as vertexShaderBound, for the pixel stage: setting the shader that is already
    // bound makes no device call.
    shaders.setPS(pixel.id());
    EXPECT_EQ(recorder().count(gpu::Call::PsSetShader), before) << "the custom pixel shader is bound";
}

} // namespace
} // namespace sorv
