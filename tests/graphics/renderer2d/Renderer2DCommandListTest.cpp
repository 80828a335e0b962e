// The 2D renderer's recording, with no device: the state prefix of every
// frame, which calls record which commands, merged draws, the batch limits
// and the transform stack.
#include "engine/graphics/renderer2d/Renderer2DCommandList.hpp"
#include "engine/graphics/renderer2d/CD3D11Renderer2D.hpp"
#include "engine/graphics/renderer2d/Renderer2DBatch.hpp"
#include "tests/support/Colors.hpp"
#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sorv {
namespace {

using Kind = Renderer2DCommandKind;

// Copies the kinds from an index on, so a test can skip the frame's prefix and compare only what
// its own calls added. An index at or past the end gives an empty list.
std::vector<Kind> KindsOf(const std::vector<Renderer2DCommand>& commands, std::size_t from = 0)
{
    std::vector<Kind> kinds;
    for (std::size_t i = from; i < commands.size(); ++i)
    {
        kinds.push_back(commands[i].kind);
    }
    return kinds;
}

// A render texture under an id of our choosing: the list only compares ids.
class TargetWithId : public RenderTexture
{
public:
    explicit TargetWithId(uint32 id) : RenderTexture(id) {}
};

// Two separate objects with the same id count as the same texture, so the cases below can pass
// temporaries and still expect merged draws.
class TextureWithId : public Texture
{
public:
    explicit TextureWithId(uint32 id) : Texture(id) {}
};

// The prefix has 7 + 4 * 8 + 3 = 42 commands. Other tests read it by index: states at 0 to 6,
// pixel samplers from 7, vertex samplers from 15, pixel textures from 23, vertex textures from 31,
// then the two shaders and the upload.
TEST(Renderer2DCommandListTest, EveryFrameStartsWithTheFullStateAndTheFirstUpload)
{
    Renderer2DCommandList list;
    list.reset(RenderTexture());
    std::vector<Kind> expected{Kind::SetTransform,    Kind::SetDepth,      Kind::SetBlend,  Kind::SetRasterizer,
                               Kind::SetDepthStencil, Kind::SetStencilRef, Kind::SetScissor};
    expected.insert(expected.end(), 8, Kind::SetPSSampler);
    expected.insert(expected.end(), 8, Kind::SetVSSampler);
    expected.insert(expected.end(), 8, Kind::SetPSTexture);
    expected.insert(expected.end(), 8, Kind::SetVSTexture);
    expected.insert(expected.end(), {Kind::SetBuiltinVS, Kind::SetPixelMode, Kind::UploadBatch});
    EXPECT_EQ(KindsOf(list.commands()), expected);

    const auto& blend = list.commands()[2];
    EXPECT_EQ(blend.payload[0], BlendState::AlphaBlend.value);
    // Index 22 is the last vertex sampler, 7 + 8 + 7, and its payload carries the slot number in
    // element 2.
    const auto& lastSampler = list.commands()[22];
    EXPECT_EQ(lastSampler.payload[0], SamplerState::RepeatLinear.sampling);
    EXPECT_EQ(lastSampler.payload[2], 7u);
    EXPECT_EQ(list.commands()[23].payload[0], 0u); // texture id 0 on pixel slot 0
    // Both shaders start as Unset, which matches no built-in mode, so the first built-in draw of a
    // frame has to record its own.
    EXPECT_EQ(list.commands()[39].payload[0], static_cast<uint32>(Renderer2DVertexMode::Unset));
    EXPECT_EQ(list.commands()[40].payload[0], static_cast<uint32>(Renderer2DPixelMode::Unset));
}

TEST(Renderer2DCommandListTest, StatesCarryOverToTheNextFramesPrefix)
{
    Renderer2DCommandList list;
    list.reset(RenderTexture());
    list.setBlend(BlendState::AddBlend);
    list.setDepth(7);
    // Starts the command list over but keeps the current states, so the second prefix is written
    // from the values set during the first frame and not from the defaults.
    list.reset(RenderTexture());
    EXPECT_EQ(list.commands()[1].payload[0], 7u);
    EXPECT_EQ(list.commands()[2].payload[0], BlendState::AddBlend.value);
}

// One row of the recording test: the calls run on a fresh renderer, and the two expected lists
// describe what they leave behind.
struct RecordingCase
{
    std::string name;
    std::function<void(CD3D11Renderer2D&)> calls;
    // Only the commands after the frame's prefix.
    std::vector<Kind> recorded;
    // Index counts of the Draw commands, six for a rectangle. DrawQuads is a kind of its own and
    // does not appear here.
    std::vector<uint32> drawCounts;
};

class Renderer2DRecordingTest : public ::testing::TestWithParam<RecordingCase>
{
};

constexpr RectEdges Square{0, 0, 10, 10};
using test::White;

TEST_P(Renderer2DRecordingTest, RecordsOnlyWhatChanges)
{
    CD3D11Renderer2D renderer;
    // A new renderer already holds a frame's prefix, so its length is taken before the calls and
    // serves as the start of the comparison.
    const std::size_t prefix = renderer.commandList().commands().size();
    GetParam().calls(renderer);
    const auto& commands = renderer.commandList().commands();
    EXPECT_EQ(KindsOf(commands, prefix), GetParam().recorded);
    std::vector<uint32> drawCounts;
    // Scans the prefix as well, which is harmless because it contains no Draw.
    for (const auto& command : commands)
    {
        if (command.kind == Kind::Draw)
        {
            drawCounts.push_back(command.payload[0]);
        }
    }
    EXPECT_EQ(drawCounts, GetParam().drawCounts);
}

// The last argument makes each row's name part of the test name. GoogleTest needs these to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Calls, Renderer2DRecordingTest,
    ::testing::Values(
        RecordingCase{"TwoRectsMergeIntoOneDraw",
                      [](CD3D11Renderer2D& r)
                      {
                          // The second rectangle has the same state and nothing is recorded in
                          // between, so it extends the first draw: 6 + 6 = 12 indices.
                          r.drawRect(Square, White);
                          r.drawRect(Square, White);
                      },
                      {Kind::SetBuiltinVS, Kind::SetPixelMode, Kind::Draw},
                      {12}},
        RecordingCase{"ABlendChangeSplitsTheDraws",
                      [](CD3D11Renderer2D& r)
                      {
                          r.drawRect(Square, White);
                          // A state change closes the open draw. The second rectangle needs a new
                          // one, but the shaders are still current and are not recorded again.
                          r.setBlendState(BlendState::AddBlend);
                          r.drawRect(Square, White);
                      },
                      {Kind::SetBuiltinVS, Kind::SetPixelMode, Kind::Draw, Kind::SetBlend, Kind::Draw},
                      {6, 6}},
        RecordingCase{"TheCurrentValueRecordsNothing",
                      [](CD3D11Renderer2D& r)
                      {
                          // Each call passes a value the prefix already set, and the list compares
                          // before it records. Stage 1 is the pixel stage, stage 0 the vertex
                          // stage.
                          r.setBlendState(BlendState::AlphaBlend);
                          r.setRasterizerState(RasterizerState::FilledNoCull);
                          r.setSamplerState(1, 3, SamplerState::RepeatLinear);
                          r.setScissorRect(Rect{0, 0, 0, 0});
                          r.setTexture(1, 0, Texture());
                      },
                      {},
                      {}},
        RecordingCase{"AChangeAndBackRecordsTwo",
                      [](CD3D11Renderer2D& r)
                      {
                          // Commands are recorded at the time of the call. A change that is undone
                          // before any draw is not taken out again.
                          r.setBlendState(BlendState::AddBlend);
                          r.setBlendState(BlendState::AlphaBlend);
                      },
                      {Kind::SetBlend, Kind::SetBlend},
                      {}},
        RecordingCase{"StagesAndSlotsOutOfRangeAreIgnored",
                      [](CD3D11Renderer2D& r)
                      {
                          // Stage 2 and slot 8 are each one past the end. The third call uses the
                          // last slot of the vertex stage and records, so it is the range and not
                          // the sampler that stops the others.
                          r.setSamplerState(2, 0, SamplerState::RepeatPoint);
                          r.setSamplerState(1, 8, SamplerState::RepeatPoint);
                          r.setSamplerState(0, 7, SamplerState::RepeatPoint);
                      },
                      {Kind::SetVSSampler},
                      {}},
        RecordingCase{"AStencilOnlyChangeChoosesThePixelShaderAgain",
                      [](CD3D11Renderer2D& r)
                      {
                          r.drawRect(Square, White);
                          // Entering and leaving a stencil-only state records the pixel mode along
                          // with the state. The last call shows that the setter does this itself,
                          // because no draw follows it.
                          r.setDepthStencilState({DepthStencilState::NoDepth, StencilState(StencilPreset::Increment)});
                          r.drawRect(Square, White);
                          r.setDepthStencilState(DepthStencilState::Preset(1));
                      },
                      {Kind::SetBuiltinVS, Kind::SetPixelMode, Kind::Draw, Kind::SetDepthStencil, Kind::SetPixelMode,
                       Kind::Draw, Kind::SetDepthStencil, Kind::SetPixelMode},
                      {6, 6}},
        RecordingCase{"QuadsOfACustomVertexShaderNeverMerge",
                      [](CD3D11Renderer2D& r)
                      {
                          r.pushCustomVS(VertexShader());
                          // Both draws run under the same state, which would merge rectangles, yet
                          // each keeps its own command. The pixel mode is recorded once, as the
                          // second call needs the same one.
                          r.drawQuads(2);
                          r.drawQuads(1);
                      },
                      {Kind::SetCustomVS, Kind::SetPixelMode, Kind::DrawQuads, Kind::DrawQuads},
                      {}},
        RecordingCase{"ACustomPixelShaderKeepsThePixelModeOfQuadsAndRects",
                      [](CD3D11Renderer2D& r)
                      {
                          r.pushCustomVS(VertexShader());
                          r.pushCustomPS(PixelShader());
                          // While a custom pixel shader is set, neither the quads nor the
                          // rectangle record a pixel mode, for that would replace the shader. The
                          // texture is still bound before the quads that use it.
                          r.drawQuads(1, TextureWithId(5));
                          r.drawRect(Square, White);
                      },
                      {Kind::SetCustomVS, Kind::SetCustomPS, Kind::SetPSTexture, Kind::DrawQuads, Kind::Draw},
                      {6}},
        RecordingCase{"APopMakesTheNextDrawChooseItsBuiltinShaderAgain",
                      [](CD3D11Renderer2D& r)
                      {
                          r.drawRect(Square, White);
                          r.pushCustomVS(VertexShader());
                          r.pushCustomPS(PixelShader());
                          r.drawRect(Square, White);
                          // Each pop records an unset shader at once, and the next rectangle then
                          // records the built-in ones. That is why the vertex shader and pixel
                          // mode pair appears twice before the last draw.
                          r.popCustomVS();
                          r.popCustomPS();
                          r.drawRect(Square, White);
                      },
                      {Kind::SetBuiltinVS, Kind::SetPixelMode, Kind::Draw, Kind::SetCustomVS, Kind::SetCustomPS,
                       Kind::Draw, Kind::SetBuiltinVS, Kind::SetPixelMode, Kind::SetBuiltinVS, Kind::SetPixelMode,
                       Kind::Draw},
                      {6, 6, 6}},
        RecordingCase{"RefusedCustomShaderCallsRecordNothing",
                      [](CD3D11Renderer2D& r)
                      {
                          // Quads need a custom vertex shader. The refusal comes before the
                          // texture is bound, so no SetPSTexture is left in the list. Pops with
                          // nothing pushed record nothing either.
                          EXPECT_FALSE(r.drawQuads(1));
                          EXPECT_FALSE(r.drawQuads(1, TextureWithId(5))) << "no custom vertex shader";
                          r.popCustomVS();
                          r.popCustomPS();
                          EXPECT_TRUE(r.pushCustomVS(VertexShader()));
                          EXPECT_FALSE(r.pushCustomVS(VertexShader())) << "no nesting";
                          EXPECT_TRUE(r.pushCustomPS(PixelShader()));
                          EXPECT_FALSE(r.pushCustomPS(PixelShader()));
                          // One quad over the limit, with and without a texture; 10000 passes and
                          // makes 60000 indices. A refused call leaves the pushed shaders in
                          // place, so the last draw still works.
                          EXPECT_FALSE(r.drawQuads(10001));
                          EXPECT_FALSE(r.drawQuads(10001, TextureWithId(5)));
                          EXPECT_TRUE(r.drawQuads(10000));
                      },
                      {Kind::SetCustomVS, Kind::SetCustomPS, Kind::DrawQuads},
                      {}},
        RecordingCase{
            "ATexturedRectAfterAColouredOneChangesThePixelMode",
            [](CD3D11Renderer2D& r)
            {
                r.drawRect(Square, White);
                // The vertex shader serves both kinds of rectangle and is not recorded again. The
                // first textured one binds its texture and changes the mode; the second finds both
                // current and merges into 12 indices.
                r.drawTexturedRect(TextureWithId(5), Square, {0, 0, 1, 1}, White);
                r.drawTexturedRect(TextureWithId(5), Square, {0, 0, 1, 1}, White);
            },
            {Kind::SetBuiltinVS, Kind::SetPixelMode, Kind::Draw, Kind::SetPSTexture, Kind::SetPixelMode, Kind::Draw},
            {6, 12}},
        RecordingCase{"TexturedRectsMergeUntilTheirTextureChanges",
                      [](CD3D11Renderer2D& r)
                      {
                          r.drawTexturedRect(TextureWithId(5), Square, {0, 0, 1, 1}, White);
                          r.drawTexturedRect(TextureWithId(5), Square, {0, 0, 1, 1}, White);
                          r.drawTexturedRect(TextureWithId(6), Square, {0, 0, 1, 1}, White);
                          r.drawTexturedRect(TextureWithId(5), Square, {0, 0, 1, 1}, White);
                          // Binding the texture to another slot does not disturb the one the
                          // rectangles use, so the last of them needs no new binding. The command
                          // still lies between the two and splits the draw.
                          r.setTexture(1, 1, TextureWithId(5));
                          r.drawTexturedRect(TextureWithId(5), Square, {0, 0, 1, 1}, White);
                      },
                      {Kind::SetPSTexture, Kind::SetBuiltinVS, Kind::SetPixelMode, Kind::Draw, Kind::SetPSTexture,
                       Kind::Draw, Kind::SetPSTexture, Kind::Draw, Kind::SetPSTexture, Kind::Draw},
                      {12, 6, 6, 6}},
        RecordingCase{"TexturedRectsOfOneTextureDrawAgainAfterAnyCommandBetweenThem",
                      [](CD3D11Renderer2D& r)
                      {
                          // The texture stays bound throughout and is recorded once. The blend
                          // change, the push and the pop each end a draw, while the two rectangles
                          // under the custom shader merge into 12.
                          r.drawTexturedRect(TextureWithId(5), Square, {0, 0, 1, 1}, White);
                          r.setBlendState(BlendState::AddBlend);
                          r.drawTexturedRect(TextureWithId(5), Square, {0, 0, 1, 1}, White);
                          r.pushCustomPS(PixelShader());
                          r.drawTexturedRect(TextureWithId(5), Square, {0, 0, 1, 1}, White);
                          r.drawTexturedRect(TextureWithId(5), Square, {0, 0, 1, 1}, White);
                          r.popCustomPS();
                          r.drawTexturedRect(TextureWithId(5), Square, {0, 0, 1, 1}, White);
                      },
                      {Kind::SetPSTexture, Kind::SetBuiltinVS, Kind::SetPixelMode, Kind::Draw, Kind::SetBlend,
                       Kind::Draw, Kind::SetCustomPS, Kind::Draw, Kind::SetPixelMode, Kind::SetPixelMode, Kind::Draw},
                      {6, 6, 12, 6}}),
    [](const auto& info) { return info.param.name; });

TEST(Renderer2DCommandListTest, QuadsAndConstantsCarryTheirCountsAndOffsets)
{
    Renderer2DCommandList list;
    list.reset(RenderTexture());
    // Constants must start on a 16-byte boundary, the size of one vector of four floats; the list
    // refuses others, as the next test shows.
    alignas(16) static const ShaderConstants::Float4 values[3] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    const ConstantBufferBase first;
    const ConstantBufferBase second;
    // Has to come before the quads, which are refused without a custom vertex shader.
    ASSERT_TRUE(list.pushCustomVS(VertexShader()));
    ASSERT_TRUE(list.recordQuads(3, Renderer2DPixelMode::Colour));
    EXPECT_TRUE(list.recordConstants(0, 2, first, values, 2));
    EXPECT_TRUE(list.recordConstants(1, 5, second, values + 2, 1));
    const std::size_t end = list.commands().size();
    EXPECT_EQ(list.commands()[end - 3].payload[0], 18u) << "six indices a quad";
    // The payload holds stage, slot, first vector and vector count. Both uploads share one array,
    // so the second starts at 2, right after the two vectors of the first.
    EXPECT_EQ(list.commands()[end - 2].payload, (std::array<uint32, 6>{0, 2, 0, 2, 0, 0}));
    EXPECT_EQ(list.commands()[end - 1].payload, (std::array<uint32, 6>{1, 5, 2, 1, 0, 0}));
    ASSERT_EQ(list.constantData().size(), 3u);
    EXPECT_EQ(list.constantData()[2].xyzw[3], 12.0f);
    // The copy has to keep the alignment of its source, even after the array has grown for the
    // second upload.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(list.constantData().data()) % 16, 0u);
    EXPECT_EQ(list.constantBuffers().size(), 2u);

    // The next frame starts without them, and with no custom shader.
    list.reset(RenderTexture());
    EXPECT_TRUE(list.constantData().empty());
    EXPECT_TRUE(list.constantBuffers().empty());
    EXPECT_EQ(list.vertexMode(), Renderer2DVertexMode::Unset);
    // Nested pushes are refused, so this succeeds only if the reset has dropped the shader of the
    // previous frame.
    EXPECT_TRUE(list.pushCustomVS(VertexShader()));
}

TEST(Renderer2DCommandListTest, ConstantsThatAreMisalignedNullOrTooManyAreRefused)
{
    Renderer2DCommandList list;
    list.reset(RenderTexture());
    alignas(16) static ShaderConstants::Float4 values[4097] = {};
    // One float into an aligned vector, and so 4 bytes off the 16-byte boundary.
    const auto* misaligned = reinterpret_cast<const ShaderConstants::Float4*>(&values[0][1]);
    const std::size_t before = list.commands().size();
    EXPECT_FALSE(list.recordConstants(1, 0, ConstantBufferBase(), misaligned, 1));
    EXPECT_FALSE(list.recordConstants(1, 0, ConstantBufferBase(), nullptr, 1));
    EXPECT_FALSE(list.recordConstants(1, 0, ConstantBufferBase(), values, 4097));
    // A refusal leaves no trace, neither a command nor copied data; a command without its vectors
    // would point past the end of the array.
    EXPECT_EQ(list.commands().size(), before);
    EXPECT_TRUE(list.constantData().empty());
    // The largest accepted upload: 4096 vectors of 16 bytes are 64 KB, the most a Direct3D 11
    // shader can address in one constant buffer.
    EXPECT_TRUE(list.recordConstants(1, 0, ConstantBufferBase(), values, 4096));
    EXPECT_EQ(list.constantData().size(), 4096u);
}

TEST(Renderer2DCommandListTest, ATargetSwitchForgetsTheTexturesTheDeviceUnbinds)
{
    Renderer2DCommandList list;
    list.reset(RenderTexture());
    const TextureWithId picture(5);
    list.setTexture(1, 1, picture);
    list.setTexture(0, 2, picture);
    list.setTarget(TargetWithId(9));
    // Taken right after the switch, so the command at this index minus one is the SetTarget
    // itself.
    const std::size_t afterSwitch = list.commands().size();
    // Same textures and slots as before the switch. Without forgetting them the list would see no
    // change, and the shaders would read from empty slots.
    list.setTexture(1, 1, picture);
    list.setTexture(0, 2, picture);
    // Pixel slot 0 was already empty, so the switch itself adds only the target.
    EXPECT_EQ(KindsOf(list.commands(), afterSwitch - 1),
              (std::vector{Kind::SetTarget, Kind::SetPSTexture, Kind::SetVSTexture}));
    // The target with this id is already set, so nothing is recorded and the textures stay known.
    // Only the two bindings have been added since the switch.
    list.setTarget(TargetWithId(9));
    EXPECT_EQ(list.commands().size(), afterSwitch + 2);
}

TEST(Renderer2DCommandListTest, TheTransformStackComposesAndPopsToWhatIsLeft)
{
    CD3D11Renderer2D renderer;
    const Mat3x2 m = Mat3x2::Identity().translated(5, 0);
    const Mat3x2 n{2, 0, 0, 2, 0, 0};
    // Setting a transform does not put it on the stack, so a pop with nothing pushed leaves it
    // alone.
    renderer.setTransform(m);
    renderer.popTransform();
    EXPECT_EQ(renderer.getTransform(), m);
    renderer.pushTransform(n);
    EXPECT_EQ(renderer.getTransform(), m * n);
    EXPECT_FLOAT_EQ(renderer.getScale(), 2.0f);
    // The push applied n on top of m but did not save m. With n gone the stack is empty and the
    // result is the identity, so a caller who wants m back has to set it again.
    renderer.popTransform();
    EXPECT_EQ(renderer.getTransform(), Mat3x2::Identity());

    renderer.setTransform({0, 1, -1, 0, 3, 4}); // a quarter turn
    // A rotation keeps lengths, but its diagonal is zero here. The scale therefore has to come
    // from the length of an axis, such as (0, 1), and not from a diagonal element.
    EXPECT_FLOAT_EQ(renderer.getScale(), 1.0f);
}

TEST(Renderer2DBatchTest, ADrawThatDoesNotFitTheOpenBatchStartsANewOneFromIndexZero)
{
    Renderer2DBatch batch;
    bool closed = false;
    ASSERT_TRUE(batch.reserve(65000, 6, closed));
    EXPECT_FALSE(closed);
    // 65000 + 600 = 65600 vertices are more than the 65536 of one batch, so the open one is
    // closed. Base vertices count within the new batch and begin at zero again.
    const auto next = batch.reserve(600, 6, closed);
    ASSERT_TRUE(next);
    EXPECT_TRUE(closed);
    EXPECT_EQ(next->baseVertex, 0u);
    EXPECT_EQ(batch.batchCount(), 2u);
    // Together with the 6 indices already there this fills the batch to exactly 524288, which is
    // still allowed.
    ASSERT_TRUE(batch.reserve(10, 524288 - 6, closed));
    EXPECT_FALSE(closed);
    ASSERT_TRUE(batch.reserve(4, 6, closed));
    EXPECT_TRUE(closed) << "the index limit closes a batch as well";
}

TEST(Renderer2DBatchTest, ADrawLargerThanABatchIsRefusedWithALogLine)
{
    test::LogCapture log;
    Renderer2DBatch batch;
    bool closed = false;
    // One vertex and then one index over the limits. Splitting into batches cannot help a single
    // draw of that size, so it is refused.
    EXPECT_FALSE(batch.reserve(65537, 6, closed));
    EXPECT_FALSE(batch.reserve(4, 524289, closed));
    EXPECT_EQ(log.lines().size(), 2u);
    // Neither refusal reserved anything or closed the open batch, so the draw of the full size
    // below still finds it empty.
    EXPECT_EQ(batch.vertexCount(), 0u);
    EXPECT_EQ(batch.batchCount(), 1u);
    EXPECT_TRUE(batch.reserve(65536, 524288, closed)) << "exactly one batch still fits";
}

TEST(Renderer2DBatchTest, AFrameStopsTakingVerticesAtItsLimit)
{
    Renderer2DBatch batch;
    bool closed = false;
    for (int i = 0; i < 64; ++i)
    {
        // Each pass fills one whole batch, so from the second on every call has to open a new one.
        ASSERT_TRUE(batch.reserve(65536, 6, closed));
    }
    // 64 * 65536 = 4194304 vertices are in use. A new batch would have room for this small draw,
    // but the limit of the frame refuses even one more vertex.
    EXPECT_FALSE(batch.reserve(1, 3, closed));
    EXPECT_EQ(batch.vertexCount(), 4194304u);
}

} // namespace
} // namespace sorv
