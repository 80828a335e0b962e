// The mesh component and Mesh handles on the recording back end: device
// buffers from the data, refused data, rewrites, binding and handle life.
#include "Render3DEngine.hpp"

#include "engine/render3d/Mesh.hpp"
#include "engine/render3d/MeshData.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <set>

namespace sorv {
namespace {

namespace gpu = platform::gpu;

// Empty data and failed creation have different lines, so the tests can tell which check refused a
// mesh.
constexpr char16_t EmptyDataLine[] = u"CMeshD3D11: 空の MeshData から Mesh を作成することはできません。";
constexpr char16_t CreationFailedLine[] = u"CMeshD3D11: Mesh の作成に失敗しました。";

// The front of the upright plane.
MeshData QuadData()
{
    // Corners in the order top left, top right, bottom left, bottom right. The two triangles share
    // the edge 1-2. Valid indices are 0 to 3, which makes 4 the first bad one in the tests below.
    MeshData data;
    data.vertices = {{{-1, 1, 0}, {0, 0, -1}, {0, 0}},
                     {{1, 1, 0}, {0, 0, -1}, {1, 0}},
                     {{-1, -1, 0}, {0, 0, -1}, {0, 1}},
                     {{1, -1, 0}, {0, 0, -1}, {1, 1}}};
    data.indices = {0, 1, 2, 2, 1, 3};
    return data;
}

// The sizes are compared first, so memcmp runs only when both ranges have the same length and
// cannot read past the shorter one.
template <class T> bool HoldsBytes(gpu::Buffer& buffer, const Array<T>& values)
{
    const std::span<std::uint8_t> memory = gpu::RecordedMemory(buffer);
    return memory.size() == values.size() * sizeof(T) && std::memcmp(memory.data(), values.data(), memory.size()) == 0;
}

class MeshComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(engine.start());
        // The start makes buffers and may log lines of its own. Clearing both lets each test count
        // from zero.
        engine.recorder().clear();
        engine.test.log.clear();
    }

    // The buffers the id binds.
    std::pair<std::shared_ptr<gpu::Buffer>, std::shared_ptr<gpu::Buffer>> buffersOf(uint32 id)
    {
        // Binding is how the test reaches the buffers. It also leaves this mesh as the bound one,
        // whose stride, offset and format a test can then read from engine.bound().
        engine.meshes().bind(id);
        return {engine.bound().vertexBuffers[0].buffer, engine.bound().indexBuffer.buffer};
    }

    test::Render3DEngine engine;
};

TEST_F(MeshComponentTest, CreationMakesBothBuffersFromTheData)
{
    const MeshData data = QuadData();
    for (bool dynamic : {false, true})
    {
        SCOPED_TRACE(dynamic ? "dynamic" : "immutable");
        const uint32 id = engine.meshes().create(data, dynamic);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(engine.meshes().vertexCount(id), 4u);
        EXPECT_EQ(engine.meshes().indexCount(id), 6u);
        EXPECT_EQ(engine.meshes().bounds(id), data.bounds());

        const auto [vertices, indices] = buffersOf(id);
        ASSERT_TRUE(vertices && indices);
        // Direct3D 11 lets the CPU write to a dynamic buffer only if it was made with write
        // access, and an immutable buffer may have no CPU access at all, so the two values change
        // together.
        const gpu::Usage usage = dynamic ? gpu::Usage::Dynamic : gpu::Usage::Immutable;
        const uint32 cpuAccess = dynamic ? gpu::CpuAccess::Write : 0;
        // 4 vertices x 32 bytes, each vertex being 8 floats: position, normal and texture
        // coordinates.
        EXPECT_EQ(vertices->desc().byteWidth, 128u);
        EXPECT_EQ(vertices->desc().usage, usage);
        EXPECT_EQ(vertices->desc().bindFlags, gpu::BindFlag::VertexBuffer);
        EXPECT_EQ(vertices->desc().cpuAccessFlags, cpuAccess);
        EXPECT_EQ(vertices->desc().miscFlags, 0u);
        EXPECT_EQ(vertices->desc().structureByteStride, 0u);
        // 6 indices x 4 bytes.
        EXPECT_EQ(indices->desc().byteWidth, 24u);
        EXPECT_EQ(indices->desc().usage, usage);
        EXPECT_EQ(indices->desc().bindFlags, gpu::BindFlag::IndexBuffer);
        EXPECT_EQ(indices->desc().cpuAccessFlags, cpuAccess);
        EXPECT_TRUE(HoldsBytes(*vertices, data.vertices));
        EXPECT_TRUE(HoldsBytes(*indices, data.indices));
        EXPECT_EQ(engine.bound().vertexBuffers[0].stride, 32u);
        EXPECT_EQ(engine.bound().vertexBuffers[0].offset, 0u);
        EXPECT_EQ(engine.bound().indexBuffer.format, gpu::Format::R32_Uint);
        EXPECT_EQ(engine.bound().indexBuffer.offset, 0u);
    }
    // Two meshes with two buffers each, counted since SetUp cleared the recorder.
    EXPECT_EQ(engine.recorder().count(gpu::Call::CreateBuffer), 4);
}

TEST_F(MeshComponentTest, RefusedDataGivesTheNullBox)
{
    MeshData noIndices = QuadData();
    noIndices.indices.clear();
    MeshData noVertices = QuadData();
    noVertices.vertices.clear();
    MeshData pastTheVertices = QuadData();
    // One past the last vertex: the quad has four, numbered 0 to 3.
    pastTheVertices.indices[4] = 4;
    MeshData noIndex = QuadData();
    // The largest index is a case of its own, because a check that added one to it would wrap
    // round to 0 and let it through.
    noIndex.indices[0] = 0xFFFFFFFF;
    const struct
    {
        const char* name;
        // The rows that pass QuadData() bind this reference to a temporary. Initialising the
        // aggregate with braces extends its life to that of the array.
        const MeshData& data;
        // The number of buffers that succeed before the failing one: 0 fails the vertex buffer, 1
        // the index buffer. Without a value no failure is scripted.
        std::optional<int> failingBuffer;
        const char16_t* line;
    } cases[] = {
        {"no indices", noIndices, std::nullopt, EmptyDataLine},
        {"no vertices", noVertices, std::nullopt, EmptyDataLine},
        {"an index past the vertices", pastTheVertices, std::nullopt, CreationFailedLine},
        {"the index 0xFFFFFFFF", noIndex, std::nullopt, CreationFailedLine},
        {"the vertex buffer fails", QuadData(), 0, CreationFailedLine},
        {"the index buffer fails", QuadData(), 1, CreationFailedLine},
    };
    const MeshBounds nullBounds = engine.meshes().bounds(0);
    EXPECT_EQ(nullBounds.size, Vec3(3, 3, 3));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine.test.log.clear();
        if (c.failingBuffer)
        {
            engine.recorder().failAfter(gpu::Call::CreateBuffer, *c.failingBuffer);
        }
        const int creations = engine.creations();
        const Mesh mesh(c.data);
        EXPECT_EQ(mesh.id(), 0u);
        // A refused mesh still counts as a creation.
        EXPECT_EQ(engine.creations(), creations + 1);
        EXPECT_EQ(engine.linesOf(LogLevel::Fail, c.line), 1);
        EXPECT_EQ(engine.log().lines().size(), 1u);
        // The null mesh draws in its place: the 3 x 3 x 3 box.
        EXPECT_EQ(mesh.indexCount(), 36u);
        // The box has 4 vertices on each of its 6 faces, so 24.
        EXPECT_EQ(engine.meshes().vertexCount(mesh.id()), 24u);
        engine.recorder().fail(gpu::Call::CreateBuffer, 0);
    }
}

// An update must match the mesh's exact element count and keep its indices in range. Otherwise it
// returns false and the old contents stay.
TEST_F(MeshComponentTest, DynamicMeshesAreRewrittenWholeOrNotAtAll)
{
    const MeshData data = QuadData();
    const uint32 immutable = engine.meshes().create(data, false);
    const uint32 dynamic = engine.meshes().create(data, true);
    MeshData changed = data;
    for (MeshVertex& vertex : changed.vertices)
    {
        // Moves each vertex off the plane z = 0, so the new bytes cannot be mistaken for the old
        // ones.
        vertex.position.z = 5.0f;
    }
    changed.indices = {3, 1, 2, 2, 1, 0};
    Array<MeshVertex> oneMore = changed.vertices;
    oneMore.push_back({});
    Array<uint32> oneFewer = changed.indices;
    oneFewer.pop_back();
    Array<uint32> pastTheVertices = changed.indices;
    pastTheVertices[0] = 4;
    Array<uint32> noIndex = changed.indices;
    noIndex[0] = 0xFFFFFFFF;

    // Fetched once, before any update: the later comparisons read these same buffers, so they also
    // prove that a rewrite fills the existing buffer and does not replace it.
    const auto [vertexBuffer, indexBuffer] = buffersOf(dynamic);
    const struct
    {
        const char* name;
        uint32 id;
        // In each row one of the two pointers is set and the other null; the set one picks
        // updateVertices or updateIndices.
        const Array<MeshVertex>* vertices;
        const Array<uint32>* indices;
        bool wait;
        bool failMap;
        bool rewritten;
    } cases[] = {
        {"immutable vertices", immutable, &changed.vertices, nullptr, true, false, false},
        {"immutable indices", immutable, nullptr, &changed.indices, true, false, false},
        {"one vertex more", dynamic, &oneMore, nullptr, true, false, false},
        {"one index fewer", dynamic, nullptr, &oneFewer, true, false, false},
        {"an index past the vertices", dynamic, nullptr, &pastTheVertices, true, false, false},
        {"the index 0xFFFFFFFF", dynamic, nullptr, &noIndex, true, false, false},
        {"a failed map", dynamic, &changed.vertices, nullptr, false, true, false},
        {"vertices, waiting", dynamic, &changed.vertices, nullptr, true, false, true},
        {"indices, not waiting", dynamic, nullptr, &changed.indices, false, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine.recorder().clear();
        if (c.failMap)
        {
            engine.recorder().fail(gpu::Call::Map);
        }
        const bool updated = c.vertices ? engine.meshes().updateVertices(c.id, *c.vertices, c.wait)
                                        : engine.meshes().updateIndices(c.id, *c.indices, c.wait);
        EXPECT_EQ(updated, c.rewritten);
        if (c.rewritten)
        {
            // An assertion, because the next line reads the first recorded Map call and needs it
            // to exist.
            ASSERT_EQ(engine.recorder().count(gpu::Call::Map), 1);
            const std::vector<double> map = engine.recorder().calls(gpu::Call::Map)[0].values;
            // WriteDiscard gives up the old contents, so the whole buffer has to be written again.
            // This is why a shorter or longer array is refused.
            EXPECT_EQ(map[1], static_cast<double>(gpu::MapType::WriteDiscard));
            // Waiting maps with no flag. Not waiting passes DoNotWait, with which Map fails when
            // the GPU still uses the buffer.
            EXPECT_EQ(map[2], c.wait ? 0.0 : static_cast<double>(gpu::MapFlag::DoNotWait));
            EXPECT_EQ(engine.recorder().count(gpu::Call::Unmap), 1);
            EXPECT_TRUE(c.vertices ? HoldsBytes(*vertexBuffer, *c.vertices) : HoldsBytes(*indexBuffer, *c.indices));
        }
        else if (!c.failMap)
        {
            // Bad updates are refused before the buffer is touched. The failed map is left out,
            // since that row does reach Map.
            EXPECT_EQ(engine.recorder().count(gpu::Call::Map), 0);
        }
    }
    // The refusals left the first contents until the rewrites.
    EXPECT_TRUE(HoldsBytes(*vertexBuffer, changed.vertices));
    EXPECT_EQ(engine.meshes().vertexCount(dynamic), 4u);
    // Refused updates report only through their return value, unlike refused creations, which log
    // a line.
    EXPECT_TRUE(engine.log().lines().empty());
}

TEST_F(MeshComponentTest, TheLastHandleReleasesItsMesh)
{
    const MeshData data = QuadData();
    const int releases = engine.releases();
    auto first = std::make_unique<Mesh>(data);
    const uint32 id = first->id();
    ASSERT_NE(id, 0u);
    // The copy shares the id, so destroying the first handle must release nothing. The index count
    // of 6 below shows that the mesh is still there.
    auto copy = std::make_unique<Mesh>(*first);
    first.reset();
    EXPECT_EQ(engine.releases(), releases);
    EXPECT_EQ(engine.meshes().indexCount(id), 6u);
    copy.reset();
    EXPECT_EQ(engine.releases(), releases + 1);
    // The id now answers as the null mesh.
    EXPECT_EQ(engine.meshes().indexCount(id), 36u);
    // The null mesh is never released.
    {
        // A default handle holds the null id; leaving the scope destroys it.
        const Mesh null;
    }
    EXPECT_EQ(engine.releases(), releases + 1);
}

// Uses no fixture, because the engine has to be destroyed in the middle of the test while the
// handle lives on.
TEST(MeshHandle, OutlivingTheEngineReleasesNothing)
{
    std::optional<Mesh> kept;
    {
        test::Render3DEngine engine;
        ASSERT_TRUE(engine.start());
        kept.emplace(MeshData::Box(1.0, false));
        ASSERT_NE(kept->id(), 0u);
    }
    // With the engine gone there is not even a null mesh to answer, so the count is 0 and not 36.
    EXPECT_EQ(kept->indexCount(), 0u);
    // Runs the handle's destructor with no engine left to release the mesh to.
    kept.reset();
    // Without an engine a mesh cannot be made: the null id.
    EXPECT_EQ(Mesh(MeshData::Box(1.0, false)).id(), 0u);
}

TEST_F(MeshComponentTest, PrimitivesAreTheSevenBuiltInShapes)
{
    // Shapes 0 and 6 have 12 indices and 8 vertices, twice those of the one-sided quad in
    // QuadData.
    const uint32 indexCounts[] = {12, 36, 6912, 378, 756, 378, 12};
    const uint32 vertexCounts[] = {8, 24, 1225, 128, 256, 192, 8};
    std::set<uint32> ids;
    for (uint32 index = 0; index < 7; ++index)
    {
        SCOPED_TRACE(index);
        const Mesh& mesh = engine.primitives().getMesh(index);
        EXPECT_NE(mesh.id(), 0u);
        ids.insert(mesh.id());
        EXPECT_EQ(mesh.indexCount(), indexCounts[index]);
        EXPECT_EQ(engine.meshes().vertexCount(mesh.id()), vertexCounts[index]);
    }
    // A set drops duplicates, so seven entries prove that no two primitives share a mesh.
    EXPECT_EQ(ids.size(), 7u);
    // The planes: 0 lies in x-z, 6 upright in x-y.
    EXPECT_EQ(engine.meshes().bounds(engine.primitives().getMesh(0).id()).size, Vec3(1, 0, 1));
    EXPECT_EQ(engine.meshes().bounds(engine.primitives().getMesh(6).id()).size, Vec3(1, 1, 0));
    EXPECT_EQ(engine.meshes().bounds(engine.primitives().getMesh(1).id()).size, Vec3(1, 1, 1));
    // 7 is the first index past the shapes and 0xFFFFFFFF the largest possible; both give the null
    // mesh.
    EXPECT_EQ(engine.primitives().getMesh(7).id(), 0u);
    EXPECT_EQ(engine.primitives().getMesh(0xFFFFFFFF).id(), 0u);
}

} // namespace
} // namespace sorv
