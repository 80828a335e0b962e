// The graphics start brings up the mesh and primitive components, the
// deferred, forward and shadow renderers and the model component after the
// 2D renderer and the full-screen triangle, each failing the start with its
// own line.
#include "Render3DEngine.hpp"

#include "engine/graphics/CFullScreenTriangle.hpp"
#include "engine/graphics/renderer2d/CD3D11Renderer2D.hpp"
#include "engine/render3d/CD3D11DeferredRenderer.hpp"
#include "engine/render3d/CD3D11ForwardRenderer.hpp"
#include "engine/render3d/CD3D11ShadowRenderer.hpp"
#include "engine/render3d/CMeshD3D11.hpp"
#include "engine/render3d/CModel.hpp"
#include "engine/render3d/CPrimitive.hpp"
#include "engine/render3d/ModelData.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sorv {
namespace {

namespace gpu = platform::gpu;
using ::testing::ElementsAre;

// A program component whose start is recorded in the journal first; a
// scripted false answer fails it before the component starts.
template <class Component> class Journaled final : public Component
{
public:
    // The component is built first from the forwarded arguments, then the journal reference and
    // the name are stored. Only the model's factory passes an extra argument.
    template <class... Args>
    Journaled(test::FakeJournal& journal, std::string name, Args&&... args)
        : Component(std::forward<Args>(args)...), m_journal(journal), m_name(std::move(name))
    {
    }
    // The name is journaled even when the scripted answer is false, so a component told to fail
    // still appears as the last entry of the expected starts.
    bool init() override { return m_journal.call(m_name) && Component::init(); }

private:
    // Held by reference: the journal belongs to the test engine and must outlive the component.
    test::FakeJournal& m_journal;
    std::string m_name;
};

// Handed to the Render3DEngine constructor, so the replaced factories are in place before start()
// is called.
void JournalTheStarts(test::TestEngine& test)
{
    // The stored lambdas can run after this function has returned. Capturing j by reference is
    // still valid then, because j names the journal inside the test engine and not a local object.
    test::FakeJournal& j = test.journal;
    test.factories.set<ISorvantRenderer2D>([&j] { return new Journaled<CD3D11Renderer2D>(j, "Renderer2D"); });
    test.factories.set<ISorvantFullScreenTriangle>(
        [&j] { return new Journaled<CFullScreenTriangle>(j, "FullScreenTriangle"); });
    // The name is both the journal entry and the key that journal.answer() uses to script a
    // failure. It must not contain a dot, or Starts() would drop it.
    test.factories.set<ISorvantMesh>([&j] { return new Journaled<CMeshD3D11>(j, "Mesh"); });
    test.factories.set<ISorvantPrimitive>([&j] { return new Journaled<CPrimitive>(j, "Primitive"); });
    test.factories.set<IDeferredRenderer>([&j] { return new Journaled<CD3D11DeferredRenderer>(j, "Deferred"); });
    test.factories.set<IForwardRenderer>([&j] { return new Journaled<CD3D11ForwardRenderer>(j, "Forward"); });
    test.factories.set<IShadowRenderer>([&j] { return new Journaled<CD3D11ShadowRenderer>(j, "Shadow"); });
    // CModel takes a texture registry in its constructor; an empty one is forwarded here.
    test.factories.set<ISorvantModel>([&j] { return new Journaled<CModel>(j, "Model", ModelTextureRegistry{}); });
}

// Keeps the journal's order and drops entries with a dot, so that what remains are the plain names
// given in JournalTheStarts.
std::vector<std::string> Starts(const test::FakeJournal& journal)
{
    std::vector<std::string> starts;
    for (const std::string& call : journal.calls())
    {
        if (call.find('.') == std::string::npos)
        {
            starts.push_back(call);
        }
    }
    return starts;
}

TEST(GraphicsStart, StartsTheMeshPrimitiveRendererAndModelComponentsInOrder)
{
    test::Render3DEngine engine(JournalTheStarts);
    ASSERT_TRUE(engine.start());
    // ElementsAre checks order and number together, so a component started twice or an extra one
    // fails here too.
    EXPECT_THAT(Starts(engine.test.journal), ElementsAre("Renderer2D", "FullScreenTriangle", "Mesh", "Primitive",
                                                         "Deferred", "Forward", "Shadow", "Model"));
    // Mesh id 0 is the null box: 6 faces x 2 triangles x 3 indices = 36.
    EXPECT_EQ(engine.meshes().indexCount(0), 36u);
    EXPECT_TRUE(engine.models().getData(0).nodes.empty());
    // The seven primitives count as asset creations.
    EXPECT_EQ(engine.creations(), 7);
}

// The expected starts of each row end with the failing component, which proves that nothing after
// it was started.
TEST(GraphicsStart, AFailedComponentEndsTheStartWithItsLine)
{
    const struct
    {
        const char* failing;
        const char16_t* line;
        std::vector<std::string> starts;
    } cases[] = {
        {"Mesh", u"Mesh マネージャーの初期化に失敗しました。", {"Renderer2D", "FullScreenTriangle", "Mesh"}},
        {"Primitive",
         u"Primitive マネージャーの初期化に失敗しました。",
         {"Renderer2D", "FullScreenTriangle", "Mesh", "Primitive"}},
        {"Deferred",
         u"DeferredRenderer マネージャーの初期化に失敗しました。",
         {"Renderer2D", "FullScreenTriangle", "Mesh", "Primitive", "Deferred"}},
        {"Forward",
         u"ForwardRenderer マネージャーの初期化に失敗しました。",
         {"Renderer2D", "FullScreenTriangle", "Mesh", "Primitive", "Deferred", "Forward"}},
        {"Shadow",
         u"ShadowRenderer マネージャーの初期化に失敗しました。",
         {"Renderer2D", "FullScreenTriangle", "Mesh", "Primitive", "Deferred", "Forward", "Shadow"}},
        {"Model",
         u"Model マネージャーの初期化に失敗しました。",
         {"Renderer2D", "FullScreenTriangle", "Mesh", "Primitive", "Deferred", "Forward", "Shadow", "Model"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.failing);
        test::Render3DEngine engine(JournalTheStarts);
        // The answer has to be scripted before start(), since init() asks the journal during the
        // start.
        engine.test.journal.answer(c.failing, false);
        EXPECT_FALSE(engine.start());
        EXPECT_EQ(Starts(engine.test.journal), c.starts);
        EXPECT_EQ(engine.linesOf(LogLevel::Fail, c.line), 1);
    }
}

// The buffers made before the mesh component's: those of every start step
// up to the full-screen triangle.
int BuffersBeforeTheMeshes()
{
    // Counts the buffers of one complete, undisturbed start. The result is measured at run time,
    // so the tests below keep pointing at the right buffer when earlier start steps make more or
    // fewer of them.
    test::Render3DEngine engine;
    EXPECT_TRUE(engine.start());
    // The null box and the seven primitives, two buffers each, then the
    // instance buffers of the three renderers and the forward line buffers.
    return engine.recorder().count(gpu::Call::CreateBuffer) - 16 - 8;
}

TEST(GraphicsStart, BufferFailuresOfTheMeshes)
{
    const int before = BuffersBeforeTheMeshes();
    // The count comes from a subtraction; at zero or below, the offsets in the table would no
    // longer point at the mesh component's buffers.
    ASSERT_GT(before, 0);
    const struct
    {
        const char* name;
        // How many CreateBuffer calls succeed before the one that fails. Counted from before, the
        // null box takes 0 and 1, and primitive i takes 2 + 2i for its vertices and 3 + 2i for its
        // indices, so before + 15 is the index buffer of primitive 6.
        int passing;
        // The null box is required, so losing it ends the start; a lost primitive is only logged
        // and replaced by the null mesh.
        bool started;
        std::vector<const char16_t*> lines;
        // The primitive left the null mesh.
        int nullPrimitive;
    } cases[] = {
        {"null box vertices",
         before,
         false,
         {u"CMeshD3D11: Null Mesh の作成に失敗しました。", u"Mesh マネージャーの初期化に失敗しました。"},
         -1},
        {"null box indices",
         before + 1,
         false,
         {u"CMeshD3D11: Null Mesh の作成に失敗しました。", u"Mesh マネージャーの初期化に失敗しました。"},
         -1},
        {"first primitive", before + 2, true, {u"CMeshD3D11: Mesh の作成に失敗しました。"}, 0},
        {"last primitive", before + 15, true, {u"CMeshD3D11: Mesh の作成に失敗しました。"}, 6},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::Render3DEngine engine;
        engine.recorder().failAfter(gpu::Call::CreateBuffer, c.passing);
        EXPECT_EQ(engine.start(), c.started);
        // Gathers the failure lines in order and compares them as a whole, so an unexpected extra
        // failure is caught as well.
        std::vector<String> failures;
        for (const test::LoggedLine& line : engine.log().lines())
        {
            if (line.level == LogLevel::Fail)
            {
                failures.push_back(line.text);
            }
        }
        EXPECT_EQ(failures, std::vector<String>(c.lines.begin(), c.lines.end()));
        // The condition on c.started skips the rows whose start failed, where no primitives are to
        // be expected.
        for (uint32 index = 0; c.started && index < 7; ++index)
        {
            // Compares two truth values: the id must be 0 for the named primitive and non-zero for
            // the other six.
            EXPECT_EQ(engine.primitives().getMesh(index).id() == 0, int(index) == c.nullPrimitive) << index;
        }
    }
}

TEST(GraphicsStart, ARendererWhoseBuffersCannotBeMadeEndsTheStart)
{
    // Skips the 16 mesh buffers to reach the first renderer buffer. From there the deferred
    // renderer makes 0 and 1, the forward renderer 2 to 5 and the shadow renderer starts at 6.
    const int meshes = BuffersBeforeTheMeshes() + 16;
    const struct
    {
        const char* name;
        int passing;
        const char16_t* line;
    } cases[] = {
        {"deferred instance matrices", meshes, u"DeferredRenderer マネージャーの初期化に失敗しました。"},
        {"deferred instance colours", meshes + 1, u"DeferredRenderer マネージャーの初期化に失敗しました。"},
        {"forward instances", meshes + 2, u"ForwardRenderer マネージャーの初期化に失敗しました。"},
        {"forward line indices", meshes + 5, u"ForwardRenderer マネージャーの初期化に失敗しました。"},
        {"shadow instances", meshes + 6, u"ShadowRenderer マネージャーの初期化に失敗しました。"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::Render3DEngine engine;
        engine.recorder().failAfter(gpu::Call::CreateBuffer, c.passing);
        EXPECT_FALSE(engine.start());
        EXPECT_EQ(engine.linesOf(LogLevel::Fail, c.line), 1);
        // The model component comes after the renderers, so its failure line must not appear when
        // one of them has ended the start.
        EXPECT_EQ(engine.linesOf(LogLevel::Fail, u"Model マネージャーの初期化に失敗しました。"), 0);
    }
}

} // namespace
} // namespace sorv
