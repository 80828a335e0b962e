// Constant buffers on the recording back end: their size limit, the buffer
// made at the first update, uploads of exactly the set size, and a new size
// after the buffer exists.
#include "RecordingGraphics.hpp"

#include "engine/graphics/ConstantBufferBase.hpp"

#include <gmock/gmock.h>

#include <array>
#include <numeric>

namespace sorv {
namespace {

namespace gpu = platform::gpu;

// Starts the recording graphics before each test, so the tests can count device calls and read the
// memory behind a buffer.
class ConstantBufferTest : public test::RecordingGraphics
{
protected:
    void SetUp() override { start(); }

    // Gives N consecutive values from first on, so bytes<32>(50) holds 50 to 81. Each upload
    // starts at a different value, and the first byte found in memory tells which upload it came
    // from.
    template <std::size_t N> static std::array<uint8, N> bytes(uint8 first)
    {
        std::array<uint8, N> data{};
        std::iota(data.begin(), data.end(), first);
        return data;
    }

    // Returns a copy of the recorded memory. The buffer must exist already, as the pointer from
    // getBuffer is dereferenced.
    static std::vector<uint8> memoryOf(const ConstantBufferBase& buffer)
    {
        const std::span<uint8> memory = gpu::RecordedMemory(*buffer.getBuffer());
        return {memory.begin(), memory.end()};
    }
};

TEST_F(ConstantBufferTest, SizesUpTo65536BytesAreTaken)
{
    ConstantBufferBase buffer;
    EXPECT_EQ(buffer.size(), 0u);
    EXPECT_TRUE(buffer.setSize(65536));
    EXPECT_FALSE(buffer.setSize(65537));
    // The refused 65537 leaves the size set before it in place.
    EXPECT_EQ(buffer.size(), 65536u);
}

// Follows one buffer through creation, an upload, a refused upload and an upload through a copy,
// with the call counts showing what reached the device.
TEST_F(ConstantBufferTest, TheFirstUpdateMakesTheBufferAndOnlyTheSetSizeUploads)
{
    ConstantBufferBase buffer;
    ASSERT_TRUE(buffer.setSize(32));
    const auto data = bytes<32>(1);
    ASSERT_TRUE(buffer.update(data.data(), 32));
    ASSERT_EQ(recorder().count(gpu::Call::CreateBuffer), 1);
    const gpu::BufferDesc& desc = buffer.getBuffer()->desc();
    EXPECT_EQ(desc.byteWidth, 32u);
    EXPECT_EQ(desc.usage, gpu::Usage::Dynamic);
    EXPECT_EQ(desc.bindFlags, gpu::BindFlag::ConstantBuffer);
    EXPECT_EQ(desc.cpuAccessFlags, gpu::CpuAccess::Write);
    ASSERT_EQ(recorder().count(gpu::Call::Map), 1);
    // WriteDiscard gives up the old contents, so an update has to write the whole buffer; a
    // shorter one would leave the rest undefined.
    EXPECT_EQ(recorder().calls(gpu::Call::Map)[0].values[1], static_cast<double>(gpu::MapType::WriteDiscard));
    EXPECT_EQ(memoryOf(buffer), std::vector<uint8>(data.begin(), data.end()));

    // Another byte count maps nothing and keeps the contents.
    const auto other = bytes<16>(100);
    EXPECT_FALSE(buffer.update(other.data(), 16));
    EXPECT_EQ(recorder().count(gpu::Call::Map), 1);
    // Still the 1 of the first upload, not the 100 of the refused one.
    EXPECT_EQ(memoryOf(buffer)[0], 1);

    // Copies share the one buffer.
    ConstantBufferBase copy = buffer;
    const auto again = bytes<32>(50);
    ASSERT_TRUE(copy.update(again.data(), 32));
    EXPECT_EQ(recorder().count(gpu::Call::CreateBuffer), 1);
    // Written through the copy and read through the original.
    EXPECT_EQ(memoryOf(buffer)[0], 50);
}

// The unsized buffer is refused before any device call, while the sized one reaches the device and
// fails there.
TEST_F(ConstantBufferTest, WithoutASizeOrADeviceBufferNothingUploads)
{
    ConstantBufferBase unsized;
    const auto data = bytes<16>(0);
    EXPECT_FALSE(unsized.update(data.data(), 16));
    EXPECT_FALSE(unsized.getBuffer());
    EXPECT_EQ(recorder().count(gpu::Call::CreateBuffer), 0);

    ConstantBufferBase buffer;
    ASSERT_TRUE(buffer.setSize(16));
    // Each fail call makes one later call fail. The first update stops at CreateBuffer, the second
    // creates the buffer and stops at Map, and the third goes through.
    recorder().fail(gpu::Call::CreateBuffer);
    EXPECT_FALSE(buffer.update(data.data(), 16));
    recorder().fail(gpu::Call::Map);
    EXPECT_FALSE(buffer.update(data.data(), 16));
    // Both were tried again.
    EXPECT_EQ(recorder().count(gpu::Call::CreateBuffer), 2);
    EXPECT_TRUE(buffer.update(data.data(), 16));
}

// A device buffer cannot grow, so a new size needs a new buffer, which the next update makes.
TEST_F(ConstantBufferTest, ANewSizeAfterTheBufferExistsMakesItAgainAtThatSize)
{
    ConstantBufferBase buffer;
    ASSERT_TRUE(buffer.setSize(16));
    const auto small = bytes<16>(0);
    ASSERT_TRUE(buffer.update(small.data(), 16));
    const auto first = buffer.getBuffer();

    // Kept at its first size, the buffer would take 64 bytes into 16.
    ASSERT_TRUE(buffer.setSize(64));
    const auto large = bytes<64>(7);
    ASSERT_TRUE(buffer.update(large.data(), 64));
    EXPECT_NE(buffer.getBuffer(), first);
    EXPECT_EQ(buffer.getBuffer()->desc().byteWidth, 64u);
    EXPECT_EQ(memoryOf(buffer), std::vector<uint8>(large.begin(), large.end()));
    // The same size again keeps the buffer.
    ASSERT_TRUE(buffer.setSize(64));
    // Two creations in all, one at 16 bytes and one at 64; setting 64 again adds none, neither
    // here nor at the update that follows.
    EXPECT_EQ(recorder().count(gpu::Call::CreateBuffer), 2);
    ASSERT_TRUE(buffer.update(large.data(), 64));
    EXPECT_EQ(recorder().count(gpu::Call::CreateBuffer), 2);
}

} // namespace
} // namespace sorv
