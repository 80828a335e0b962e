// The four state managers on the recording back end: one state object per
// distinct key, nothing done for the current key, refusals and the capped
// caches.
#include "RecordingGraphics.hpp"

#include "engine/graphics/D3D11BlendState.hpp"
#include "engine/graphics/D3D11DepthStencilState.hpp"
#include "engine/graphics/D3D11RasterizerState.hpp"
#include "engine/graphics/D3D11SamplerState.hpp"

#include <gmock/gmock.h>

namespace sorv {
namespace {

namespace gpu = platform::gpu;
using ::testing::ElementsAre;

// The managers are reached through graphics(), and SetUp starts a new engine for each test. They
// therefore begin without a current key and with empty caches, and the recorder's counts begin at
// zero, which the exact numbers below rely on.
class RenderStateManagersTest : public test::RecordingGraphics
{
protected:
    void SetUp() override { start(); }

    D3D11BlendState& blend() { return graphics().getBlendState(); }
    D3D11RasterizerState& rasterizer() { return graphics().getRasterizerState(); }
    D3D11DepthStencilState& depthStencil() { return graphics().getDepthStencilState(); }
    D3D11SamplerState& samplers() { return graphics().getSamplerState(); }
};

TEST_F(RenderStateManagersTest, EachDistinctKeyIsMadeOnceAndTheCurrentKeyIsNotBoundAgain)
{
    blend().set(BlendState::AlphaBlend);
    blend().set(BlendState::AlphaBlend);
    EXPECT_EQ(recorder().count(gpu::Call::CreateBlendState), 1);
    EXPECT_EQ(recorder().count(gpu::Call::OmSetBlendState), 1);
    // Going to AddBlend and back makes one new object, since AlphaBlend is found again, but takes
    // two more binds: 2 creations and 3 binds in all.
    blend().set(BlendState::AddBlend);
    blend().set(BlendState::AlphaBlend);
    EXPECT_EQ(recorder().count(gpu::Call::CreateBlendState), 2);
    EXPECT_EQ(recorder().count(gpu::Call::OmSetBlendState), 3);
    ASSERT_TRUE(bound().blend);
    EXPECT_EQ(bound().blend->desc().renderTarget[0].destBlend, gpu::Blend::InvSrcAlpha);
    EXPECT_THAT(bound().blendFactor, ElementsAre(0, 0, 0, 0));
    // All bits set lets every sample be written.
    EXPECT_EQ(bound().sampleMask, 0xFFFFFFFFu);
}

TEST_F(RenderStateManagersTest, TheFirstSetOfEveryManagerBindsEvenAPreset)
{
    // A manager has no current key before its first set. If it assumed a default one, a first set
    // of that same key would be skipped and never reach the device.
    blend().set(BlendState::NoBlend);
    rasterizer().set(RasterizerState::FilledBackCull);
    depthStencil().set(DepthStencilState::Preset(0));
    samplers().setPS(0, SamplerState::RepeatLinear);
    // Slot 7 is the last of the stage's eight.
    samplers().setVS(7, SamplerState::RepeatLinear);
    EXPECT_EQ(recorder().count(gpu::Call::OmSetBlendState), 1);
    EXPECT_EQ(recorder().count(gpu::Call::RsSetState), 1);
    EXPECT_EQ(recorder().count(gpu::Call::OmSetDepthStencilState), 1);
    EXPECT_EQ(recorder().count(gpu::Call::PsSetSamplers), 1);
    EXPECT_EQ(recorder().count(gpu::Call::VsSetSamplers), 1);
    EXPECT_EQ(bound().rasterizer->desc().cullMode, gpu::CullMode::Back);
    EXPECT_FALSE(bound().depthStencilState->desc().depthEnable);
    EXPECT_TRUE(bound().pixelStage.samplers[0]);
    EXPECT_TRUE(bound().vertexStage.samplers[7]);
}

TEST_F(RenderStateManagersTest, SamplerSlotsOfTheTwoStagesKeepTheirOwnKeys)
{
    samplers().setPS(3, SamplerState::EdgeClampPoint);
    samplers().setVS(3, SamplerState::EdgeClampPoint);
    // The only repeat of the four sets: slot 3 of the pixel stage already has this key. That
    // leaves two pixel binds, slots 3 and 4, and one vertex bind.
    samplers().setPS(3, SamplerState::EdgeClampPoint);
    samplers().setPS(4, SamplerState::EdgeClampPoint);
    EXPECT_EQ(recorder().count(gpu::Call::PsSetSamplers), 2);
    EXPECT_EQ(recorder().count(gpu::Call::VsSetSamplers), 1);
    // One object serves every slot with the key.
    EXPECT_EQ(recorder().count(gpu::Call::CreateSamplerState), 1);
    EXPECT_EQ(bound().pixelStage.samplers[3], bound().vertexStage.samplers[3]);
    EXPECT_EQ(bound().pixelStage.samplers[3]->desc().addressU, gpu::TextureAddressMode::Clamp);
    // There are eight slots a stage.
    samplers().setPS(8, SamplerState::RepeatPoint);
    // Slot 8 is out of range and ignored, so the count stays at 2.
    EXPECT_EQ(recorder().count(gpu::Call::PsSetSamplers), 2);
}

TEST_F(RenderStateManagersTest, ANewStencilReferenceRebindsTheCurrentStateAndMakesNothing)
{
    // Before any state is set there is nothing to rebind.
    depthStencil().setStencilReference(3);
    EXPECT_EQ(recorder().count(gpu::Call::OmSetDepthStencilState), 0);

    depthStencil().set(DepthStencilState{DepthStencilState::NoDepth, StencilState(StencilPreset::Replace)});
    // The reference given before any state was set is remembered and goes out with the first bind.
    EXPECT_EQ(bound().stencilRef, 3u);
    depthStencil().setStencilReference(9);
    depthStencil().setStencilReference(9);
    // One bind for the state and one for the first change to 9; the second 9 is no change. The
    // reference is an argument of the bind and not part of the state object, so a single object
    // serves both.
    EXPECT_EQ(recorder().count(gpu::Call::OmSetDepthStencilState), 2);
    EXPECT_EQ(recorder().count(gpu::Call::CreateDepthStencilState), 1);
    EXPECT_EQ(bound().stencilRef, 9u);
    EXPECT_TRUE(bound().depthStencilState->desc().stencilEnable);
}

TEST_F(RenderStateManagersTest, ARefusedStateLeavesTheBoundOneAndIsTriedAgain)
{
    blend().set(BlendState::AlphaBlend);
    const auto alpha = bound().blend;
    // The failure hits one creation only: the same key succeeds when it is set again below.
    recorder().fail(gpu::Call::CreateBlendState);
    blend().set(BlendState::MultiplyBlend);
    EXPECT_EQ(bound().blend, alpha);
    EXPECT_EQ(recorder().count(gpu::Call::OmSetBlendState), 1);
    // This set reaches the device only because the refused key became neither current nor cached.
    // If it had been recorded as current, the call would be skipped and the old blend would stay
    // bound.
    blend().set(BlendState::MultiplyBlend);
    EXPECT_EQ(recorder().count(gpu::Call::OmSetBlendState), 2);
    EXPECT_EQ(bound().blend->desc().renderTarget[0].destBlend, gpu::Blend::SrcColor);

    // A key the device cannot honour (fill mode 0) binds nothing, and the
    // current key stays: setting it again does nothing.
    rasterizer().set(RasterizerState::FilledNoCull);
    rasterizer().set(RasterizerState{0x0C, 0});
    rasterizer().set(RasterizerState::FilledNoCull);
    // The first set is the only bind: the refused key bound nothing, and the third set repeats a
    // key that is still current.
    EXPECT_EQ(recorder().count(gpu::Call::RsSetState), 1);
    EXPECT_EQ(bound().rasterizer->desc().cullMode, gpu::CullMode::None);
}

TEST_F(RenderStateManagersTest, TheThousandAndTwentyFifthRasterizerKeyEmptiesTheCache)
{
    // The keys differ in depth bias alone, and 1024 of them fill the cache exactly.
    for (int32 bias = 0; bias < 1024; ++bias)
    {
        rasterizer().set(RasterizerState{0x07, bias});
    }
    // The current key has bias 1023, so this set is no repeat; it is served from the full cache
    // without a creation.
    rasterizer().set(RasterizerState{0x07, 0});
    EXPECT_EQ(recorder().count(gpu::Call::CreateRasterizerState), 1024);
    rasterizer().set(RasterizerState{0x07, 1024});
    EXPECT_EQ(recorder().count(gpu::Call::CreateRasterizerState), 1025);
    // The keys of before are made again when next set.
    rasterizer().set(RasterizerState{0x07, 5});
    // Bias 5 was made in the loop and needed no creation while cached. Making it again, as number
    // 1026, shows that the key with bias 1024 emptied the cache.
    EXPECT_EQ(recorder().count(gpu::Call::CreateRasterizerState), 1026);
    EXPECT_EQ(bound().rasterizer->desc().depthBias, 5);
}

TEST_F(RenderStateManagersTest, TheScissorRectangleIsBoundEveryTime)
{
    rasterizer().setScissorRect(Rect(10, 20, 30, 40));
    rasterizer().setScissorRect(Rect(10, 20, 30, 40));
    // Unlike the state keys, an equal rectangle is not skipped.
    EXPECT_EQ(recorder().count(gpu::Call::RsSetScissorRects), 2);
    ASSERT_EQ(bound().scissorRects.size(), 1u);
    const gpu::ScissorRect& rect = bound().scissorRects[0];
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    // Rect takes a position and a size, while the device takes edges: 10 + 30 = 40, and the bottom
    // is 20 + 40 = 60.
    EXPECT_EQ(rect.right, 40);
    EXPECT_EQ(rect.bottom, 60);
}

} // namespace
} // namespace sorv
