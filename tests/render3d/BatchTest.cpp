// The instance and line batches with small capacities injected: where
// segments start, where their uploads are recorded, how the rings are
// mapped and filled over frames, and what a failed map leaves.
#include "Render3DEngine.hpp"

#include "engine/render3d/ForwardCommandList.hpp"
#include "engine/render3d/InstanceBatch.hpp"
#include "engine/render3d/LineBatch.hpp"
#include "engine/render3d/Renderer3DCommandList.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace sorv {
namespace {

namespace gpu = platform::gpu;

// Four instances to a segment, six in the ring and twelve in a frame. The ring holds one full
// segment but not two, so a handful of instances reaches both an append and a wrap.
constexpr InstanceBatchLimits SmallInstances{4, 6, 12};
// A segment ends at four vertices or six indices, whichever comes first; the rings hold six
// vertices and eight indices.
constexpr LineBatchLimits SmallLines{4, 6, 6, 8, 12};

// The instance's matrix carries its number in every element.
Mat4x4 Numbered(float n)
{
    Mat4x4 m;
    for (Float4& row : m.rows)
    {
        row = Float4(n, n, n, n);
    }
    return m;
}

// Starts the recording engine anew for each test and gives helpers that fill a batch with numbered
// instances and read them back from the recorded buffers, so a test can tell which instance landed
// in which ring slot.
class BatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(engine.start());
        // Drops whatever the engine's start recorded, so that the counts and map types a test
        // reads are its own.
        engine.recorder().clear();
    }

    gpu::Device& device() { return *SorvantEngine::GetGraphics()->getDevice().getDevice(); }
    gpu::DeviceContext& context() { return *SorvantEngine::GetGraphics()->getDevice().getContext(); }

    // Reserves instances one reservation at a time, numbering them on.
    void addInstances(InstanceBatch& batch, Command3DList& list, std::initializer_list<uint32> counts)
    {
        for (uint32 count : counts)
        {
            Mat4x4* matrices = nullptr;
            Float4* colors = nullptr;
            // A failed ASSERT leaves only this helper; the calling test runs on.
            ASSERT_TRUE(batch.reserve(count, list, &matrices, &colors));
            for (uint32 i = 0; i < count; ++i)
            {
                matrices[i] = Numbered(static_cast<float>(m_numbered));
                colors[i] = Float4(static_cast<float>(m_numbered), 0, 0, 1);
                ++m_numbered;
                // One draw of the same range for each instance: neighbouring ones merge into a
                // single command, whose instance count then shows how many lie together in a
                // segment.
                list.recordDraw(0, 3, 0, 0);
            }
        }
    }

    // The numbers the ring holds at each instance, in its matrices and in
    // its colours.
    static std::vector<float> MatrixRing(const InstanceBatch& batch)
    {
        std::vector<float> numbers;
        const std::span<std::uint8_t> matrices = gpu::RecordedMemory(*batch.matrixBuffer());
        for (std::size_t i = 0; i < matrices.size() / sizeof(Mat4x4); ++i)
        {
            Mat4x4 m;
            std::memcpy(&m, matrices.data() + i * sizeof(Mat4x4), sizeof(m));
            // The last of the matrix's sixteen floats, so a copy that stopped short would show up
            // as a wrong number.
            numbers.push_back(m.rows[3].w);
        }
        return numbers;
    }
    static std::vector<float> ColorRing(const InstanceBatch& batch)
    {
        std::vector<float> numbers;
        const std::span<std::uint8_t> colors = gpu::RecordedMemory(*batch.colorBuffer());
        for (std::size_t i = 0; i < colors.size() / sizeof(Float4); ++i)
        {
            Float4 c;
            std::memcpy(&c, colors.data() + i * sizeof(Float4), sizeof(c));
            numbers.push_back(c.x);
        }
        return numbers;
    }

    // The kinds of the list after its reset, as letters: U upload, D draw.
    static std::string Shape(const Renderer3DCommandList& list, std::size_t from)
    {
        std::string shape;
        for (std::size_t i = from; i < list.commands().size(); ++i)
        {
            const int32 kind = list.commands()[i].kind;
            // These are the numbers of Renderer3DCommandList. In the forward list 4 is the ambient
            // colour and 9 the draw, so this helper does not fit that list.
            shape += kind == 1 ? 'U' : kind == 4 ? 'D' : '.';
        }
        return shape;
    }

    // The map types of the calls recorded since the last clear.
    std::vector<gpu::MapType> mapTypes()
    {
        std::vector<gpu::MapType> types;
        for (const gpu::CallRecord& call : engine.recorder().calls(gpu::Call::Map))
        {
            // The recorder keeps the map type as the second value of a Map call.
            types.push_back(static_cast<gpu::MapType>(call.values[1]));
        }
        return types;
    }

    test::Render3DEngine engine;

private:
    // Starts at 1 so that 0 marks a ring slot not yet written. It runs on over batch.reset(),
    // which gives every instance of a test its own number across frames.
    int m_numbered = 1;
};

TEST_F(BatchTest, InstanceBuffersAreDynamicAndMadeWithoutData)
{
    InstanceBatch batch(SmallInstances);
    ASSERT_TRUE(batch.init(device()));
    const gpu::BufferDesc matrices = batch.matrixBuffer()->desc();
    const gpu::BufferDesc colors = batch.colorBuffer()->desc();
    // The ring's capacity sets the size, not the segment's or the frame's: 6 matrices of 64 bytes
    // are 384 bytes, 6 colours of 16 bytes are 96.
    EXPECT_EQ(matrices.byteWidth, 6u * 64u);
    EXPECT_EQ(colors.byteWidth, 6u * 16u);
    for (const gpu::BufferDesc& desc : {matrices, colors})
    {
        EXPECT_EQ(desc.usage, gpu::Usage::Dynamic);
        EXPECT_EQ(desc.bindFlags, gpu::BindFlag::VertexBuffer);
        EXPECT_EQ(desc.cpuAccessFlags, gpu::CpuAccess::Write);
    }
    // The program's sizes: 65,536 instances.
    InstanceBatch full;
    ASSERT_TRUE(full.init(device()));
    EXPECT_EQ(full.matrixBuffer()->desc().byteWidth, 4194304u);
    EXPECT_EQ(full.colorBuffer()->desc().byteWidth, 1048576u);

    batch.bind(context());
    const gpu::PipelineState& bound = context().state();
    // The batch fills slots 1 and 2 and leaves slot 0 as it found it.
    EXPECT_EQ(bound.vertexBuffers[0].buffer, nullptr);
    EXPECT_EQ(bound.vertexBuffers[1].buffer, batch.matrixBuffer());
    EXPECT_EQ(bound.vertexBuffers[1].stride, 64u);
    EXPECT_EQ(bound.vertexBuffers[2].buffer, batch.colorBuffer());
    EXPECT_EQ(bound.vertexBuffers[2].stride, 16u);

    // First the first buffer fails, then, after one success, the second. Either failure has to
    // make init() return false.
    engine.recorder().fail(gpu::Call::CreateBuffer);
    EXPECT_FALSE(batch.init(device()));
    engine.recorder().failAfter(gpu::Call::CreateBuffer, 1);
    EXPECT_FALSE(batch.init(device()));
}

TEST_F(BatchTest, SegmentsOpenWhereAReservationNoLongerFits)
{
    InstanceBatch batch(SmallInstances);
    ASSERT_TRUE(batch.init(device()));
    Renderer3DCommandList list(Renderer3DPass::Deferred);
    list.reset();
    const std::size_t prefix = list.commands().size();
    // The first four fill segment 0. The fifth opens one at 4, where the reservation of three
    // still fits exactly (1 + 3 = 4), and the last opens one at 8.
    addInstances(batch, list, {1, 1, 1, 1, 1, 3, 1});
    EXPECT_EQ(batch.segmentStarts(), (Array<uint32>{0, 4, 8}));
    EXPECT_EQ(batch.count(), 9u);
    // The first segment's upload is the reset's; each later one comes right
    // before the draw of the reservation that opened it.
    EXPECT_EQ(list.commands()[prefix - 1].kind, 1);
    // The two dots are the vertex and pixel modes, which the first draw after a reset records. An
    // upload between two draws keeps them from merging, so every segment has a draw of its own.
    EXPECT_EQ(Shape(list, prefix), "..DUDUD");
    // A draw's instances lie consecutively in their segment.
    EXPECT_EQ(list.commands()[prefix + 2].payload[2], 4u);
    // The single instance and the three reserved together merge into one draw of four.
    EXPECT_EQ(list.commands()[prefix + 4].payload[2], 4u);
    EXPECT_EQ(list.commands()[prefix + 6].payload[2], 1u);

    // A segment's worth at once, but not more.
    Mat4x4* matrices = nullptr;
    Float4* colors = nullptr;
    EXPECT_FALSE(batch.reserve(5, list, &matrices, &colors));
    // The frame's limit: 12 instances; one more leaves the batch as it was.
    EXPECT_TRUE(batch.reserve(3, list, &matrices, &colors));
    const std::size_t commands = list.commands().size();
    // Instances 8 to 11 fill the third segment, so this one would need a fourth. The frame's limit
    // has to be checked before a segment is opened, or an upload command with no instances behind
    // it would stay in the list.
    EXPECT_FALSE(batch.reserve(1, list, &matrices, &colors));
    EXPECT_EQ(batch.count(), 12u);
    EXPECT_EQ(batch.segmentStarts().size(), 3u);
    EXPECT_EQ(list.commands().size(), commands);

    batch.reset();
    EXPECT_TRUE(batch.isEmpty());
    // An empty batch already has its first segment, at 0. Its upload is recorded by the list's
    // reset, which is why no reservation records it.
    EXPECT_EQ(batch.segmentStarts(), (Array<uint32>{0}));
}

TEST_F(BatchTest, UploadsAppendToTheRingAndWrapWithADiscard)
{
    InstanceBatch batch(SmallInstances);
    ASSERT_TRUE(batch.init(device()));
    Renderer3DCommandList list(Renderer3DPass::Deferred);
    list.reset();

    // Frame 1: instances 1-4, then 5.
    addInstances(batch, list, {1, 1, 1, 1, 1});
    // upload() takes the segments in order, one per call, and returns the ring position of the
    // segment's first instance.
    EXPECT_EQ(batch.upload(context()), 0u);
    EXPECT_EQ(batch.upload(context()), 4u);
    EXPECT_EQ(batch.writePosition(), 5u);
    // Two segments times two buffers make four maps. Nothing wraps, so even the first write to the
    // new ring goes without a discard.
    EXPECT_EQ(mapTypes(), (std::vector{gpu::MapType::WriteNoOverwrite, gpu::MapType::WriteNoOverwrite,
                                       gpu::MapType::WriteNoOverwrite, gpu::MapType::WriteNoOverwrite}));
    // The sixth slot was not written and still holds 0.
    EXPECT_EQ(MatrixRing(batch), (std::vector<float>{1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(ColorRing(batch), MatrixRing(batch));
    batch.reset();
    list.reset();

    // Frame 2: instances 6-8 do not fit behind 5: the ring starts over.
    engine.recorder().clear();
    addInstances(batch, list, {3});
    // The write position is 5 and 5 + 3 = 8 exceeds the ring's 6, so the segment goes to 0 and
    // both buffers are mapped with a discard.
    EXPECT_EQ(batch.upload(context()), 0u);
    EXPECT_EQ(batch.writePosition(), 3u);
    EXPECT_EQ(mapTypes(), (std::vector{gpu::MapType::WriteDiscard, gpu::MapType::WriteDiscard}));
    // The recorded memory keeps 4 and 5 behind the new instances; this frame's segment covers
    // slots 0 to 2 only.
    EXPECT_EQ(MatrixRing(batch), (std::vector<float>{6, 7, 8, 4, 5, 0}));
    EXPECT_EQ(ColorRing(batch), MatrixRing(batch));
    EXPECT_EQ(engine.recorder().count(gpu::Call::Unmap), 2);
}

TEST_F(BatchTest, AFailedMapSkipsItsSegmentOnly)
{
    InstanceBatch batch(SmallInstances);
    ASSERT_TRUE(batch.init(device()));
    Renderer3DCommandList list(Renderer3DPass::Deferred);
    list.reset();
    // Segments of instances 1-2, 3-5 and 6-7.
    addInstances(batch, list, {2, 3, 2});
    ASSERT_EQ(batch.segmentStarts(), (Array<uint32>{0, 2, 5}));
    const struct
    {
        const char* name;
        // How many maps succeed before one fails. upload() maps the matrices first, so 0 hits the
        // matrices and 1 lets them through and hits the colours.
        int passingMaps;
    } cases[] = {{"the matrices", 0}, {"the colours", 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine.recorder().failAfter(gpu::Call::Map, c.passingMaps);
        // Its draws read from instance 0.
        EXPECT_EQ(batch.upload(context()), 0u);
        // A count of 0 disarms the recorder, so the next case and the upload after the loop start
        // with working maps.
        engine.recorder().fail(gpu::Call::Map, 0);
    }
    // The third segment still uploads its own instances, not the second's.
    EXPECT_EQ(batch.upload(context()), 0u);
    const std::vector<float> matrices = MatrixRing(batch);
    const std::vector<float> colors = ColorRing(batch);
    EXPECT_EQ(matrices[0], 6.0f);
    EXPECT_EQ(matrices[1], 7.0f);
    EXPECT_EQ(colors[0], 6.0f);
    EXPECT_EQ(colors[1], 7.0f);
    // Only the third segment's two instances moved the position. The failed segments took no room,
    // not even the one whose matrices had been mapped.
    EXPECT_EQ(batch.writePosition(), 2u);
}

TEST_F(BatchTest, LineSegmentsSplitOnVerticesAndOnIndices)
{
    // On vertices, 2 + 2 fills the segment's four and the third reservation opens one at vertex 4,
    // index 4. On indices, 4 + 4 exceeds six, so the second opens one at vertex 1, index 4, with
    // vertices to spare; the third then fits, as 4 + 2 = 6.
    const struct
    {
        const char* name;
        std::vector<std::pair<uint32, uint32>> reservations;
        Array<LineBatch::Placement> starts;
        // The base each reservation receives: its first vertex counted from the start of its
        // segment, so it returns to 0 when a segment opens.
        std::vector<uint32> bases;
    } cases[] = {
        {"on vertices", {{2, 2}, {2, 2}, {2, 2}}, {{0, 0}, {4, 4}}, {0, 2, 0}},
        {"on indices", {{1, 4}, {1, 4}, {1, 2}}, {{0, 0}, {1, 4}}, {0, 0, 1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LineBatch batch(SmallLines);
        ASSERT_TRUE(batch.init(device()));
        ForwardCommandList list;
        list.reset({640, 480});
        const std::size_t prefix = list.commands().size();
        std::vector<uint32> bases;
        for (const auto& [vertices, indices] : c.reservations)
        {
            LineVertex* v = nullptr;
            uint32* i = nullptr;
            uint32 base = 0;
            ASSERT_TRUE(batch.reserve(vertices, indices, list, &v, &i, &base));
            bases.push_back(base);
        }
        EXPECT_EQ(batch.segmentStarts(), c.starts);
        EXPECT_EQ(bases, c.bases);
        // Reserving records no draw. The one new command is the upload of the second segment.
        ASSERT_EQ(list.commands().size(), prefix + 1);
        EXPECT_EQ(list.commands().back().kind, 2);
        // The reset's own line upload is the first segment's.
        EXPECT_EQ(list.commands()[prefix - 1].kind, 2);
    }
}

TEST_F(BatchTest, LineUploadsPlaceEachSegmentInBothRings)
{
    LineBatch batch(SmallLines);
    ASSERT_TRUE(batch.init(device()));
    EXPECT_EQ(batch.vertexBuffer()->desc().byteWidth, 6u * 16u);
    EXPECT_EQ(batch.indexBuffer()->desc().byteWidth, 8u * 4u);
    EXPECT_EQ(batch.indexBuffer()->desc().bindFlags, gpu::BindFlag::IndexBuffer);
    ForwardCommandList list;
    list.reset({640, 480});

    const auto addLines = [&](uint32 count)
    {
        for (uint32 n = 0; n < count; ++n)
        {
            LineVertex* v = nullptr;
            uint32* i = nullptr;
            uint32 base = 0;
            ASSERT_TRUE(batch.reserve(2, 2, list, &v, &i, &base));
            v[0] = {{float(n), 0, 0}, Color(255, 0, 0)};
            v[1] = {{float(n), 1, 0}, Color(0, 255, 0)};
            // The base is relative to the segment, so the third line writes 0 and 1 again rather
            // than 4 and 5.
            i[0] = base;
            i[1] = base + 1;
        }
    };
    // Frame 1: two lines, then one in a segment of its own.
    addLines(3);
    // A placement is the first vertex and the first index of the segment in the two rings.
    EXPECT_EQ(batch.upload(context()), (LineBatch::Placement{0, 0}));
    EXPECT_EQ(batch.upload(context()), (LineBatch::Placement{4, 4}));
    // Its indices count from its own first vertex.
    const std::span<std::uint8_t> indexMemory = gpu::RecordedMemory(*batch.indexBuffer());
    uint32 written[6];
    std::memcpy(written, indexMemory.data(), sizeof(written));
    EXPECT_EQ(std::vector<uint32>(written, written + 6), (std::vector<uint32>{0, 1, 2, 3, 0, 1}));
    batch.reset();

    // Frame 2: four vertices fit behind none of the rings' fill: both wrap.
    engine.recorder().clear();
    // Frame 1 left six vertices and six indices in the rings. Four more of each would make ten,
    // over both the six vertices and the eight indices.
    addLines(2);
    EXPECT_EQ(batch.upload(context()), (LineBatch::Placement{0, 0}));
    EXPECT_EQ(mapTypes(), (std::vector{gpu::MapType::WriteDiscard, gpu::MapType::WriteDiscard}));
    batch.reset();

    // Frame 3: a failed map gives (0, 0) and skips that segment only.
    engine.recorder().clear();
    addLines(3);
    // Without a count one failure is armed, so the second upload maps normally.
    engine.recorder().fail(gpu::Call::Map);
    EXPECT_EQ(batch.upload(context()), (LineBatch::Placement{0, 0}));
    EXPECT_EQ(batch.upload(context()), (LineBatch::Placement{4, 4}));

    batch.bind(context());
    // Lines use slot 0 and leave slot 1 alone, the reverse of the instance batch. A vertex is
    // three floats and a four-byte colour, 16 bytes.
    EXPECT_EQ(context().state().vertexBuffers[0].buffer, batch.vertexBuffer());
    EXPECT_EQ(context().state().vertexBuffers[0].stride, 16u);
    EXPECT_EQ(context().state().vertexBuffers[1].buffer, nullptr);
    EXPECT_EQ(context().state().indexBuffer.buffer, batch.indexBuffer());
    EXPECT_EQ(context().state().indexBuffer.format, gpu::Format::R32_Uint);
}

TEST_F(BatchTest, AFrameOfStatesOnlyLeavesTheBatchesEmpty)
{
    InstanceBatch instances;
    LineBatch lines;
    ASSERT_TRUE(instances.init(device()));
    ASSERT_TRUE(lines.init(device()));
    ForwardCommandList list;
    list.reset({640, 480});
    list.setBlendState(BlendState::AddBlend);
    list.setFog(FogParameters());
    // Setting states touches only the list. The upload commands of its reset are there even so,
    // with both batches empty.
    EXPECT_TRUE(instances.isEmpty());
    EXPECT_TRUE(lines.isEmpty());
    LineVertex* v = nullptr;
    uint32* i = nullptr;
    uint32 base = 0;
    ASSERT_TRUE(lines.reserve(2, 2, list, &v, &i, &base));
    EXPECT_FALSE(lines.isEmpty());
    // One reservation larger than a segment is refused.
    Mat4x4* matrices = nullptr;
    Float4* colors = nullptr;
    EXPECT_FALSE(instances.reserve(65537, list, &matrices, &colors));
    // The largest reservation the default limits allow: 65,536 instances fill a whole segment.
    EXPECT_TRUE(instances.reserve(65536, list, &matrices, &colors));
}

} // namespace
} // namespace sorv
