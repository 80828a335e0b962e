// The input-layout component on the recording back end: layouts for the
// built-in vertex shaders, refusals, binding with repeats skipped, and the
// bound layout kept alive.
#include "RecordingGraphics.hpp"

#include "engine/graphics/ISorvantInputLayout.hpp"
#include "engine/graphics/ISorvantShader.hpp"
#include "engine/graphics/InputLayout.hpp"

namespace sorv {
namespace {

namespace gpu = platform::gpu;
using gpu::Format;
using gpu::InputClassification;

// Offsets add up the sizes before them: two floats take 8 bytes, two more end at 16, and the
// colour's 4 bytes end the vertex at 20.
const Array<InputElementDesc> SpriteElements = {
    {"POSITION", 0, Format::R32G32_Float, 0, 0, InputClassification::PerVertex, 0},
    {"TEXCOORD", 0, Format::R32G32_Float, 0, 8, InputClassification::PerVertex, 0},
    {"COLOR", 0, Format::R8G8B8A8_Unorm, 0, 16, InputClassification::PerVertex, 0},
};

// The instanced mesh layout of the 3D renderers.
const Array<InputElementDesc> MeshElements = {
    {"POSITION", 0, Format::R32G32B32_Float, 0, 0, InputClassification::PerVertex, 0},
    {"NORMAL", 0, Format::R32G32B32_Float, 0, 12, InputClassification::PerVertex, 0},
    {"TEXCOORD", 0, Format::R32G32_Float, 0, 24, InputClassification::PerVertex, 0},
    {"MATRIX", 0, Format::R32G32B32A32_Float, 1, 0, InputClassification::PerInstance, 1},
    {"MATRIX", 1, Format::R32G32B32A32_Float, 1, 16, InputClassification::PerInstance, 1},
    {"MATRIX", 2, Format::R32G32B32A32_Float, 1, 32, InputClassification::PerInstance, 1},
    {"MATRIX", 3, Format::R32G32B32A32_Float, 1, 48, InputClassification::PerInstance, 1},
    {"COLOR", 0, Format::R32G32B32A32_Float, 2, 0, InputClassification::PerInstance, 1},
};

// The forward renderer's line layout.
const Array<InputElementDesc> LineElements = {
    {"POSITION", 0, Format::R32G32B32_Float, 0, 0, InputClassification::PerVertex, 0},
    {"COLOR", 0, Format::R8G8B8A8_Unorm, 0, 12, InputClassification::PerVertex, 0},
};

// Each test gets a freshly started component, so no layout bound by one test can make a set in the
// next one look like a repeat. The recorder is cleared after the start, so counts hold the test's
// own calls only.
class InputLayoutComponentTest : public test::RecordingGraphics
{
protected:
    void SetUp() override { start(); }

    ISorvantInputLayout& layouts() { return *SorvantEngine::GetInputLayout(); }
    VertexShader builtin(uint32 index) { return SorvantEngine::GetShader()->getBuiltinVS(index); }
};

TEST_F(InputLayoutComponentTest, TheEnginesLayoutsFitTheBuiltInVertexShaders)
{
    struct Case
    {
        uint32 vertexShader;
        const Array<InputElementDesc>* elements;
    };
    // Each pair is the index of a built-in vertex shader and the layout it is drawn with; shaders
    // 2, 3, 5 and 6 share the instanced mesh layout.
    const Case cases[] = {{0, &SpriteElements}, {2, &MeshElements}, {3, &MeshElements},
                          {5, &MeshElements},   {6, &MeshElements}, {7, &LineElements}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.vertexShader);
        const InputLayout layout(*c.elements, builtin(c.vertexShader));
        EXPECT_FALSE(layout.isEmpty());
    }
    // The log gathers over the whole loop, so one look after it covers every case.
    EXPECT_FALSE(log().contains(LogLevel::Fail, u"InputLayout"));
}

TEST_F(InputLayoutComponentTest, LayoutsThatCannotBeMadeAreTheNullLayout)
{
    struct Case
    {
        const char* name;
        Array<InputElementDesc> elements;
        uint32 vertexShader; // 8: the null shader
        const char16_t* line;
        // How many Fail lines must equal the text exactly: the empty inputs log theirs once, the
        // refused layout logs its line twice.
        int times;
    };
    const Case cases[] = {
        {"no elements", {}, 0, u"空の InputElementDesc から InputLayout を作成することはできません。", 1},
        {"no shader", SpriteElements, 8, u"空の VertexShader から InputLayout を作成することはできません。", 1},
        // The mesh shader's normal and matrices have no element.
        {"refused", SpriteElements, 2, u"InputLayout の作成に失敗しました。", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that the count below cannot include lines of an earlier one.
        engine->test.log.clear();
        const InputLayout layout(c.elements, builtin(c.vertexShader));
        EXPECT_TRUE(layout.isEmpty());
        EXPECT_EQ(linesOf(LogLevel::Fail, c.line), c.times);
    }
}

TEST_F(InputLayoutComponentTest, BindingTheBoundLayoutAgainIsSkipped)
{
    const InputLayout sprite(SpriteElements, builtin(0));
    const InputLayout lines(LineElements, builtin(7));
    layouts().set(sprite);
    // A copy is set instead of the same object, which shows that a repeat is recognised by the
    // layout held and not by the address of the wrapper.
    layouts().set(InputLayout(sprite));
    EXPECT_EQ(recorder().count(gpu::Call::IaSetInputLayout), 1);
    ASSERT_TRUE(bound().inputLayout);
    EXPECT_EQ(bound().inputLayout->elements().size(), 3u);
    layouts().set(lines);
    layouts().set(sprite);
    // Sprite, lines and sprite again make three binds. Only the layout bound last is compared, so
    // returning to an earlier one binds anew.
    EXPECT_EQ(recorder().count(gpu::Call::IaSetInputLayout), 3);
    EXPECT_TRUE(sprite == InputLayout(sprite));
    EXPECT_FALSE(sprite == lines);
    // The null layout binds no layout.
    layouts().set(InputLayout());
    EXPECT_FALSE(bound().inputLayout);
}

TEST_F(InputLayoutComponentTest, ABoundLayoutLivesUntilAnotherIsBound)
{
    {
        // The only named handle dies at the end of this block. The release count staying at 0
        // shows that the binding holds the layout by itself.
        const InputLayout layout(SpriteElements, builtin(0));
        layouts().set(layout);
    }
    EXPECT_EQ(releases(), 0);
    EXPECT_TRUE(bound().inputLayout);
    // Binding the null layout replaces the last holder, so the release happens here and is counted
    // once.
    layouts().set(InputLayout());
    EXPECT_EQ(releases(), 1);
    // Releasing id 0 leaves the count at 1.
    layouts().release(0);
    EXPECT_EQ(releases(), 1);
}

} // namespace
} // namespace sorv
