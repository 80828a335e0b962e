// The 3D steps of the graphics frame on the recording back end: which
// renderer flushes or only resets, what the lighting pass is told, when the
// pass after 3D runs, the draws and bindings the renderers make, what the
// lighting block holds, the resize, and the empty frame of the editor.
#include "Render3DEngine.hpp"

#include "engine/graphics/CFullScreenTriangle.hpp"
#include "engine/graphics/D3D11RenderTarget.hpp"
#include "engine/graphics/ISorvantTexture.hpp"
#include "engine/render3d/CD3D11DeferredRenderer.hpp"
#include "engine/render3d/CD3D11ForwardRenderer.hpp"
#include "engine/render3d/CD3D11ShadowRenderer.hpp"
#include "engine/render3d/MeshData.hpp"
#include "engine/render3d/Vector3.hpp"
#include "engine/window/MouseRay.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

namespace sorv {
namespace {

namespace gpu = platform::gpu;
using E = SorvantEngine;

// The program's renderers with their frame steps written to the journal.
template <class Renderer> class JournaledPasses : public Renderer
{
public:
    // The journal is held by reference and has to outlive the renderer; here it belongs to the
    // test engine that also holds the factories.
    JournaledPasses(test::FakeJournal& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
    void flush() override
    {
        // The entry is written before the real step runs, so anything journaled from inside that
        // step comes after it.
        m_journal.call(m_name + ".flush");
        Renderer::flush();
    }
    void reset() override
    {
        m_journal.call(m_name + ".reset");
        Renderer::reset();
    }

protected:
    test::FakeJournal& m_journal;
    std::string m_name;
};

class JournaledDeferred final : public JournaledPasses<CD3D11DeferredRenderer>
{
public:
    using JournaledPasses::JournaledPasses;
    // The flag becomes part of the entry, which lets a test see from the journal alone whether the
    // lighting pass was told of a shadow map.
    void renderLighting(bool shadowDrawn) override
    {
        m_journal.call(shadowDrawn ? "Deferred.light(shadow)" : "Deferred.light");
        CD3D11DeferredRenderer::renderLighting(shadowDrawn);
    }
    void compose() override
    {
        m_journal.call("Deferred.compose");
        CD3D11DeferredRenderer::compose();
    }
};

class JournaledFullScreen final : public CFullScreenTriangle
{
public:
    explicit JournaledFullScreen(test::FakeJournal& journal) : m_journal(journal) {}
    void drawPostAA() override
    {
        m_journal.call("PostAA");
        CFullScreenTriangle::drawPostAA();
    }

private:
    test::FakeJournal& m_journal;
};

// Has to run before the engine is created, since it replaces the factories the components are made
// from. Render3DEngine does this by calling it as its configure function. The real passes still
// run beneath the journaling ones, so constants and recorded calls stay as in the program.
void JournalTheFrame(test::TestEngine& test)
{
    test::FakeJournal& j = test.journal;
    test.factories.set<IDeferredRenderer>([&j] { return new JournaledDeferred(j, "Deferred"); });
    test.factories.set<IForwardRenderer>([&j] { return new JournaledPasses<CD3D11ForwardRenderer>(j, "Forward"); });
    test.factories.set<IShadowRenderer>([&j] { return new JournaledPasses<CD3D11ShadowRenderer>(j, "Shadow"); });
    test.factories.set<ISorvantFullScreenTriangle>([&j] { return new JournaledFullScreen(j); });
}

// The static casts check nothing at run time. They hold as long as the registered renderer is the
// program's class or derives from it, as the journaling ones do; a fake built straight on the
// interface must not be used with these helpers.
CD3D11DeferredRenderer& TheDeferred()
{
    return static_cast<CD3D11DeferredRenderer&>(*E::GetDeferredRenderer());
}
CD3D11ForwardRenderer& TheForward()
{
    return static_cast<CD3D11ForwardRenderer&>(*E::GetForwardRenderer());
}
CD3D11ShadowRenderer& TheShadow()
{
    return static_cast<CD3D11ShadowRenderer&>(*E::GetShadowRenderer());
}

// The lighting block as the GPU buffer holds it.
ShaderConstants::LightAccumulation LightingBlock()
{
    ShaderConstants::LightAccumulation block{};
    const auto buffer = TheDeferred().lightingConstants().getBuffer();
    // The bytes are read back from the recording back end, so they are what the last write left in
    // the buffer. A frame whose lighting pass did not run leaves the block of an earlier frame
    // here.
    const std::span<std::uint8_t> memory = gpu::RecordedMemory(*buffer);
    EXPECT_EQ(memory.size(), sizeof(block));
    // The size check above does not stop the test, so the copy is limited to the smaller size and
    // stays inside both the buffer and the block.
    std::memcpy(&block, memory.data(), std::min(memory.size(), sizeof(block)));
    return block;
}

// The bits of mix choose which renderers get a draw, covering all eight combinations. For example,
// mix 5 is binary 101: shadow and forward draw, and the deferred renderer must only be reset, with
// neither lighting nor compose.
TEST(Render3DFrame, FlushesTheRenderersThatDrewAndResetsTheOthers)
{
    for (int mix = 0; mix < 8; ++mix)
    {
        const bool shadow = (mix & 1) != 0;
        const bool deferred = (mix & 2) != 0;
        const bool forward = (mix & 4) != 0;
        SCOPED_TRACE(testing::Message() << "shadow " << shadow << ", deferred " << deferred << ", forward " << forward);
        // A new engine for each mix keeps commands and constants of one combination out of the
        // next.
        test::Render3DEngine engine(JournalTheFrame);
        ASSERT_TRUE(engine.start());
        // State changes alone leave a renderer empty.
        TheDeferred().setBlendState(BlendState::AlphaBlend);
        TheForward().setFog(FogParameters{});
        if (shadow)
        {
            TheShadow().drawMesh(Mesh(), 0, 36, 0, Mat4x4::Identity());
        }
        if (deferred)
        {
            TheDeferred().drawMesh(Mesh(), 0, 36, {}, Mat4x4::Identity(), ColorF(1, 1, 1));
        }
        if (forward)
        {
            TheForward().drawLine({0, 0, 0}, {1, 1, 1}, Color(255, 0, 0), Color(0, 255, 0));
        }
        // Drops whatever was journaled during start-up and recording, so the list compared below
        // holds the steps of this flush alone.
        engine.test.journal.clear();
        EXPECT_TRUE(E::GetGraphics()->flush());

        // The order is fixed: shadow, then deferred with its lighting and compose, then forward.
        // The shadow map has to be finished before the lighting pass reads it.
        std::vector<std::string> expected{shadow ? "Shadow.flush" : "Shadow.reset"};
        if (deferred)
        {
            expected.insert(expected.end(), {"Deferred.flush", shadow ? "Deferred.light(shadow)" : "Deferred.light",
                                             "Deferred.compose"});
        }
        else
        {
            expected.push_back("Deferred.reset");
        }
        expected.push_back(forward ? "Forward.flush" : "Forward.reset");
        // Shadow casters alone do not bring the last pass. For mix 1 the whole list is
        // Shadow.flush, Deferred.reset, Forward.reset.
        if (deferred || forward)
        {
            expected.push_back("PostAA");
        }
        EXPECT_EQ(engine.test.journal.calls(), expected);
        // Without deferred draws the lighting pass does not run, so the block would say nothing
        // about this frame.
        if (deferred)
        {
            EXPECT_EQ(LightingBlock().hasShadowLight, shadow ? 1u : 0u);
        }
    }
}

// Starts a fresh engine for each test. A failed start is fatal in SetUp, so the test body is then
// not run against missing renderers.
class Render3DFrameTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(engine.start()); }

    // The recorder is cleared first, so the result leaves out start-up and recording calls. It is
    // returned by value and stays valid when the recorder is cleared again.
    std::vector<gpu::CallRecord> callsOfOneFlush()
    {
        engine.recorder().clear();
        EXPECT_TRUE(E::GetGraphics()->flush());
        return engine.recorder().calls();
    }

    test::Render3DEngine engine;
};

// Draws of the same mesh, range and texture are merged even though their colours differ, because
// the colour travels with each instance.
TEST_F(Render3DFrameTest, TwoDrawsOfOneRangeBecomeOneInstancedDraw)
{
    const Mesh box;
    TheDeferred().drawMesh(box, 0, 36, {}, Mat4x4::Identity(), ColorF(1, 0, 0));
    TheDeferred().drawMesh(box, 0, 36, {}, Mat4x4::Identity(), ColorF(0, 1, 0));
    // Read before the flush, this is where the frame's instances will start in the instance
    // buffer, and so the start instance the draw must use.
    const uint32 first = TheDeferred().instances().writePosition();
    engine.recorder().clear();
    EXPECT_TRUE(E::GetGraphics()->flush());
    const auto draws = engine.recorder().calls(gpu::Call::DrawIndexedInstanced);
    ASSERT_EQ(draws.size(), 1u);
    // The values follow the parameters of DrawIndexedInstanced: index count, instance count, start
    // index, base vertex, start instance.
    EXPECT_EQ(draws[0].values, (std::vector<double>{36, 2, 0, 0, double(first)}));
}

TEST_F(Render3DFrameTest, EachMeshCutsARangeToItsOwnIndices)
{
    // A plane of 12 indices between draws of the 36-index box, in two frames:
    // each range is cut to the indices of the mesh drawn, not of the one
    // bound before it.
    const Mesh box;
    const Mesh plane(MeshData::Plane(1.0, Vec2(1, 1), Vec2(0, 0)));
    ASSERT_EQ(plane.indexCount(), 12u);
    for (int frame = 0; frame < 2; ++frame)
    {
        SCOPED_TRACE(frame);
        // A count of 0xFFFFFFFF asks for everything from the start index on and is cut to what the
        // mesh has left.
        TheDeferred().drawMesh(box, 0, 0xFFFFFFFFu, {}, Mat4x4::Identity(), ColorF(1, 1, 1));
        TheDeferred().drawMesh(plane, 0, 0xFFFFFFFFu, {}, Mat4x4::Identity(), ColorF(1, 1, 1));
        // Twelve indices less a start of 4 leave 8. The next draw starts at 12, the plane's end,
        // and is dropped, so five draws recorded give four draw calls.
        TheDeferred().drawMesh(plane, 4, 0xFFFFFFFFu, {}, Mat4x4::Identity(), ColorF(1, 1, 1));
        TheDeferred().drawMesh(plane, 12, 1, {}, Mat4x4::Identity(), ColorF(1, 1, 1));
        // Coming after the plane, this draw shows that the box's own 36 indices are used again: 36
        // - 30 = 6. With the plane's 12 it would have been dropped.
        TheDeferred().drawMesh(box, 30, 0xFFFFFFFFu, {}, Mat4x4::Identity(), ColorF(1, 1, 1));
        engine.recorder().clear();
        EXPECT_TRUE(E::GetGraphics()->flush());
        const auto draws = engine.recorder().calls(gpu::Call::DrawIndexedInstanced);
        ASSERT_EQ(draws.size(), 4u);
        // The start instance is left open, since it depends on how far earlier frames have moved
        // through the instance buffer.
        EXPECT_THAT(draws[0].values, testing::ElementsAre(36, 1, 0, 0, testing::_));
        EXPECT_THAT(draws[1].values, testing::ElementsAre(12, 1, 0, 0, testing::_));
        EXPECT_THAT(draws[2].values, testing::ElementsAre(8, 1, 4, 0, testing::_));
        EXPECT_THAT(draws[3].values, testing::ElementsAre(6, 1, 30, 0, testing::_));
    }
}

TEST_F(Render3DFrameTest, ARangePastTheMeshIsCutAndOneAtItsEndIsDropped)
{
    const Mesh box;
    // The end of the range must not be found by adding in 32 bits: 30 + 0xFFFFFFFF wraps to 29,
    // which lies before the start. The correct cut leaves 6 indices, and the forward draw from 12
    // leaves 24.
    TheDeferred().drawMesh(box, 30, 0xFFFFFFFFu, {}, Mat4x4::Identity(), ColorF(1, 1, 1));
    TheDeferred().drawMesh(box, 36, 1, {}, Mat4x4::Identity(), ColorF(1, 1, 1));
    TheShadow().drawMesh(box, 0xFFFFFFF0u, 100, 0, Mat4x4::Identity());
    TheForward().drawMesh(box, 12, 0xFFFFFFFFu, {}, Mat4x4::Identity(), ColorF(1, 1, 1));
    // A dropped range records nothing at all. The shadow renderer still counts as empty, and the
    // deferred renderer holds one instance for its two calls.
    EXPECT_TRUE(TheShadow().isEmpty());
    EXPECT_EQ(TheDeferred().instances().count(), 1u);
    engine.recorder().clear();
    EXPECT_TRUE(E::GetGraphics()->flush());
    const auto draws = engine.recorder().calls(gpu::Call::DrawIndexedInstanced);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_THAT(draws[0].values, testing::ElementsAre(6, 1, 30, 0, testing::_));
    EXPECT_THAT(draws[1].values, testing::ElementsAre(24, 1, 12, 0, testing::_));
}

// Meshes and lines use different input layouts, topologies and index buffers. Putting the same box
// on both sides of the lines checks that the second mesh draw does not rely on bindings the lines
// have replaced.
TEST_F(Render3DFrameTest, ForwardLinesBetweenMeshesSwitchLayoutAndTopologyAndRebindTheMesh)
{
    const Mesh box;
    TheForward().drawMesh(box, 0, 36, {}, Mat4x4::Identity(), ColorF(1, 1, 1));
    for (int i = 0; i < 10; ++i)
    {
        TheForward().drawLine({0, 0, 0}, {1, 0, 0}, Color(255, 255, 255), Color(255, 255, 255));
    }
    TheForward().drawMesh(box, 0, 36, {}, Mat4x4::Identity(), ColorF(1, 1, 1));
    // Ten lines make one line-list draw of 20 indices.
    int lineDraws = 0;
    // The recorded commands are inspected before the flush uses them. The first payload word of a
    // line command is its index count, two for each line.
    for (const Command3D& command : TheForward().commands().commands())
    {
        lineDraws += command.kind == static_cast<int32>(ForwardKind::Lines) ? 1 : 0;
        if (command.kind == static_cast<int32>(ForwardKind::Lines))
        {
            EXPECT_EQ(command.payload[0], 20u);
        }
    }
    EXPECT_EQ(lineDraws, 1);

    // From the forward flush on: layouts, topologies, draws and index buffers.
    std::vector<std::string> steps;
    const auto calls = callsOfOneFlush();
    for (const gpu::CallRecord& call : calls)
    {
        switch (call.call)
        {
        case gpu::Call::IaSetInputLayout:
            steps.push_back("layout");
            break;
        case gpu::Call::IaSetPrimitiveTopology:
            steps.push_back("topology");
            break;
        case gpu::Call::IaSetIndexBuffer:
            steps.push_back("indices");
            break;
        // In this frame only the lines are drawn without instancing, so the kind of draw call is
        // enough to tell them from the meshes.
        case gpu::Call::DrawIndexed:
            steps.push_back("drawLines");
            break;
        case gpu::Call::DrawIndexedInstanced:
            steps.push_back("drawMeshes");
            break;
        default:
            break;
        }
    }
    // Line list for the lines, triangle list after them, then the mesh's
    // index buffer again before the mesh layout and the second draw.
    const std::vector<std::string> forwardPart{"indices",   "layout",   "drawMeshes", "layout", "indices",   "topology",
                                               "drawLines", "topology", "indices",    "layout", "drawMeshes"};
    // The sequence has to appear without gaps among the kept steps, but may have others on either
    // side, because other passes of the frame also bind layouts and draw.
    const auto start = std::search(steps.begin(), steps.end(), forwardPart.begin(), forwardPart.end());
    EXPECT_NE(start, steps.end()) << testing::PrintToString(steps);
}

TEST_F(Render3DFrameTest, TheShadowPassBindsNoColourTarget)
{
    TheShadow().drawMesh(Mesh(), 0, 36, 0, Mat4x4::Identity());
    // The renderer is flushed directly and not through the whole frame, as later passes would
    // replace the bindings that are checked here.
    TheShadow().flush();
    const gpu::PipelineState& state = engine.bound();
    for (const auto& target : state.renderTargets)
    {
        EXPECT_EQ(target, nullptr);
    }
    const uint32 map = E::GetGraphics()->getRenderTarget().getShadowMap().id();
    EXPECT_EQ(state.depthStencil, E::GetTexture()->getDepthStencilView(map));
    // Rules out the case where the comparison above passes because both views are null.
    EXPECT_NE(state.depthStencil, nullptr);
}

TEST_F(Render3DFrameTest, TheLightingBlockPacksDirectionalLightsFirst)
{
    // Every third light directional, every third a point light, the rest
    // off or of an unknown type.
    for (uint32 i = 0; i < IDeferredRenderer::MaxLights; ++i)
    {
        Light light;
        light.color = ColorF(0.5, 0.25, 1.0, 0.3);
        // The lengths run from 1 to 128, so the equal unit vectors expected below can come only
        // from normalising.
        light.direction = {0, 0, double(i + 1)};
        light.position = {double(i), 0, 0};
        light.attenuation = {1, 0.5, 0.25};
        // Over 128 lights, remainder 0 gives 43 directional ones (0 to 126) and remainder 1 gives
        // 43 point lights (1 to 127). The other 42 alternate between type 0 and the unknown type
        // 7, for example light 2 and light 5, and must be left out of the block.
        light.type = i % 3 == 0 ? 1 : (i % 3 == 1 ? 2 : (i % 2 == 0 ? 0 : 7));
        TheDeferred().setLight(i, light);
    }
    // The highest valid index is 127. A light set past it is refused with one warning, and reading
    // that index gives a light of type 0.
    TheDeferred().setLight(128, Light());
    EXPECT_EQ(
        engine.linesOf(LogLevel::Warning, u"DeferredRenderer::setLight() : ライト番号 128 は 0-127 の範囲外です。"), 1);
    EXPECT_EQ(TheDeferred().getLight(128).type, 0);
    // At least one deferred draw is needed, or the frame would only reset the renderer and the
    // lighting block would not be written.
    TheDeferred().drawMesh(Mesh(), 0, 36, {}, Mat4x4::Identity(), ColorF(1, 1, 1));
    EXPECT_TRUE(E::GetGraphics()->flush());

    const ShaderConstants::LightAccumulation block = LightingBlock();
    const uint32 directional = 43;
    const uint32 point = 43;
    EXPECT_EQ(block.numberOfDirectionalLights, directional);
    EXPECT_EQ(block.numberOfLights, directional + point);
    // Colours are made linear with the power 2.2, so 0.5 becomes about 0.218. The alpha of 0.3 set
    // above does not reach the block, whose fourth component is 0.
    const float linear = std::pow(0.5f, 2.2f);
    for (uint32 k = 0; k < directional; ++k)
    {
        SCOPED_TRACE(k);
        // Normalised, colour linearised, fourth components 0.
        EXPECT_THAT(block.lights[k].position, testing::ElementsAre(0, 0, 1, 0));
        EXPECT_NEAR(block.lights[k].diffuseColor[0], linear, 1e-6);
        EXPECT_NEAR(block.lights[k].diffuseColor[2], 1.0, 1e-6);
        EXPECT_EQ(block.lights[k].diffuseColor[3], 0.0f);
    }
    for (uint32 k = 0; k < point; ++k)
    {
        SCOPED_TRACE(k);
        // Point lights follow the 43 directional ones and keep the order of their indices. For k =
        // 2 this is block entry 45, which holds light 7 with x = 7.
        const ShaderConstants::DeferredLight& light = block.lights[directional + k];
        EXPECT_THAT(light.position, testing::ElementsAre(float(3 * k + 1), 0, 0, 0));
        EXPECT_THAT(light.attenuation, testing::ElementsAre(1, 0.5f, 0.25f, 0));
        EXPECT_NEAR(light.diffuseColor[1], std::pow(0.25f, 2.2f), 1e-6);
    }
    // Computed in double and then narrowed, because the matcher below compares exactly and a
    // calculation in float could differ in the last bit.
    const float ambient = static_cast<float>(std::pow(0.1, 2.2));
    EXPECT_THAT(block.ambientColor, testing::ElementsAre(ambient, ambient, ambient, 0));
    EXPECT_THAT(block.cameraPosition, testing::ElementsAre(0, 4, -16));
}

TEST_F(Render3DFrameTest, ShadowFieldsKeepTheirLastValuesInAFrameWithoutShadow)
{
    ShadowLight light;
    light.position = {0, 10, -10};
    // Both renderers need the same shadow light: one draws the map from it and the other projects
    // surfaces into that map.
    TheDeferred().setShadowLight(light);
    TheShadow().setShadowLight(light);
    TheShadow().drawMesh(Mesh(), 0, 36, 0, Mat4x4::Identity());
    TheDeferred().drawMesh(Mesh(), 0, 36, {}, Mat4x4::Identity(), ColorF(1, 1, 1));
    EXPECT_TRUE(E::GetGraphics()->flush());
    const ShaderConstants::LightAccumulation withShadow = LightingBlock();
    EXPECT_EQ(withShadow.hasShadowLight, 1u);
    const float n = static_cast<float>(1.0 / std::sqrt(2.0));
    // The light stands at (0, 10, -10), so its normal (0, -n, n) points from there towards the
    // origin, with n about 0.707.
    EXPECT_NEAR(withShadow.shadowLightNormal[1], -n, 1e-6);
    EXPECT_NEAR(withShadow.shadowLightNormal[2], n, 1e-6);
    EXPECT_THAT(withShadow.shadowTextureUVDelta, testing::ElementsAre(0.5f / 1024, 0.5f / 1024));

    // Without casters the term is off and the rest stays as it was.
    light.position = {50, 50, 50};
    // The light is moved on purpose. If the fields were written in a frame without casters, the
    // new position would change the normal and the matrix, and the byte comparisons below would
    // fail.
    TheDeferred().setShadowLight(light);
    TheDeferred().drawMesh(Mesh(), 0, 36, {}, Mat4x4::Identity(), ColorF(1, 1, 1));
    EXPECT_TRUE(E::GetGraphics()->flush());
    const ShaderConstants::LightAccumulation without = LightingBlock();
    EXPECT_EQ(without.hasShadowLight, 0u);
    EXPECT_EQ(std::memcmp(without.shadowLightNormal, withShadow.shadowLightNormal, sizeof(without.shadowLightNormal)),
              0);
    EXPECT_EQ(std::memcmp(without.lightViewProjectionMatrix, withShadow.lightViewProjectionMatrix,
                          sizeof(without.lightViewProjectionMatrix)),
              0);

    // A disabled shadow light casts nothing even when casters were drawn.
    light.enabled = 0;
    // Only the deferred renderer is told that the light is off. The casters are still recorded, so
    // hasShadowLight needs both a drawn shadow map and an enabled light.
    TheDeferred().setShadowLight(light);
    TheShadow().drawMesh(Mesh(), 0, 36, 0, Mat4x4::Identity());
    TheDeferred().drawMesh(Mesh(), 0, 36, {}, Mat4x4::Identity(), ColorF(1, 1, 1));
    EXPECT_TRUE(E::GetGraphics()->flush());
    EXPECT_EQ(LightingBlock().hasShadowLight, 0u);
}

TEST_F(Render3DFrameTest, AResizeTellsBothRenderersAndRecordsOneViewport)
{
    const auto viewportCommands = []
    {
        int count = 0;
        for (const Command3D& command : TheForward().commands().commands())
        {
            count += command.kind == static_cast<int32>(ForwardKind::Viewport) ? 1 : 0;
        }
        return count;
    };
    // Start-up may already have recorded viewports, so the test compares with this count and not
    // with zero. No flush comes between the counts, so the commands stay in the list.
    const int before = viewportCommands();
    ASSERT_TRUE(E::GetGraphics()->resizeBuffers({800, 400}));
    EXPECT_EQ(viewportCommands(), before + 1);
    EXPECT_EQ(TheForward().getViewport(), Rect(0, 0, 800, 400));
    // The aspect ratio of 800 x 400 is 2.0. Both renderers must end with exactly the matrices that
    // the camera gives for it.
    const auto expected = TheDeferred().getCamera().matrices(2.0);
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(TheDeferred().getMatrices(), *expected);
    EXPECT_EQ(TheForward().getMatrices(), *expected);

    // The same rectangle again records nothing; a zero size keeps the
    // matrices with one line.
    TheForward().setViewport(0, 0, 800, 400);
    EXPECT_EQ(viewportCommands(), before + 1);
    // A zero size has no aspect ratio, so no projection can be made from it.
    TheDeferred().resize({0, 0});
    EXPECT_EQ(TheDeferred().getMatrices(), *expected);
    EXPECT_EQ(engine.linesOf(LogLevel::Warning, u"DeferredRenderer::resize() : 大きさ 0x0 では行列を更新しません。"),
              1);
}

TEST_F(Render3DFrameTest, ADegenerateCameraKeepsTheLastMatricesWithOneLine)
{
    const std::array<Mat4x4, 2> before = TheDeferred().getMatrices();
    Camera camera;
    // With the focus on the eye there is no viewing direction, and no view matrix can be built.
    camera.focus = camera.eye;
    TheDeferred().setCamera(camera);
    EXPECT_EQ(TheDeferred().getMatrices(), before);
    EXPECT_EQ(engine.linesOf(LogLevel::Warning,
                             u"DeferredRenderer: カメラの視錐台が退化しているため、直前の行列を使い続けます。"),
              1);
}

// The matrices must already fit the render target after start-up. Half of the target's size is the
// middle of the view, so the ray through it has to run from the eye to the focus.
TEST_F(Render3DFrameTest, TheCentreRayBeforeAnyResizeLooksAtTheFocus)
{
    const Size target = E::GetGraphics()->getRenderTarget().getTargetSize();
    const Camera& camera = TheDeferred().getCamera();
    const std::optional<Ray> ray =
        RayFromClientPoint(Vec2(target.x / 2.0, target.y / 2.0), {target, camera.eye, TheDeferred().getMatrices()[1]});
    ASSERT_TRUE(ray.has_value());
    const Vec3 expected = Vector3::Normalised(Vector3::Subtract(camera.focus, camera.eye));
    // The origin is the eye passed in, so it is compared exactly. The direction goes through float
    // matrices and gets a tolerance.
    EXPECT_EQ(ray->origin, camera.eye);
    EXPECT_NEAR(ray->direction.x, expected.x, 1e-4);
    EXPECT_NEAR(ray->direction.y, expected.y, 1e-4);
    EXPECT_NEAR(ray->direction.z, expected.z, 1e-4);
}

// The kinds of the calls of frames (flush, present, clear).
std::vector<gpu::Call> CallsOfFrames(test::Render3DEngine& engine, int frames)
{
    engine.recorder().clear();
    for (int i = 0; i < frames; ++i)
    {
        EXPECT_TRUE(E::GetGraphics()->flush());
        EXPECT_TRUE(E::GetGraphics()->present());
        E::GetGraphics()->clear();
    }
    std::vector<gpu::Call> kinds;
    for (const gpu::CallRecord& call : engine.recorder().calls())
    {
        // Only the kind of each call is kept, so two engines can be compared by the order of their
        // calls without their own values getting in the way.
        kinds.push_back(call.call);
    }
    return kinds;
}

TEST(Render3DFrame, EmptyFramesMakeNoDeviceCallForThe3DRenderers)
{
    test::Render3DEngine with3D;
    ASSERT_TRUE(with3D.start());
    // CallsOfFrames takes only the recorder from the engine it is given and drives the frames
    // through the static accessors. The frames of the first engine therefore have to be gathered
    // before the second is made.
    const std::vector<gpu::Call> calls = CallsOfFrames(with3D, 100);

    // The same frames from a graphics component that has no 3D renderers.
    test::Render3DEngine without3D(
        [](test::TestEngine& test)
        {
            // The configure function runs after Render3DEngine has chosen the real graphics
            // component, so this factory takes its place. The captured test engine is a member of
            // without3D and lives as long as the factory.
            test.factories.set<ISorvantGraphics>(
                [&test]
                {
                    // Mesh, primitive and model components are started as usual and the three
                    // renderer entries stay empty, so the renderers are the only difference
                    // between the two engines.
                    return new CD3D11([&test] { return test.backends.graphics(); }, {},
                                      Render3DStarts{[] { return E::GetMesh()->init(); },
                                                     [] { return E::GetPrimitive()->init(); },
                                                     {},
                                                     {},
                                                     {},
                                                     [] { return E::GetModel()->init(); }});
                });
        });
    ASSERT_TRUE(without3D.start());
    EXPECT_EQ(calls, CallsOfFrames(without3D, 100));
    // Equal lists alone would also pass if both engines drew something, so this makes sure that no
    // instanced mesh draw was recorded.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), gpu::Call::DrawIndexedInstanced), 0);
}

} // namespace
} // namespace sorv
