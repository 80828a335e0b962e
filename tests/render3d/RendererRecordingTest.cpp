// The renderers' recording on the recording back end: forward billboards
// split at the instance segment, a quad of too few indices, the light
// slots and the ambient colour's round trip; the deferred lighting shader
// of each fog type and the post-process mode the pass after 3D follows.
#include "Render3DEngine.hpp"

#include "engine/graphics/CD3D11Shader.hpp"
#include "engine/render3d/CD3D11DeferredRenderer.hpp"
#include "engine/render3d/CD3D11ForwardRenderer.hpp"
#include "engine/render3d/MeshData.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace sorv {
namespace {

using E = SorvantEngine;

constexpr InstanceBatchLimits FourAtATime{4, 8, 64};

void SmallForwardBatches(test::TestEngine& test)
{
    test.factories.set<IForwardRenderer>([] { return new CD3D11ForwardRenderer(FourAtATime); });
}

class ForwardRendererTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(engine.start()); }
    CD3D11ForwardRenderer& forward() { return static_cast<CD3D11ForwardRenderer&>(*E::GetForwardRenderer()); }

    // The instance counts of the instanced draws of six indices (billboards).
    std::vector<uint32> billboardDraws()
    {
        std::vector<uint32> counts;
        for (const Command3D& c : forward().commands().commands())
        {
            if (c.kind == static_cast<int32>(ForwardKind::Draw) && c.payload[0] == 0 && c.payload[1] == 6)
            {
                counts.push_back(c.payload[2]);
            }
        }
        return counts;
    }

    test::Render3DEngine engine{SmallForwardBatches};
};

TEST_F(ForwardRendererTest, BillboardsSplitIntoDrawsOfOneSegmentAndFollowTheCamera)
{
    Array<BillboardInstance> billboards(12);
    for (std::size_t i = 0; i < billboards.size(); ++i)
    {
        billboards[i].position = Float4(float(i), 0, 0, 1);
        billboards[i].width = 2;
        billboards[i].height = 3;
    }
    // From 2, a count past the end: ten billboards in draws of 4, 4, 2.
    forward().drawBillboards(Mesh(), billboards, 2, 100, {});
    EXPECT_THAT(billboardDraws(), testing::ElementsAre(4, 4, 2));

    // Width and height scale the camera's right and up axes; the position
    // is the last row. The ring of eight holds segments at 0 and 4, and the
    // third wraps to 0: instance 2 is still billboard 4.
    const auto facing = forward().getCamera().cameraMatrix();
    ASSERT_TRUE(facing.has_value());
    EXPECT_TRUE(E::GetGraphics()->flush());
    Mat4x4 first;
    const std::span<std::uint8_t> ring = platform::gpu::RecordedMemory(*forward().instanceMatrices());
    ASSERT_GE(ring.size(), 3 * sizeof(first));
    std::memcpy(&first, ring.data() + 2 * sizeof(first), sizeof(first));
    EXPECT_EQ(first.rows[0].x, facing->rows[0].x * 2);
    EXPECT_EQ(first.rows[1].y, facing->rows[1].y * 3);
    EXPECT_EQ(first.rows[2], facing->rows[2]);
    EXPECT_EQ(first.rows[3], Float4(4, 0, 0, 1));
}

TEST_F(ForwardRendererTest, BillboardsPastTheArrayOrOnAMeshOfFewerThanSixIndicesDrawNothing)
{
    Array<BillboardInstance> billboards(3);
    forward().drawBillboards(Mesh(), billboards, 3, 1, {});
    forward().drawBillboards(Mesh(), Array<BillboardInstance>(), 0, 1, {});
    MeshData triangle;
    triangle.vertices.resize(3);
    triangle.indices = {0, 1, 2};
    const Mesh small(triangle);
    ASSERT_EQ(small.indexCount(), 3u);
    forward().drawBillboards(small, billboards, 0, 3, {});
    EXPECT_TRUE(billboardDraws().empty());
    EXPECT_TRUE(forward().isEmpty());
}

TEST_F(ForwardRendererTest, LightSlotsAmbientAndFog)
{
    Light point;
    point.type = static_cast<int32>(LightType::Point);
    point.position = {1, 2, 3};
    forward().setLight(3, point);
    EXPECT_EQ(forward().getLight(3), point);
    EXPECT_EQ(forward().getLight(0), Light());
    forward().setLight(4, point);
    EXPECT_EQ(forward().getLight(4).type, static_cast<int32>(LightType::Off));
    EXPECT_EQ(engine.linesOf(LogLevel::Warning, u"ForwardRenderer::setLight() : ライト番号 4 は 0-3 の範囲外です。"),
              1);

    forward().setAmbientColor(ColorF(0.5, 0.25, 1.0, 0.75));
    const ColorF back = forward().getAmbientColor();
    EXPECT_NEAR(back.r, 0.5, 1e-6);
    EXPECT_NEAR(back.g, 0.25, 1e-6);
    EXPECT_NEAR(back.b, 1.0, 1e-6);
    EXPECT_NEAR(back.a, 0.75, 1e-6);

    // A frame of fog changes only: nothing drawn, the last fog is the next
    // frame's only one.
    FogParameters first;
    first.type = 1;
    FogParameters last;
    last.type = 2;
    forward().setFog(first);
    forward().setFog(last);
    EXPECT_TRUE(forward().isEmpty());
    forward().reset();
    EXPECT_EQ(forward().commands().fogs().size(), 1u);
    EXPECT_EQ(forward().getFog(), last);
}

// The shader component with the built-in pixel shaders chosen written to
// the journal.
class JournaledShaders final : public CD3D11Shader
{
public:
    explicit JournaledShaders(test::FakeJournal& journal) : m_journal(journal) {}
    void setBuiltinPS(uint32 index) override
    {
        m_journal.call("PS " + std::to_string(index));
        CD3D11Shader::setBuiltinPS(index);
    }

private:
    test::FakeJournal& m_journal;
};

TEST(DeferredFog, ATypeOutsideNoneToHeightLightsAsNone)
{
    test::Render3DEngine engine(
        [](test::TestEngine& test)
        { test.factories.set<ISorvantShader>([&test] { return new JournaledShaders(test.journal); }); });
    ASSERT_TRUE(engine.start());
    IDeferredRenderer& deferred = *E::GetDeferredRenderer();
    for (const auto& [type, shader] : {std::pair{-1, 14}, {5, 14}, {1, 15}, {4, 18}, {0, 14}})
    {
        SCOPED_TRACE(type);
        FogParameters fog;
        fog.type = type;
        deferred.setSceneParameters(fog);
        engine.test.journal.clear();
        deferred.renderLighting(false);
        EXPECT_THAT(engine.test.journal.calls(), testing::ElementsAre("PS " + std::to_string(shader)));
    }
}

TEST(DeferredPostProcess, ThePassAfter3DFollowsTheDeferredMode)
{
    test::Render3DEngine engine(
        [](test::TestEngine& test)
        { test.factories.set<ISorvantShader>([&test] { return new JournaledShaders(test.journal); }); });
    ASSERT_TRUE(engine.start());
    IDeferredRenderer& deferred = *E::GetDeferredRenderer();
    for (const auto& [mode, shader] : {std::pair{1, 24}, {0, 23}, {7, 26}})
    {
        SCOPED_TRACE(mode);
        deferred.setPostProcessMode(mode);
        deferred.drawMesh(Mesh(), 0, 36, {}, Mat4x4::Identity(), ColorF(1, 1, 1));
        engine.test.journal.clear();
        EXPECT_TRUE(E::GetGraphics()->flush());
        // Geometry, lighting, composition, then the pass after 3D.
        const std::vector<std::string> chosen = engine.test.journal.calls();
        ASSERT_GE(chosen.size(), 4u);
        EXPECT_EQ(chosen[3], "PS " + std::to_string(shader));
    }
}

} // namespace
} // namespace sorv
