// The texture rule of both sensors on the recording GPU back end: an empty
// texture is made at the picture's size and filled, one of the same size is
// filled, one of another size is left untouched.
#include "engine/graphics/DynamicTexture.hpp"
#include "engine/graphics/ISorvantTexture.hpp"
#include "engine/sensors/CKinectV1.hpp"
#include "platform/gpu/RecordingBackend.hpp"

#include "tests/graphics/GraphicsEngine.hpp"
#include "tests/sensors/FakeKinectV1Runtime.hpp"

#include <gtest/gtest.h>

#include <cstring>

using namespace sorv;
namespace gpu = sorv::platform::gpu;
using test::FakeKinectV1Runtime;

namespace {

// Holds one scripted sensor and one recording GPU back end for each test. The runtime is made from
// script in SetUp, while frame() adds pictures to script later, so both must keep working on this
// same object; it is declared before kinect and therefore outlives it.
class SensorTexturesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        backend = std::make_shared<gpu::RecordingBackend>();
        engine = std::make_unique<test::GraphicsEngine>(backend, gpu::NativeWindow{});
        ASSERT_TRUE(engine->graphics().init());
        kinect = std::make_unique<CKinectV1>(std::make_unique<FakeKinectV1Runtime>(script));
        ASSERT_TRUE(kinect->init());
        ASSERT_TRUE(kinect->start(0x4 | 0x10 | 0x40));
    }
    void TearDown() override
    {
        // Google Test calls TearDown even when an ASSERT in SetUp failed, so either pointer may
        // still be null here; reset() on a null unique_ptr does nothing. The sensor goes first,
        // while the engine is still there.
        kinect.reset();
        engine.reset();
    }

    // One frame of each stream: colour pixel (x, y) is B G R A (1, 2, 3, 0),
    // depth pixel i is (i % 200) millimetres of player i % 7.
    void frame()
    {
        FakeKinectV1Runtime::Frame color{640, 480, 640 * 4, std::vector<uint8>(640 * 480 * 4)};
        for (std::size_t i = 0; i < color.bytes.size(); i += 4)
        {
            // The source alpha is 0 on purpose: an alpha of 255 in the texture can then only come
            // from the conversion.
            std::memcpy(&color.bytes[i], "\x01\x02\x03\x00", 4);
        }
        script.colorFrames.push_back(color);
        FakeKinectV1Runtime::Frame depth{320, 240, 320 * 2, std::vector<uint8>(320 * 240 * 2)};
        for (std::size_t i = 0; i < 320 * 240; ++i)
        {
            // The shift binds tighter than the bar, so the depth sits above the low three bits and
            // the player within them. Pixel 199 gives 199 << 3 | 3 = 1595.
            const uint16 value = uint16((i % 200) << 3 | i % 7);
            std::memcpy(&depth.bytes[i * 2], &value, 2);
        }
        script.depthFrames.push_back(depth);
        kinect->update();
    }
    std::vector<uint8> texelsOf(const Texture& texture)
    {
        // Copies the bytes out, because the span only views the back end's memory and a later fill
        // could change what it shows.
        const std::span<uint8> memory = gpu::RecordedMemory(*engine->textures().getTexture(texture.id()));
        return {memory.begin(), memory.end()};
    }
    int uploads() const
    {
        // Sums the calls that create or fill a texture, so an unchanged sum means that none was
        // made or written in between.
        const gpu::Recorder& r = backend->recorder();
        return r.count(gpu::Call::UpdateSubresource) + r.count(gpu::Call::Map) + r.count(gpu::Call::CreateTexture2D);
    }

    std::shared_ptr<gpu::RecordingBackend> backend;
    std::unique_ptr<test::GraphicsEngine> engine;
    FakeKinectV1Runtime::Script script;
    std::unique_ptr<CKinectV1> kinect;
};

TEST_F(SensorTexturesTest, AnEmptyTextureIsMadeAtThePicturesSize)
{
    frame();
    DynamicTexture color;
    ASSERT_TRUE(kinect->getColorTexture(color));
    EXPECT_FALSE(kinect->hasNewColor());
    EXPECT_EQ(color.size(), Size(640, 480));
    const std::vector<uint8> texels = texelsOf(color);
    ASSERT_EQ(texels.size(), 640u * 480u * 4u);
    // Bytes 1, 2, 3, 0 in B G R A order arrive as 3, 2, 1 in R G B order, with the alpha forced to
    // 255.
    EXPECT_EQ((std::vector<uint8>(texels.begin(), texels.begin() + 8)),
              (std::vector<uint8>{3, 2, 1, 255, 3, 2, 1, 255}));

    DynamicTexture depth;
    ASSERT_TRUE(kinect->getDepthTexture(depth, [](uint16 mm) { return Color(uint8(mm), 0, 0, 255); }));
    EXPECT_FALSE(kinect->hasNewDepth());
    EXPECT_EQ(depth.size(), Size(320, 240));
    // The raw pixel 1595 cut to eight bits would be 59, so 199 proves that the player bits were
    // shifted out.
    EXPECT_EQ(texelsOf(depth)[199 * 4], 199) << "millimetres, not the raw pixel";

    DynamicTexture players;
    ASSERT_TRUE(kinect->getBodyIndexTexture(players, [](uint8 p) { return Color(0, uint8(p * 10), 0, 255); }));
    // Pixel 6 belongs to player 6, whose green is 6 * 10. The depth was already taken from this
    // frame, and the players can still be read.
    EXPECT_EQ(texelsOf(players)[6 * 4 + 1], 60);
}

TEST_F(SensorTexturesTest, ATextureOfTheSameSizeIsRefilledAndOneOfAnotherSizeIsLeftAlone)
{
    frame();
    DynamicTexture same(640, 480, TextureFormat::R8G8B8A8_Unorm);
    ASSERT_TRUE(kinect->getColorTexture(same));
    EXPECT_EQ(texelsOf(same)[0], 3);

    // A second frame raises both "new" flags again; without it the last two expectations could not
    // hold.
    frame();
    const DynamicTexture other(320, 240, TextureFormat::R8G8B8A8_Unorm);
    const DynamicTexture otherDepth(640, 480, TextureFormat::R8G8B8A8_Unorm);
    const std::vector<uint8> before = texelsOf(other);
    // Counted before the two copies below, so the later comparison also requires that copying a
    // texture uploads nothing.
    const int uploadsBefore = uploads();
    DynamicTexture target = other;
    DynamicTexture depthTarget = otherDepth;
    EXPECT_FALSE(kinect->getColorTexture(target));
    EXPECT_FALSE(kinect->getDepthTexture(depthTarget, [](uint16) { return Color(9, 9, 9, 9); }));
    EXPECT_EQ(uploads(), uploadsBefore);
    EXPECT_EQ(target.size(), Size(320, 240));
    EXPECT_EQ(texelsOf(target), before);
    EXPECT_TRUE(kinect->hasNewColor()) << "nothing was taken";
    EXPECT_TRUE(kinect->hasNewDepth());
}

} // namespace
