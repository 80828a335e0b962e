// The graphics component on the recording back end: start-up, the
// render-target set, its passes and clears, resizing, presenting and
// screenshots.
#include "GraphicsEngine.hpp"

#include "engine/core/MillisecondClock.hpp"
#include "engine/graphics/FrameCapture.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/image/Image.hpp"
#include "engine/window/Window.hpp"
#include "platform/gpu/RecordingBackend.hpp"
#include "platform/window/VirtualKey.hpp"
#include "tests/media/support/VideoReadBack.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

namespace sorv {
namespace {

namespace gpu = platform::gpu;
namespace vk = platform::window::VirtualKey;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsNull;

// Starts the graphics component on a recording back end and checks its targets, passes, clears,
// resizes, presents and captures through the recorded calls and the bound state. The fixture
// separates building the engine from initialising the graphics, so a test can arrange a failure in
// between. Two derived fixtures add a painted back buffer: one for screenshots, the other for
// video recordings whose frame times come from a held clock and whose files are decoded again.
// TearDown ends the engine and checks that no device call came from the wrong thread.
class GraphicsComponentTest : public ::testing::Test
{
protected:
    void start(gpu::RecordingSetup setup = {}, const std::string& config = {})
    {
        // The fixture shares ownership of the back end, so the recorder can still be read when the
        // engine is gone.
        backend = std::make_shared<gpu::RecordingBackend>(setup);
        engine = std::make_unique<test::GraphicsEngine>(backend, gpu::NativeWindow{}, config);
    }

    bool startGraphics(gpu::RecordingSetup setup = {}, const std::string& config = {})
    {
        // Nothing can be made to fail between these two steps; tests of a failing start call
        // start() and init() themselves.
        start(setup, config);
        return graphics().init();
    }

    void TearDown() override
    {
        // A test may drop the back end itself, and then there is no recorder left to ask.
        if (backend)
        {
            EXPECT_EQ(recorder().wrongThreadCalls(), 0);
        }
        engine.reset();
    }

    ISorvantGraphics& graphics() { return engine->graphics(); }
    ISorvantTexture& textures() { return engine->textures(); }
    D3D11RenderTarget& targets() { return graphics().getRenderTarget(); }
    gpu::Recorder& recorder() { return backend->recorder(); }
    const gpu::PipelineState& bound() { return graphics().getDevice().getContext()->state(); }

    // The texture must exist, since the lookup by id is dereferenced unchecked; callers test
    // isEmpty() first where that is in doubt.
    gpu::Texture2DDesc descOf(const Texture& texture) { return textures().getTexture(texture.id())->desc(); }

    std::shared_ptr<gpu::RecordingBackend> backend;
    std::unique_ptr<test::GraphicsEngine> engine;
};

TEST_F(GraphicsComponentTest, StartMakesTheSwapChainAndEveryTargetOfTheSet)
{
    ASSERT_TRUE(startGraphics());
    // Start-up hands the device back at its end; this thread takes it again.
    EXPECT_EQ(recorder().calls().back().call, gpu::Call::ReleaseCurrent);
    ASSERT_NE(graphics().getDevice().getDevice(), nullptr);
    EXPECT_TRUE(engine->log().contains(LogLevel::Info, u"使用するグラフィックスアダプター: Recording adapter"));
    ASSERT_EQ(recorder().count(gpu::Call::CreateSwapChain), 1);
    // The swap chain is made at the default 640 x 480, since no window and no configuration are
    // given.
    EXPECT_THAT(recorder().calls(gpu::Call::CreateSwapChain)[0].values, ElementsAre(640, 480));
    gpu::SwapChainDesc desc;
    ASSERT_EQ(graphics().getSwapChain().getSwapChain()->getDesc(&desc), gpu::Result::Ok);
    EXPECT_EQ(desc.bufferUsage, 0x30u);
    EXPECT_EQ(desc.flags, 2u);
    EXPECT_TRUE(desc.windowed);

    struct Expected
    {
        const Texture* texture;
        uint32 format;
        uint32 width;
        uint32 height;
    };
    // The pointers lead into the render-target set, so the table can be built only after the start
    // has filled it. The shadow map alone has a size of its own, independent of the window.
    const Expected expected[] = {
        {&targets().getBackBuffer(), 28, 640, 480},
        {&targets().getSceneTarget(), 28, 640, 480},
        {&targets().getSceneDepthStencil(), 20, 640, 480},
        {&targets().getAlbedoTarget(), 29, 640, 480},
        {&targets().getDepthTarget(), 41, 640, 480},
        {&targets().getNormalTarget(), 10, 640, 480},
        {&targets().getLightAccumulationTarget(), 10, 640, 480},
        {&targets().getCompositeTarget(), 29, 640, 480},
        {&targets().getDepthStencil3D(), 20, 640, 480},
        {&targets().getShadowMap(), 44, 1024, 1024},
    };
    for (const Expected& e : expected)
    {
        ASSERT_FALSE(e.texture->isEmpty());
        const gpu::Texture2DDesc texture = descOf(*e.texture);
        EXPECT_EQ(static_cast<uint32>(texture.format), e.format);
        EXPECT_EQ(texture.width, e.width);
        EXPECT_EQ(texture.height, e.height);
        // The default setup lists no multisample levels, so the scene targets are single-sampled
        // as well.
        EXPECT_EQ(texture.sampleDesc.count, 1u);
    }
    // This target is made when a post effect first needs it, not at the start.
    EXPECT_TRUE(targets().getPostEffectTarget().isEmpty());
    EXPECT_EQ(targets().getViewport().width, 640.0f);
    EXPECT_EQ(bound().topology, gpu::PrimitiveTopology::TriangleList);
    // The null texture is 16 x 16.
    EXPECT_EQ(Texture().size(), Size(16, 16));
}

TEST_F(GraphicsComponentTest, SceneTargetsTakeTheMultisampleChoice)
{
    gpu::RecordingSetup setup;
    // Each entry maps a format and a sample count to the number of quality levels. Colour and
    // depth both support 2 and 4 samples here, so the larger count must win.
    setup.multisampleLevels = {{{gpu::Format::R8G8B8A8_Unorm, 4}, 2},
                               {{gpu::Format::D32_Float_S8X24_Uint, 4}, 1},
                               {{gpu::Format::R8G8B8A8_Unorm, 2}, 1},
                               {{gpu::Format::D32_Float_S8X24_Uint, 2}, 1}};
    ASSERT_TRUE(startGraphics(setup));
    EXPECT_EQ(graphics().getMultiSample().count, 4u);
    // Colour offers two levels at 4 samples, that is qualities 0 and 1, but depth offers just one.
    // Quality 0 is the one they share.
    EXPECT_EQ(graphics().getMultiSample().quality, 0u);
    EXPECT_EQ(descOf(targets().getSceneTarget()).sampleDesc.count, 4u);
    EXPECT_EQ(descOf(targets().getSceneDepthStencil()).sampleDesc.count, 4u);
    // The composite target receives the resolved picture and therefore stays single-sampled.
    EXPECT_EQ(descOf(targets().getCompositeTarget()).sampleDesc.count, 1u);
    // The check asks for the scene's own depth format.
    bool askedDepth = false;
    for (const gpu::CallRecord& record : recorder().calls(gpu::Call::CheckMultisampleQualityLevels))
    {
        // The first recorded value is the format asked about.
        EXPECT_NE(record.values[0], 45);
        askedDepth = askedDepth || record.values[0] == 20;
    }
    EXPECT_TRUE(askedDepth);
}

TEST_F(GraphicsComponentTest, StartFailuresEndTheStartWithTheirLines)
{
    struct Case
    {
        gpu::Call call;
        LogLevel level;
        const char16_t* line;
        // What init() returns: a failure can be logged without ending the start, as the last case
        // shows.
        bool started;
    };
    const Case cases[] = {
        {gpu::Call::DeviceAdapter, LogLevel::Fail, u"DXGI アダプターの取得に失敗しました。", false},
        {gpu::Call::AdapterParent, LogLevel::Fail, u"DXGI ファクトリーの取得に失敗しました。", false},
        {gpu::Call::CreateSwapChain, LogLevel::Fail, u"スワップチェーンの作成に失敗しました。", false},
        {gpu::Call::CreateTexture2D, LogLevel::Fail, u"CTextureD3D11: Null Texture(Yellow) の作成に失敗しました。",
         false},
        // Without output 0 there are no display modes, and the start goes on.
        {gpu::Call::EnumOutput, LogLevel::Fail, u"failed: EnumOutputs", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(ToUTF8(c.line));
        start();
        // Armed between building the engine and init(), so that the failure hits the start-up
        // itself.
        recorder().fail(c.call);
        EXPECT_EQ(graphics().init(), c.started);
        EXPECT_TRUE(engine->log().contains(c.level, c.line));
        // Each case needs a new engine and back end, as the previous start may have stopped
        // halfway.
        engine.reset();
    }
}

TEST_F(GraphicsComponentTest, EachPassBindsItsTargetsTexturesAndViewport)
{
    ASSERT_TRUE(startGraphics());
    D3D11RenderTarget& set = targets();
    struct Case
    {
        const char* pass;
        // The pass is called through a member pointer, which lets one loop check them all.
        void (D3D11RenderTarget::*bind)();
        // The position in the list is the target slot; slots beyond its end must be empty.
        std::vector<const Texture*> targets;
        const Texture* depthStencil;
        // Pairs of slot and texture. A slot that is not listed must end up with nothing bound.
        std::vector<std::pair<uint32, const Texture*>> pixelTextures;
        Size viewport;
    };
    // The order matters: lighting follows the deferred pass, so it has to release the two further
    // targets that pass had bound. The shadow pass has no colour target at all and writes depth
    // alone.
    const Case cases[] = {
        {"scene",
         &D3D11RenderTarget::setSceneTarget,
         {&set.getSceneTarget()},
         &set.getSceneDepthStencil(),
         {},
         {640, 480}},
        {"deferred",
         &D3D11RenderTarget::setDeferredTargets,
         {&set.getAlbedoTarget(), &set.getDepthTarget(), &set.getNormalTarget()},
         &set.getDepthStencil3D(),
         {},
         {640, 480}},
        {"lighting",
         &D3D11RenderTarget::setLightingTarget,
         {&set.getLightAccumulationTarget()},
         nullptr,
         {{0, &set.getDepthTarget()}, {1, &set.getNormalTarget()}, {2, &set.getShadowMap()}},
         {640, 480}},
        {"composite",
         &D3D11RenderTarget::setCompositeTarget,
         {&set.getCompositeTarget()},
         nullptr,
         {{0, &set.getAlbedoTarget()}, {1, &set.getLightAccumulationTarget()}},
         {640, 480}},
        {"forward",
         &D3D11RenderTarget::setForwardTarget,
         {&set.getCompositeTarget()},
         &set.getDepthStencil3D(),
         {},
         {640, 480}},
        {"shadow", &D3D11RenderTarget::setShadowTarget, {}, &set.getShadowMap(), {}, {1024, 1024}},
        {"post AA",
         &D3D11RenderTarget::setPostAATarget,
         {&set.getSceneTarget()},
         nullptr,
         {{0, &set.getCompositeTarget()}},
         {640, 480}},
        {"resolve",
         &D3D11RenderTarget::setResolveTarget,
         {&set.getCompositeTarget()},
         nullptr,
         {{0, &set.getSceneTarget()}},
         {640, 480}},
        {"back buffer",
         &D3D11RenderTarget::setBackBufferTarget,
         {&set.getBackBuffer()},
         nullptr,
         {{0, &set.getSceneTarget()}},
         {640, 480}},
    };
    gpu::DeviceContext& context = *graphics().getDevice().getContext();
    const auto anyView = textures().getShaderResourceView(set.getSceneTarget().id());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pass);
        std::array<std::shared_ptr<gpu::ShaderResourceView>, 8> leftOver;
        // Fills all eight slots with the scene's view, so a pass that forgets to unbind is caught.
        // Direct3D 11 does not allow a texture to be read by a shader while it is bound as a
        // target.
        leftOver.fill(anyView);
        context.vsSetShaderResources(0, leftOver);
        context.psSetShaderResources(0, leftOver);
        (set.*c.bind)();

        const gpu::PipelineState& state = bound();
        // Three slots are enough, since the deferred pass binds the most targets with three.
        for (std::size_t slot = 0; slot < 3; ++slot)
        {
            const auto expected =
                slot < c.targets.size() ? textures().getRenderTargetView(c.targets[slot]->id()) : nullptr;
            EXPECT_EQ(state.renderTargets[slot], expected) << "target slot " << slot;
        }
        EXPECT_EQ(state.depthStencil, c.depthStencil ? textures().getDepthStencilView(c.depthStencil->id()) : nullptr);
        for (std::size_t slot = 0; slot < 8; ++slot)
        {
            EXPECT_EQ(state.vertexStage.shaderResources[slot], nullptr) << "vertex slot " << slot;
            std::shared_ptr<gpu::ShaderResourceView> expected;
            for (const auto& [textureSlot, texture] : c.pixelTextures)
            {
                if (textureSlot == slot)
                {
                    expected = textures().getShaderResourceView(texture->id());
                    // A missing view would equal an empty slot and let the check below pass for
                    // the wrong reason.
                    EXPECT_NE(expected, nullptr);
                }
            }
            // Covers listed and unlisted slots alike: for the unlisted ones the expected view is
            // null, so the leftovers must be gone.
            EXPECT_EQ(state.pixelStage.shaderResources[slot], expected) << "pixel slot " << slot;
        }
        ASSERT_EQ(state.viewports.size(), 1u);
        EXPECT_EQ(state.viewports[0].width, static_cast<float>(c.viewport.x));
        EXPECT_EQ(state.viewports[0].height, static_cast<float>(c.viewport.y));
        EXPECT_EQ(state.viewports[0].maxDepth, 1.0f);
    }
}

TEST_F(GraphicsComponentTest, PostEffectTargetIsMadeOnFirstUseAndFollowsTheBackBuffer)
{
    ASSERT_TRUE(startGraphics());
    ASSERT_TRUE(targets().getPostEffectTarget().isEmpty());
    targets().setPostEffectSourceTarget();
    // Remembered to show that the resize replaces the texture behind the id and not the id itself.
    const uint32 id = targets().getPostEffectTarget().id();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(targets().getPostEffectTarget().size(), Size(640, 480));
    EXPECT_EQ(bound().renderTargets[0], textures().getRenderTargetView(id));
    EXPECT_EQ(bound().pixelStage.shaderResources[0], textures().getShaderResourceView(targets().getSceneTarget().id()));

    ASSERT_TRUE(graphics().resizeBuffers({800, 600}));
    // Binding the target again after the resize has to leave it at the back buffer's new size.
    targets().setPostEffectSourceTarget();
    EXPECT_EQ(targets().getPostEffectTarget().id(), id);
    EXPECT_EQ(targets().getPostEffectTarget().size(), Size(800, 600));
    // The second half of a post effect: the target filled before is now read, and the back buffer
    // is written.
    targets().setPostEffectTarget();
    EXPECT_EQ(bound().renderTargets[0], textures().getRenderTargetView(targets().getBackBuffer().id()));
    EXPECT_EQ(bound().pixelStage.shaderResources[0], textures().getShaderResourceView(id));
}

TEST_F(GraphicsComponentTest, ClearRunsInItsOrderWithItsValues)
{
    ASSERT_TRUE(startGraphics());
    // Drops the start-up calls, so that only the clears made by clear() are listed.
    recorder().clear();
    graphics().clear();
    const auto dsv = [&](const Texture& t)
    { return static_cast<const void*>(textures().getDepthStencilView(t.id()).get()); };
    const auto rtv = [&](const Texture& t)
    { return static_cast<const void*>(textures().getRenderTargetView(t.id()).get()); };
    // Each entry holds the view that was cleared and the recorded values: a colour, or the flags,
    // depth and stencil.
    std::vector<std::pair<const void*, std::vector<double>>> clears;
    for (const gpu::CallRecord& record : recorder().calls())
    {
        if (record.call == gpu::Call::ClearRenderTargetView || record.call == gpu::Call::ClearDepthStencilView)
        {
            clears.emplace_back(record.object, record.values);
        }
    }
    // Two depth buffers, the composite target, the four deferred targets, then the scene and its
    // depth. Fixing the count first keeps the indexing below within bounds.
    ASSERT_EQ(clears.size(), 9u);
    const D3D11RenderTarget& set = targets();
    EXPECT_EQ(clears[0].first, dsv(set.getShadowMap()));
    EXPECT_THAT(clears[0].second, ElementsAre(1, 1, 0)); // depth only
    EXPECT_EQ(clears[1].first, dsv(set.getDepthStencil3D()));
    // Flags 3 clear depth and stencil together. Depth goes to 0 here and to 1 for the shadow map,
    // because the scene's depth test is reversed.
    EXPECT_THAT(clears[1].second, ElementsAre(3, 0, 0));
    // The composite target is sRGB: linear colour; alpha is the luma root.
    EXPECT_EQ(clears[2].first, rtv(set.getCompositeTarget()));
    // 11 / 255 is about 0.043, and its power of 2.2 is about 0.00099.
    EXPECT_NEAR(clears[2].second[0], std::pow(11 / 255.0, 2.2), 1e-6);
    // The luma weighs the colour before it is made linear: 0.299 * 11 + 0.587 * 22 + 0.114 * 33 is
    // about 19.97, over 255 about 0.0783, and the root of that is 0.2798.
    EXPECT_NEAR(clears[2].second[3], 0.2798, 1e-4);
    const Texture* zeroed[] = {&set.getLightAccumulationTarget(), &set.getNormalTarget(), &set.getDepthTarget(),
                               &set.getAlbedoTarget()};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(clears[3 + i].first, rtv(*zeroed[i]));
        EXPECT_THAT(clears[3 + i].second, Each(0.0));
    }
    EXPECT_EQ(clears[7].first, rtv(set.getSceneTarget()));
    // The scene target is not sRGB, so 22 / 255 goes in unchanged, unlike the composite colour
    // above.
    EXPECT_NEAR(clears[7].second[1], 22 / 255.0, 1e-6);
    EXPECT_EQ(clears[8].first, dsv(set.getSceneDepthStencil()));
    EXPECT_THAT(clears[8].second, ElementsAre(3, 0, 0));
}

TEST_F(GraphicsComponentTest, ResizeOnlyForANewSizeKeepingEveryId)
{
    ASSERT_TRUE(startGraphics());
    // The last pass left the back buffer bound; the resize must still go through.
    targets().setBackBufferTarget();
    const uint32 sceneId = targets().getSceneTarget().id();
    const uint32 backBufferId = targets().getBackBuffer().id();
    recorder().clear();

    // The size is the current one, so the call succeeds without touching the swap chain.
    EXPECT_TRUE(graphics().resizeBuffers({640, 480}));
    EXPECT_EQ(recorder().count(gpu::Call::ResizeTarget), 0);
    EXPECT_EQ(recorder().count(gpu::Call::ResizeBuffers), 0);

    // The smallest size that is not empty. Direct3D refuses to resize while the back buffer is
    // still referenced, so the binding made above has to be released on the way.
    ASSERT_TRUE(graphics().resizeBuffers({1, 1}));
    EXPECT_THAT(recorder().calls(gpu::Call::ResizeTarget).at(0).values, ElementsAre(1, 1));
    // One buffer, the new size, then the same format and flags that the swap chain was created
    // with.
    EXPECT_THAT(recorder().calls(gpu::Call::ResizeBuffers).at(0).values, ElementsAre(1, 1, 1, 28, 2));
    // Whoever holds a target by its id can go on using it after a resize.
    EXPECT_EQ(targets().getSceneTarget().id(), sceneId);
    EXPECT_EQ(targets().getBackBuffer().id(), backBufferId);
    EXPECT_EQ(targets().getTargetSize(), Size(1, 1));
    EXPECT_EQ(targets().getBackBuffer().size(), Size(1, 1));
    EXPECT_EQ(targets().getCompositeTarget().size(), Size(1, 1));
    // The shadow map does not depend on the window and keeps its size.
    EXPECT_EQ(targets().getShadowMap().size(), Size(1024, 1024));
    EXPECT_EQ(targets().getViewport().width, 1.0f);
}

TEST_F(GraphicsComponentTest, FailedResizeIsReportedWithItsLine)
{
    struct Case
    {
        gpu::Call call;
        const char16_t* line;
    };
    const Case cases[] = {
        {gpu::Call::ResizeTarget, u"Core11SwapChain::resizeTarget() : m_swapChain->ResizeTarget() failed."},
        {gpu::Call::ResizeBuffers, u"Core11SwapChain::resizeTarget() : m_swapChain->ResizeBuffers() failed."},
    };
    for (const Case& c : cases)
    {
        // Started anew for each case, because a resize that failed halfway leaves the targets in
        // no state to build on.
        ASSERT_TRUE(startGraphics());
        // Armed after a good start, so the failure falls on the resize alone.
        recorder().fail(c.call);
        EXPECT_FALSE(graphics().resizeBuffers({800, 600}));
        EXPECT_TRUE(engine->log().contains(LogLevel::Fail, c.line));
        engine.reset();
    }
}

TEST_F(GraphicsComponentTest, PresentFollowsVerticalSyncAndReportsFailure)
{
    ASSERT_TRUE(startGraphics());
    EXPECT_TRUE(graphics().present());
    Graphics::SetVerticalSync(false);
    EXPECT_TRUE(graphics().present());
    const auto presents = recorder().calls(gpu::Call::Present);
    ASSERT_EQ(presents.size(), 2u);
    // The values are the sync interval and the flags: 1 waits for the vertical blank, 0 does not
    // wait.
    EXPECT_THAT(presents[0].values, ElementsAre(1, 0));
    EXPECT_THAT(presents[1].values, ElementsAre(0, 0));

    // Occluded means that the window cannot be seen at the moment; it is not an error, so
    // present() still reports success.
    recorder().fail(gpu::Call::Present, 1, gpu::Result::Occluded);
    EXPECT_TRUE(graphics().present());
    // A removed device is a real failure, which is returned to the caller and logged.
    recorder().fail(gpu::Call::Present, 1, gpu::Result::DeviceRemoved);
    EXPECT_FALSE(graphics().present());
    EXPECT_TRUE(engine->log().contains(LogLevel::Error, u"D3D11SwapChain::present() : m_swapChain->Present() Failed"));
}

class ScreenshotTest : public GraphicsComponentTest
{
protected:
    // A member, so it is held from before SetUp until after TearDown while tests look into the
    // common screenshot folder.
    test::ScreenshotFolderLock screenshotFolder;
    void SetUp() override
    {
        ASSERT_TRUE(startGraphics());
        // A known back buffer: the top-left pixel red, the rest grey.
        auto backBuffer = textures().getTexture(targets().getBackBuffer().id());
        std::span<uint8> pixels = gpu::RecordedMemory(*backBuffer);
        // Fills the alpha byte as well, so a saved file also shows whether alpha is kept.
        std::fill(pixels.begin(), pixels.end(), uint8{0x40});
        pixels[0] = 255;
        pixels[1] = pixels[2] = 0;
        pixels[3] = 255;
    }
};

TEST_F(ScreenshotTest, PrintScreenSavesTheFrameUnderTheStartupDirectory)
{
    // The key is pressed first, because the shortcut is handled while the frame is presented.
    engine->input->press(vk::Snapshot);
    // The two times enclose the present, which narrows the search to files made during it.
    const DateTime before = DateTime::Now();
    ASSERT_TRUE(graphics().present());
    const DateTime after = DateTime::Now();
    std::vector<std::filesystem::path> ours;
    for (const auto& file : test::ScreenshotsTakenBetween(before, after))
    {
        EXPECT_TRUE(std::regex_match(file.filename().string(), std::regex(R"(\d{8}-\d{6}-\d{3}\.png)"))) << file;
        const Image saved(test::PathText(file));
        // Other files may fall into the same span, so the width and the red corner pixel tell
        // which one is this test's.
        if (saved.width() == 640 && saved[0][0] == Color(255, 0, 0, 255))
        {
            // Row 479 and column 639 are the last pixel. Its alpha of 0x40 shows that the file
            // keeps the stored alpha and does not make it opaque.
            EXPECT_EQ(saved[479][639], Color(0x40, 0x40, 0x40, 0x40));
            ours.push_back(file);
        }
    }
    EXPECT_EQ(ours.size(), 1u);
    // Removes just the files recognised as this test's own and leaves others in the folder alone.
    for (const auto& file : ours)
    {
        std::filesystem::remove(file);
    }
}

TEST_F(ScreenshotTest, PrintScreenWithControlHeldTakesNone)
{
    const DateTime before = DateTime::Now();
    engine->input->press(vk::Snapshot);
    engine->input->hold(vk::Control);
    ASSERT_TRUE(graphics().present());
    const DateTime after = DateTime::Now();
    // It starts a recording instead, whose frame was the one read back.
    EXPECT_TRUE(graphics().getSwapChain().isRecording());
    // A single Map, so the frame was read back for the recording and not a second time for a
    // screenshot.
    EXPECT_EQ(recorder().count(gpu::Call::Map), 1);
    EXPECT_TRUE(test::ScreenshotsTakenBetween(before, after).empty());
    // The recording has to end before its file can be removed below. The file is found by its
    // starting time, so the span taken earlier still covers it.
    FrameCapture::StopRecording();
    for (const auto& file : test::ScreenshotsTakenBetween(before, after, ".mp4"))
    {
        std::filesystem::remove(file);
    }
}

TEST_F(ScreenshotTest, RequestsKeepTheFirstPathAndAnEmptyPathSavesNothing)
{
    const auto folder = test::NewScratchFolder();
    const String first = test::PathText(folder / "first.png");
    graphics().getSwapChain().requestScreenshot(first);
    // Comes while the first request is still waiting, and is dropped.
    graphics().getSwapChain().requestScreenshot(test::PathText(folder / "second.png"));
    ASSERT_TRUE(graphics().present());
    EXPECT_TRUE(std::filesystem::exists(folder / "first.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "second.png"));

    // An empty path still captures: the frame is read back into the swap chain's image, but no
    // file is written.
    graphics().getSwapChain().requestScreenshot(String());
    recorder().clear();
    ASSERT_TRUE(graphics().present());
    EXPECT_EQ(recorder().count(gpu::Call::Map), 1);
    EXPECT_EQ(graphics().getSwapChain().getCapturedImage()[0][0], Color(255, 0, 0, 255));
    // The folder still holds one entry, the first.png from before.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST_F(ScreenshotTest, AFailedCaptureIsLoggedAndTheFrameGoesOn)
{
    const auto path = test::NewScratchFolder() / "shot.png";
    FrameCapture::SaveScreenshot(test::PathText(path));
    // Fails the read-back of the next present, after the screenshot has been requested.
    recorder().fail(gpu::Call::Map);
    EXPECT_TRUE(graphics().present());
    EXPECT_TRUE(engine->log().contains(LogLevel::Fail, u"Core11SwapChain::captureScreen() : m_context->Map) failed."));
    EXPECT_FALSE(std::filesystem::exists(path));
    // The request went with the failure: the next frame reads nothing back.
    recorder().clear();
    EXPECT_TRUE(graphics().present());
    EXPECT_EQ(recorder().count(gpu::Call::Map), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Recordings of a back buffer of one colour, with the millisecond clock
// held: frames are presented at the times the test gives.
class ScreenRecordingTest : public GraphicsComponentTest
{
protected:
    test::ScreenshotFolderLock screenshotFolder;
    static constexpr Color Fill{200, 60, 30, 255};
    // An arbitrary start other than 0, which shows that times in a file count from its first frame
    // and not from the clock's zero.
    static constexpr uint32 StartMs = 5000;

    void SetUp() override
    {
        // Held before the graphics start, so no real time gets into what follows.
        MillisecondClock::Hold(now);
        ASSERT_TRUE(startGraphics());
        paint();
    }

    void TearDown() override
    {
        // Released before the base class takes down the engine, so the frozen clock cannot leak
        // into another test.
        MillisecondClock::Release();
        GraphicsComponentTest::TearDown();
    }

    // Has to be called again after a resize, since the back buffer then has new memory without the
    // colour.
    void paint()
    {
        auto backBuffer = textures().getTexture(targets().getBackBuffer().id());
        std::span<uint8> pixels = gpu::RecordedMemory(*backBuffer);
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
        {
            pixels[i] = Fill.r;
            pixels[i + 1] = Fill.g;
            pixels[i + 2] = Fill.b;
            pixels[i + 3] = Fill.a;
        }
    }

    // Presents count frames, the first now and then one every interval ms
    // (the next of intervals by turns), and moves on past the last by one.
    void presentFrames(int count, std::vector<uint32> intervals = {17, 16, 17})
    {
        for (int i = 0; i < count; ++i)
        {
            MillisecondClock::Hold(now);
            ASSERT_TRUE(graphics().present());
            // The default steps 17, 16 and 17 add up to 50 ms, three frames at 60 a second.
            // Starting at 5000 the frames fall at 5000, 5017, 5033 and 5050. Moving on after the
            // last one lets a second call continue without a gap.
            now += intervals[static_cast<std::size_t>(i) % intervals.size()];
        }
    }

    static std::vector<double> SlotTimes(int count, double seconds = 1.0 / 60)
    {
        std::vector<double> times;
        for (int k = 0; k < count; ++k)
        {
            // SlotTimes(3) gives 0, 1/60 and 2/60 of a second.
            times.push_back(k * seconds);
        }
        return times;
    }

    // Every frame of the file at the size and of the colour, at the times.
    static void ExpectFrames(const std::filesystem::path& file, const std::vector<double>& times, Point size,
                             double tolerance = 1e-6)
    {
        const test::ReadBack back = test::ReadVideo(file);
        ASSERT_TRUE(back.opened) << file;
        // The loop below indexes the expected times by frame, so the counts must agree first.
        ASSERT_EQ(back.frames.size(), times.size());
        EXPECT_EQ(back.info.width, size.x);
        EXPECT_EQ(back.info.height, size.y);
        for (std::size_t k = 0; k < back.frames.size(); ++k)
        {
            const platform::media::VideoFrame& frame = back.frames[k];
            EXPECT_NEAR(frame.time, times[k], tolerance) << k;
            // Video coding is lossy, so the colour is compared by its mean error and not exactly.
            EXPECT_LE(test::MeanError(frame, 0, 0, frame.width, frame.height, {Fill.r, Fill.g, Fill.b}), 6.0) << k;
        }
    }

    // The time of the next frame to present. It runs on across calls within a test, and each test
    // starts again at StartMs.
    uint32 now = StartMs;
};

TEST_F(ScreenRecordingTest, ControlPrintScreenStartsAndStopsARecordingAtTheWindowSize)
{
    const DateTime before = DateTime::Now();
    engine->input->press(vk::Snapshot);
    engine->input->hold(vk::Control);
    // The frame on which the shortcut is seen starts the recording and is also its first frame.
    presentFrames(1);
    EXPECT_TRUE(graphics().getSwapChain().isRecording());
    // Without this the shortcut could be taken for a second press and end the recording early.
    engine->input->releaseAll();
    presentFrames(29);
    engine->input->press(vk::Snapshot);
    engine->input->hold(vk::Control);
    // The frame that stops the recording is not part of it.
    presentFrames(1);
    EXPECT_FALSE(graphics().getSwapChain().isRecording());
    const DateTime after = DateTime::Now();

    const auto files = test::ScreenshotsTakenBetween(before, after, ".mp4");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex(R"(\d{8}-\d{6}-\d{3}\.mp4)")));
    // One starting frame and the 29 after it make 30.
    ExpectFrames(files[0], SlotTimes(30), Window::Size());
    // PrintScreen with Control took no screenshot.
    EXPECT_TRUE(test::ScreenshotsTakenBetween(before, after).empty());
    for (const auto& file : files)
    {
        std::filesystem::remove(file);
    }
}

TEST_F(ScreenRecordingTest, EachFrameTakesTheSlotOfItsTime)
{
    struct Case
    {
        const char* name;
        std::vector<uint32> intervals;
        int presented;
        std::vector<double> times;
    };
    // At 5 ms the last of 40 frames comes at 195 ms, which is 11.7 slots of a 60th and goes to
    // slot 12, so slots 0 to 12 make 13 frames. At 16 and 17 ms the last of 30 comes at 478 ms,
    // 28.7 slots, and goes to slot 29. Frames are placed by the nearest slot, not by the one
    // already begun.
    const Case cases[] = {
        // 20 frames a second play at their own speed.
        {"every 50 ms", {50}, 10, SlotTimes(10, 0.05)},
        // 200 frames a second: one a slot, the rest skipped.
        {"every 5 ms", {5}, 40, SlotTimes(13)},
        {"16 and 17 ms by turns", {16, 17}, 30, SlotTimes(30)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto path = test::NewScratchFolder() / "timed.mp4";
        ASSERT_TRUE(FrameCapture::StartRecording(test::PathText(path), {64, 48}));
        const uint32 started = now;
        presentFrames(c.presented, c.intervals);
        // presentFrames() has moved on past the last frame by one interval, which is taken off
        // again. Ten frames every 50 ms give 0.45 seconds. The last interval of the list is the
        // right one because each frame count is a multiple of the list's length.
        const double elapsed = (now - c.intervals.back() - started) / 1000.0;
        FrameCapture::StopRecording();
        // Half a slot of tolerance, since presented times are moved to the nearest slot.
        ExpectFrames(path, c.times, {64, 48}, 1.0 / 120);
        // The last frame lasts one slot.
        EXPECT_NEAR(test::ReadVideo(path).info.duration, elapsed + 1.0 / 60, 1.0 / 60);
    }
}

// Ctrl+PrintScreen opens the encoder after the frame went on screen; the
// time the opening takes is still that frame's.
TEST_F(ScreenRecordingTest, TheFirstFrameKeepsItsTimeOnScreenWhileTheWriterOpens)
{
    constexpr uint32 OpeningMs = 50;
    const DateTime before = DateTime::Now();
    const uint32 shown = now;
    // The clock jumps by 50 ms the moment the recording exists, which plays an encoder that takes
    // that long to open in the middle of present().
    MillisecondClock::Follow([this, shown]
                             { return graphics().getSwapChain().isRecording() ? shown + OpeningMs : shown; });
    engine->input->press(vk::Snapshot);
    engine->input->hold(vk::Control);
    ASSERT_TRUE(graphics().present());
    ASSERT_TRUE(graphics().getSwapChain().isRecording());
    // Released before more frames are presented, so that the shortcut does not stop the recording.
    engine->input->releaseAll();
    // The next frame comes a frame's time after the opening ended.
    now = shown + OpeningMs + 17;
    // presentFrames() holds the clock again, which ends the following. The frames come 67, 84 and
    // 100 ms after the first, that is 4.02, 5.04 and 6 slots, and take slots 4, 5 and 6.
    presentFrames(3);
    FrameCapture::StopRecording();
    const DateTime after = DateTime::Now();

    const auto files = test::ScreenshotsTakenBetween(before, after, ".mp4");
    ASSERT_EQ(files.size(), 1u);
    // 67 ms on screen: the first frame holds slots 0 to 3.
    ExpectFrames(files[0], {0, 4.0 / 60, 5.0 / 60, 6.0 / 60}, Window::Size(), 1.0 / 120);
    std::filesystem::remove(files[0]);
}

TEST_F(ScreenRecordingTest, FramesOfAnotherSizeAreScaledToTheRecording)
{
    const auto path = test::NewScratchFolder() / "scaled.mp4";
    ASSERT_TRUE(FrameCapture::StartRecording(test::PathText(path), {320, 240}));
    presentFrames(3);
    // Resized while the recording runs: the file keeps the size it was opened with, and later
    // frames are scaled to it.
    ASSERT_TRUE(graphics().resizeBuffers({800, 600}));
    paint();
    // The first three frames took exactly 50 ms, so these go on at slot 3 and the six are evenly
    // spaced.
    presentFrames(3);
    FrameCapture::StopRecording();
    ExpectFrames(path, SlotTimes(6), {320, 240});
}

TEST_F(ScreenRecordingTest, RefusesASecondRecordingAndAnEmptySize)
{
    const auto folder = test::NewScratchFolder();
    // A size with a zero side is refused before any file is made, as the last checks show.
    EXPECT_FALSE(FrameCapture::StartRecording(test::PathText(folder / "flat.mp4"), {0, 600}));
    EXPECT_FALSE(graphics().getSwapChain().isRecording());
    ASSERT_TRUE(FrameCapture::StartRecording(test::PathText(folder / "first.mp4"), {64, 48}));
    // Refused while the first recording runs, which must go on undisturbed and end up with both of
    // its frames.
    EXPECT_FALSE(FrameCapture::StartRecording(test::PathText(folder / "second.mp4"), {64, 48}));
    presentFrames(2);
    FrameCapture::StopRecording();
    ExpectFrames(folder / "first.mp4", SlotTimes(2), {64, 48});
    EXPECT_FALSE(std::filesystem::exists(folder / "flat.mp4"));
    EXPECT_FALSE(std::filesystem::exists(folder / "second.mp4"));
}

TEST_F(ScreenRecordingTest, AFailedReadBackSkipsItsFrame)
{
    const auto path = test::NewScratchFolder() / "skipped.mp4";
    ASSERT_TRUE(FrameCapture::StartRecording(test::PathText(path), {64, 48}));
    presentFrames(4);
    // Fails one read-back, that of the first frame presented next, which would have taken slot 4.
    recorder().fail(gpu::Call::Map);
    // Five of these six are written, which with the four before makes nine. The gap at 4/60 stays,
    // since later frames keep their own times and do not move up.
    presentFrames(6);
    FrameCapture::StopRecording();
    // The frame before it stays up for its slot.
    ExpectFrames(path, {0, 1.0 / 60, 2.0 / 60, 3.0 / 60, 5.0 / 60, 6.0 / 60, 7.0 / 60, 8.0 / 60, 9.0 / 60}, {64, 48});
}

TEST_F(ScreenRecordingTest, TheEndOfTheEngineLeavesAWholeFile)
{
    const auto path = test::NewScratchFolder() / "cut.mp4";
    ASSERT_TRUE(FrameCapture::StartRecording(test::PathText(path), {64, 48}));
    presentFrames(5);
    // Ended without StopRecording(), so taking down the engine has to finish the file. The back
    // end goes after it, because the engine still uses the device until then.
    engine.reset();
    backend.reset();
    // Reading the file back shows that it was completed, with all five frames in it.
    ExpectFrames(path, SlotTimes(5), {64, 48});
}

TEST(FrameCaptureTest, DefaultPathIsTheTimeUnderScreenshot)
{
    // Month, day, hour, minute and second have one digit or need two, and the 42 ms need three, so
    // the padding of each part is seen in 20160812-090507-042.
    const DateTime time{2016, 8, 12, 9, 5, 7, 42};
    EXPECT_EQ(FrameCapture::DefaultPath(time, u".png"),
              FileSystem::StartupDirectory() + u"Screenshot/20160812-090507-042.png");
}

} // namespace
} // namespace sorv
