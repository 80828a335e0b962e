// The full-screen passes on the recording back end: the target each pass
// binds, its samplers, shaders and states, the screen-size constants of the
// pass after 3D, and the frame flush's way to the back buffer.
#include "RecordingGraphics.hpp"

#include "engine/graphics/CFullScreenTriangle.hpp"
#include "engine/graphics/ISorvantPostEffect.hpp"
#include "engine/graphics/ISorvantShader.hpp"
#include "engine/graphics/renderer2d/ISorvantRenderer2D.hpp"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <optional>

namespace sorv {
namespace {

namespace gpu = platform::gpu;
using ::testing::ElementsAre;

using E = SorvantEngine;

// Runs each full-screen pass against a back end that records device calls, then compares the bound
// state and the recorded calls with what the pass should have left. Tests clear the recorder just
// before a pass, so that the counts belong to that pass alone. Views are compared directly with
// the pipeline state, while shaders, samplers and fixed states are checked by setting them again
// through the engine's own components and seeing that no device call follows. The later tests go
// through the frame flushes, where several passes run in a fixed order.
class FullScreenPassTest : public test::RecordingGraphics
{
protected:
    void startWithSamples(uint32 samples)
    {
        gpu::RecordingSetup setup;
        if (samples > 1)
        {
            // Colour and depth are both listed for the sample count, since the scene's colour and
            // depth targets have to share it. With one sample the list stays empty and nothing is
            // on offer.
            setup.multisampleLevels = {{{gpu::Format::R8G8B8A8_Unorm, samples}, 1},
                                       {{gpu::Format::D32_Float_S8X24_Uint, samples}, 1}};
        }
        start({}, setup);
        // Without this check a start that fell back to one sample would surface later as a
        // puzzling shader mismatch.
        ASSERT_EQ(graphics().getMultiSample().count, samples);
    }

    ISorvantShader& shaders() { return *E::GetShader(); }
    D3D11RenderTarget& targets() { return graphics().getRenderTarget(); }
    std::shared_ptr<gpu::RenderTargetView> viewOf(const Texture& target)
    {
        return engine->textures().getRenderTargetView(target.id());
    }

    // Setting the state again makes no device call when it is the bound
    // one: the managers and the shader component skip repeats.
    bool alreadyBound(gpu::Call call, const std::function<void()>& setAgain)
    {
        // Compares the count before and after instead of clearing the recorder, which the caller
        // may still need. When the answer is false, the call has already bound the other state, so
        // later checks see that one.
        const int before = recorder().count(call);
        setAgain();
        return recorder().count(call) == before;
    }

    void expectFullScreenDraw()
    {
        // Counts from the last clear of the recorder, so a pass that is checked here must be the
        // only one drawn since then.
        const auto draws = recorder().calls(gpu::Call::Draw);
        ASSERT_EQ(draws.size(), 1u);
        // Three vertices starting at vertex 0: a single triangle covers the whole target.
        EXPECT_THAT(draws[0].values, ElementsAre(3, 0));
        // With neither an input layout nor an index buffer, the vertex shader has to make the
        // corners from the vertex number alone.
        EXPECT_EQ(bound().inputLayout, nullptr);
        EXPECT_EQ(bound().indexBuffer.buffer, nullptr);
        EXPECT_TRUE(
            alreadyBound(gpu::Call::OmSetBlendState, [&] { graphics().getBlendState().set(BlendState::NoBlend); }));
        EXPECT_TRUE(alreadyBound(gpu::Call::RsSetState,
                                 [&] { graphics().getRasterizerState().set(RasterizerState::FilledNoCull); }));
        EXPECT_TRUE(alreadyBound(gpu::Call::OmSetDepthStencilState,
                                 [&] { graphics().getDepthStencilState().set(DepthStencilState::Preset(0)); }));
    }

    void expectPixelSampler(uint32 slot, SamplerState state)
    {
        // The slot is part of what is compared: the right sampler in another slot would still
        // cause a device call and fail.
        EXPECT_TRUE(alreadyBound(gpu::Call::PsSetSamplers, [&] { graphics().getSamplerState().setPS(slot, state); }))
            << "sampler slot " << slot;
    }

    void expectBuiltinShaders(uint32 vertex, uint32 pixel)
    {
        EXPECT_TRUE(alreadyBound(gpu::Call::VsSetShader, [&] { shaders().setBuiltinVS(vertex); }));
        EXPECT_TRUE(alreadyBound(gpu::Call::PsSetShader, [&] { shaders().setBuiltinPS(pixel); })) << "PS " << pixel;
    }

    int fullScreenDrawsCounted()
    {
        // The profiler's frame has to be ended before its counts are read. These counts are
        // separate from the recorder's and survive its clear().
        engine->test.profiler->endFrameDrawCalls();
        return engine->test.profiler->getDrawCalls().fullScreen;
    }
};

TEST_F(FullScreenPassTest, CopyAndResolveBindTheirTargetAndTheShaderOfTheSampleCount)
{
    struct Case
    {
        const char* pass;
        void (ISorvantFullScreenTriangle::*draw)();
        // A function and not a reference, because the table is built before any engine runs and
        // each sample count then starts its own engine with its own targets.
        std::function<const Texture&(const D3D11RenderTarget&)> target;
        // The scene is read by a different pixel shader when it is multisampled: the copies go
        // from 5 to 7 and the resolve from 8 to 10.
        uint32 singleSampledPS;
        uint32 fourSamplePS;
    };
    const Case cases[] = {
        {"copy to back buffer", &ISorvantFullScreenTriangle::copyToBackBuffer,
         [](const D3D11RenderTarget& t) -> const Texture& { return t.getBackBuffer(); }, 5, 7},
        {"copy to post-effect source", &ISorvantFullScreenTriangle::copyToPostEffectSource,
         [](const D3D11RenderTarget& t) -> const Texture& { return t.getPostEffectTarget(); }, 5, 7},
        {"resolve", &ISorvantFullScreenTriangle::resolve,
         [](const D3D11RenderTarget& t) -> const Texture& { return t.getCompositeTarget(); }, 8, 10},
    };
    for (const uint32 samples : {1u, 4u})
    {
        SCOPED_TRACE(samples);
        startWithSamples(samples);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.pass);
            // Dropping the previous pass's calls lets expectFullScreenDraw() insist on exactly one
            // draw.
            recorder().clear();
            (E::GetFullScreenTriangle()->*c.draw)();
            expectFullScreenDraw();
            EXPECT_EQ(bound().renderTargets[0], viewOf(c.target(targets())));
            // Two missing views would compare equal above, so the bound one must also exist.
            EXPECT_NE(bound().renderTargets[0], nullptr);
            // All three passes read the scene and differ in where they write.
            EXPECT_EQ(bound().pixelStage.shaderResources[0],
                      engine->textures().getShaderResourceView(targets().getSceneTarget().id()));
            expectPixelSampler(0, SamplerState::EdgeClampPoint);
            expectPixelSampler(1, SamplerState::EdgeClampPoint);
            expectBuiltinShaders(1, samples == 1 ? c.singleSampledPS : c.fourSamplePS);
        }
        // Three passes ran in this round, and the profiler saw them all although the recorder was
        // cleared before each.
        EXPECT_EQ(fullScreenDrawsCounted(), 3);
        // The sample count is fixed at start-up, so the next round needs a new engine.
        engine.reset();
    }
}

TEST_F(FullScreenPassTest, PassAfter3DChoosesItsShaderByModeAndUploadsTheInverseTargetSize)
{
    struct Case
    {
        // Empty: the engine's own pass, whose mode stands for the deferred
        // renderer's default.
        std::optional<int32> mode;
        uint32 pixelShader;
        SamplerState sampler;
        // Whether the pass fills and binds a constant buffer. Mode 0 expects none, as its shader
        // is given no target size.
        bool uploads;
    };
    // Modes 2 and -1 both expect shader 26, so a value outside 0 and 1 is covered on either side.
    // The empty mode expects the same result as mode 1.
    const Case cases[] = {
        {0, 23, SamplerState::EdgeClampPoint, false},
        {1, 24, SamplerState::EdgeClampLinear, true},
        {std::nullopt, 24, SamplerState::EdgeClampLinear, true},
        {2, 26, SamplerState::EdgeClampLinear, true},
        {-1, 26, SamplerState::EdgeClampLinear, true},
    };
    start();
    // Width and height differ from each other and from the starting 640 x 480, so swapped or stale
    // values in the upload would show.
    ASSERT_TRUE(graphics().resizeBuffers({800, 600}));
    for (const Case& c : cases)
    {
        // 100 is merely the trace's label for the engine's own pass and is not a mode.
        SCOPED_TRACE(c.mode ? *c.mode : 100);
        // The callback supplies the mode to a pass made just for this case. It refers to c, which
        // outlives the pass. The 0 for an empty mode is a filler, since the engine's own pass is
        // drawn then.
        CFullScreenTriangle local([&c] { return c.mode.value_or(0); });
        ISorvantFullScreenTriangle& pass = c.mode ? local : *E::GetFullScreenTriangle();
        EXPECT_TRUE(pass.init());
        // A buffer from an earlier case must not count.
        graphics().getDevice().getContext()->psSetConstantBuffers(0, std::array<std::shared_ptr<gpu::Buffer>, 1>{});
        // Cleared after the unbinding above, so that only calls made by the pass itself are
        // counted.
        recorder().clear();

        pass.drawPostAA();
        expectFullScreenDraw();
        EXPECT_EQ(bound().renderTargets[0], viewOf(targets().getSceneTarget()));
        // This pass runs from the composite target into the scene, the reverse of the resolve
        // pass.
        EXPECT_EQ(bound().pixelStage.shaderResources[0],
                  engine->textures().getShaderResourceView(targets().getCompositeTarget().id()));
        expectPixelSampler(0, c.sampler);
        expectBuiltinShaders(1, c.pixelShader);
        const std::shared_ptr<gpu::Buffer> buffer = bound().pixelStage.constantBuffers[0];
        // One Map is one upload of the constants.
        EXPECT_EQ(recorder().count(gpu::Call::Map), c.uploads ? 1 : 0);
        ASSERT_EQ(buffer != nullptr, c.uploads);
        if (c.uploads)
        {
            float uploaded[4];
            const std::span<uint8> memory = gpu::RecordedMemory(*buffer);
            // Four floats, 16 bytes: the copy into the local array relies on this exact size.
            ASSERT_EQ(memory.size(), sizeof(uploaded));
            std::memcpy(uploaded, memory.data(), sizeof(uploaded));
            // For 800 x 600 that is 0.00125 and about 0.00167, followed by two zeros that fill up
            // the buffer.
            EXPECT_THAT(uploaded, ElementsAre(1.0f / 800, 1.0f / 600, 0.0f, 0.0f));
        }
    }
}

TEST_F(FullScreenPassTest, AVideoFrameIsScaledIntoItsRegionAndUploadedOnlyWhenNew)
{
    start();
    ISorvantFullScreenTriangle& pass = *E::GetFullScreenTriangle();
    const Image frame(8, 4, Color(200, 10, 10));
    recorder().clear();
    // The arguments are the image, the region in the back buffer and the number that tells one
    // frame from the next.
    pass.copyVideoToBackBuffer({&frame, {10, 20, 320, 240}, 1});
    expectFullScreenDraw();
    EXPECT_EQ(bound().renderTargets[0], viewOf(targets().getBackBuffer()));
    // The scaling comes from the viewport: the triangle fills it, so the 8 x 4 image is stretched
    // over 320 x 240 at (10, 20).
    ASSERT_EQ(bound().viewports.size(), 1u);
    EXPECT_EQ(bound().viewports[0].topLeftX, 10.0f);
    EXPECT_EQ(bound().viewports[0].topLeftY, 20.0f);
    EXPECT_EQ(bound().viewports[0].width, 320.0f);
    EXPECT_EQ(bound().viewports[0].height, 240.0f);
    // Linear filtering, unlike the copies from the scene, because the image is resized here.
    expectPixelSampler(0, SamplerState::EdgeClampLinear);
    expectBuiltinShaders(1, 5);
    // The frame goes to the texture straight from the image.
    EXPECT_EQ(recorder().count(gpu::Call::UpdateSubresource), 1);
    EXPECT_EQ(recorder().count(gpu::Call::Map), 0);

    // The same frame again draws without uploading; a new one uploads.
    pass.copyVideoToBackBuffer({&frame, {10, 20, 320, 240}, 1});
    // The recorder is not cleared again in this test, so the counts add up from the first frame
    // on.
    EXPECT_EQ(recorder().count(gpu::Call::UpdateSubresource), 1);
    EXPECT_EQ(recorder().count(gpu::Call::Draw), 2);
    // The image is the same object as before; the new number 2 alone makes it count as a new
    // frame.
    pass.copyVideoToBackBuffer({&frame, {0, 0, 8, 4}, 2});
    EXPECT_EQ(recorder().count(gpu::Call::UpdateSubresource), 2);

    // No frame, or an empty region, draws nothing.
    pass.copyVideoToBackBuffer({});
    pass.copyVideoToBackBuffer({&frame, {0, 0, 0, 4}, 3});
    // Still the three earlier draws. The last call carried a new number, yet its zero width was
    // enough to stop it.
    EXPECT_EQ(recorder().count(gpu::Call::Draw), 3);
}

TEST_F(FullScreenPassTest, DeferredPassesUseTheCallersShadersAndRestoreTheViewport)
{
    start();
    ISorvantFullScreenTriangle& pass = *E::GetFullScreenTriangle();
    recorder().clear();
    pass.drawDeferredLighting();
    expectFullScreenDraw();
    EXPECT_EQ(bound().renderTargets[0], viewOf(targets().getLightAccumulationTarget()));
    // The caller binds both shaders before this pass, so setting one here would replace the
    // caller's lighting shader.
    EXPECT_EQ(recorder().count(gpu::Call::VsSetShader), 0);
    EXPECT_EQ(recorder().count(gpu::Call::PsSetShader), 0);
    expectPixelSampler(0, SamplerState::EdgeClampPoint);
    expectPixelSampler(1, SamplerState::EdgeClampPoint);
    expectPixelSampler(2, SamplerState{0x01940444, 0xFFFFFFFF});
    // The binding's viewport, the render-scale one for the draw, and the
    // stored one again after it.
    EXPECT_EQ(recorder().count(gpu::Call::RsSetViewports), 3);
    // The viewport left behind must be the full target's, or whatever is drawn next would inherit
    // the render-scale one.
    ASSERT_EQ(bound().viewports.size(), 1u);
    EXPECT_EQ(bound().viewports[0].width, 640.0f);
    EXPECT_EQ(bound().viewports[0].height, 480.0f);

    recorder().clear();
    pass.drawDeferredComposite();
    expectFullScreenDraw();
    EXPECT_EQ(bound().renderTargets[0], viewOf(targets().getCompositeTarget()));
    EXPECT_EQ(recorder().count(gpu::Call::PsSetShader), 0);
    // The composite pass brings its own vertex shader and leaves just the pixel shader to the
    // caller.
    EXPECT_TRUE(alreadyBound(gpu::Call::VsSetShader, [&] { shaders().setBuiltinVS(1); }));
    expectPixelSampler(0, SamplerState::EdgeClampPoint);
    expectPixelSampler(1, SamplerState::EdgeClampPoint);
}

TEST_F(FullScreenPassTest, FlushCopiesTheSceneToTheBackBufferOrThroughAnActivePostEffect)
{
    start();
    EXPECT_TRUE(graphics().flush());
    EXPECT_EQ(recorder().count(gpu::Call::Draw), 1);
    EXPECT_EQ(bound().renderTargets[0], viewOf(targets().getBackBuffer()));
    EXPECT_TRUE(alreadyBound(gpu::Call::PsSetShader, [&] { shaders().setBuiltinPS(5); }));
    // Without an effect the flush goes straight to the back buffer, so the extra target is not
    // even created.
    EXPECT_TRUE(targets().getPostEffectTarget().isEmpty());

    // Any pixel shader would serve as the effect; a built-in one saves loading another.
    const PixelShader effect = shaders().getBuiltinPS(2);
    E::GetPostEffect()->setPS(effect);
    recorder().clear();
    EXPECT_TRUE(graphics().flush());
    // The first draw copies the scene into the post-effect target, the second draws that target
    // through the effect into the back buffer.
    EXPECT_EQ(recorder().count(gpu::Call::Draw), 2);
    ASSERT_FALSE(targets().getPostEffectTarget().isEmpty());
    EXPECT_EQ(bound().renderTargets[0], viewOf(targets().getBackBuffer()));
    EXPECT_EQ(bound().pixelStage.shaderResources[0],
              engine->textures().getShaderResourceView(targets().getPostEffectTarget().id()));
    EXPECT_TRUE(alreadyBound(gpu::Call::PsSetShader, [&] { shaders().setPS(effect.id()); }));
    // One draw from the plain flush and two from the one with the effect.
    EXPECT_EQ(fullScreenDrawsCounted(), 3);
    E::GetPostEffect()->clear();
}

TEST_F(FullScreenPassTest, TheTwoDimensionalFlushDrawsTheRecordResolvesItAndClearsTheScene)
{
    start();
    E::GetRenderer2D()->drawRect({0, 0, 10, 10}, Color{255, 255, 255, 255});
    EXPECT_TRUE(graphics().flush2D());
    std::vector<gpu::Call> order;
    // Kept for its address alone, to tell a clear of the scene from clears of other targets.
    const void* sceneView = viewOf(targets().getSceneTarget()).get();
    for (const auto& call : recorder().calls())
    {
        // Clears of other targets are left out, so the order below is not tied to them.
        const bool sceneClear = call.call == gpu::Call::ClearRenderTargetView && call.object == sceneView;
        if (call.call == gpu::Call::DrawIndexed || call.call == gpu::Call::Draw || sceneClear)
        {
            order.push_back(call.call);
        }
    }
    // Clearing the scene before the resolve would lose the rectangle, so the order matters as much
    // as the calls.
    EXPECT_EQ(order,
              (std::vector<gpu::Call>{gpu::Call::DrawIndexed, gpu::Call::Draw, gpu::Call::ClearRenderTargetView}))
        << "the rectangle, the resolve pass, then the scene is cleared";
    EXPECT_EQ(recorder().count(gpu::Call::ClearDepthStencilView), 1);
    EXPECT_EQ(bound().renderTargets[0], viewOf(targets().getCompositeTarget()));

    // The second flush has no new rectangle; an indexed draw now would mean that the first one was
    // replayed.
    recorder().clear();
    EXPECT_TRUE(graphics().flush2D());
    EXPECT_EQ(recorder().count(gpu::Call::DrawIndexed), 0) << "the record started afresh";
}

} // namespace
} // namespace sorv
