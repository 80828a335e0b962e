// A program's 2D state as one record: what Renderer2D::GetRenderState reads
// and the order and economy in which Renderer2D::SetRenderState puts it back.
#include "tests/graphics/RecordingGraphics.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/renderer2d/CD3D11Renderer2D.hpp"
#include "engine/graphics/renderer2d/Renderer2D.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace sorv {
namespace {

using Kind = Renderer2DCommandKind;

// Applies whole state records through the static Renderer2D functions and checks both the state
// read back and the commands recorded on the way. The tests note the length of the command list,
// make a change and look at what was added behind that point. No frame is replayed, as the list
// alone shows order and economy.
class Renderer2DStateTest : public test::RecordingGraphics
{
protected:
    void SetUp() override { start(); }

    CD3D11Renderer2D& renderer() { return static_cast<CD3D11Renderer2D&>(*SorvantEngine::GetRenderer2D()); }

    // The argument is an earlier result of recorded(), and the list must only have grown since
    // then.
    std::vector<Kind> kindsSince(std::size_t from)
    {
        std::vector<Kind> kinds;
        const auto& commands = renderer().commandList().commands();
        for (std::size_t i = from; i < commands.size(); ++i)
        {
            kinds.push_back(commands[i].kind);
        }
        return kinds;
    }

    std::size_t recorded() { return renderer().commandList().commands().size(); }
};

// Every field away from preset 0, with the stencil left off so that no
// pixel-mode command joins in.
RenderState2D ProgramState()
{
    // The preset itself brings the rasterizer and depth-stencil changes and most of the pixel
    // sampler changes; the lines below add the rest.
    RenderState2D state = RenderState2D::Default(1);
    state.transform = Mat3x2::Identity().translated(3, 4);
    state.blend = BlendState::AddBlend;
    state.scissorRect = Rect{1, 2, 30, 40};
    state.vertexSamplers[7] = SamplerState::RepeatPoint;
    state.pixelSamplers[5] = SamplerState::MirroredLinear;
    state.depth = 9;
    state.stencilReference = 2;
    return state;
}

TEST_F(Renderer2DStateTest, TheSnapshotHoldsWhatTheSettersSet)
{
    // A renderer that has just started must equal preset 0, since the commands expected elsewhere
    // are the differences from it.
    EXPECT_EQ(Renderer2D::GetRenderState(), RenderState2D::Default(0));
    const RenderState2D state = ProgramState();
    Renderer2D::SetRenderState(state);
    EXPECT_EQ(Renderer2D::GetRenderState(), state);
}

TEST_F(Renderer2DStateTest, SettingARecordRecordsEachChangeInOrderAndNothingElse)
{
    const std::size_t before = recorded();
    Renderer2D::SetRenderState(ProgramState());
    std::vector<Kind> expected{Kind::SetTransform, Kind::SetBlend,      Kind::SetRasterizer, Kind::SetDepthStencil,
                               Kind::SetScissor,   Kind::SetStencilRef, Kind::SetVSSampler,  Kind::SetPSSampler,
                               Kind::SetPSSampler, Kind::SetPSSampler,  Kind::SetPSSampler,  Kind::SetPSSampler,
                               Kind::SetDepth};
    EXPECT_EQ(kindsSince(before), expected) << "one vertex sampler and five pixel samplers differ";

    // The second call passes equal values, so each setter must notice that nothing changes and
    // record nothing.
    const std::size_t again = recorded();
    Renderer2D::SetRenderState(ProgramState());
    EXPECT_EQ(recorded(), again);
}

TEST_F(Renderer2DStateTest, TheTransformOfARecordReplacesTheStack)
{
    const Mat3x2 scale{2, 0, 0, 2, 0, 0};
    renderer().pushTransform(scale);
    // Setting a transform replaces the pushed matrix and empties the stack, so the pop that
    // follows has nothing to take off and the translation stays.
    Renderer2D::SetTransform(Mat3x2::Identity().translated(7, 0));
    renderer().popTransform();
    EXPECT_EQ(renderer().getTransform(), Mat3x2::Identity().translated(7, 0));

    renderer().pushTransform(scale);
    // The snapshot holds the product of the base transform and the pushed scale. Putting it back
    // makes that product the new base, which the later pop cannot undo.
    RenderState2D state = Renderer2D::GetRenderState();
    Renderer2D::SetRenderState(state);
    renderer().popTransform();
    EXPECT_EQ(renderer().getTransform(), Mat3x2::Identity().translated(7, 0) * scale)
        << "the pushed matrix is part of the record's transform, not of a stack";
}

} // namespace
} // namespace sorv
