// The post effect on the recording back end: which constants it takes,
// and that they are bound and uploaded once, at the next apply.
#include "RecordingGraphics.hpp"

#include "engine/graphics/ConstantBufferBase.hpp"
#include "engine/graphics/ISorvantPostEffect.hpp"
#include "engine/graphics/ISorvantShader.hpp"

#include <gmock/gmock.h>

#include <cstring>
#include <vector>

namespace sorv {
namespace {

namespace gpu = platform::gpu;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using E = SorvantEngine;

class PostEffectTest : public test::RecordingGraphics
{
protected:
    void SetUp() override { start(); }
    void TearDown() override
    {
        // The effect is cleared first because the base TearDown destroys the engine; after that
        // there would be no effect to reach.
        effect().clear();
        RecordingGraphics::TearDown();
    }

    ISorvantPostEffect& effect() { return *E::GetPostEffect(); }
    PixelShader builtinPS(uint32 index) { return E::GetShader()->getBuiltinPS(index); }

    // A size above the limit is refused: that buffer keeps size 0.
    static ConstantBufferBase bufferOf(uint32 bytes)
    {
        ConstantBufferBase buffer;
        // Checks acceptance and refusal alike: 4096 values of 16 bytes are taken, while 4097
        // values need 65552 bytes and are refused.
        EXPECT_EQ(buffer.setSize(bytes), bytes <= ConstantBufferBase::MaxSize);
        return buffer;
    }
    static std::vector<float> contentsOf(const ConstantBufferBase& buffer)
    {
        // The span only views the buffer's bytes, so they are copied into floats the caller can
        // keep; 16 bytes give 4 floats.
        const std::span<uint8> memory = gpu::RecordedMemory(*buffer.getBuffer());
        std::vector<float> floats(memory.size() / sizeof(float));
        std::memcpy(floats.data(), memory.data(), floats.size() * sizeof(float));
        return floats;
    }
};

// One row more than the largest count taken. The array is aligned to 16 bytes, so that
// &Values[0][1], 4 bytes in, is misaligned for certain.
alignas(16) float Values[4097][4];

TEST_F(PostEffectTest, ConstantsOfAnotherStageMisalignedOrTooManyAreDropped)
{
    struct Case
    {
        const char* what;
        int32 stage;
        const ShaderConstants::Float4* data;
        uint32 count;
    };
    const Case cases[] = {
        {"vertex stage", 0, Values, 1},
        {"stage 2", 2, Values, 1},
        {"4097 values", 1, Values, 4097},
        {"misaligned", 1, reinterpret_cast<const ShaderConstants::Float4*>(&Values[0][1]), 1},
        {"no data", 1, nullptr, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A shader is set in every case, so that apply has work to do and the missing constants
        // are due to the refusal alone.
        effect().setPS(builtinPS(2));
        effect().setConstants(c.stage, 0, bufferOf(c.count * 16), c.data, c.count);
        // Cleared after the setup, so that only the calls of apply are counted.
        recorder().clear();
        effect().apply();
        EXPECT_EQ(recorder().count(gpu::Call::PsSetConstantBuffers), 0);
        EXPECT_EQ(recorder().count(gpu::Call::Map), 0);
    }
    // The largest count taken fills a buffer of the largest size.
    effect().setConstants(1, 0, bufferOf(ConstantBufferBase::MaxSize), Values, 4096);
    // The recorder was last cleared in the final case, whose apply mapped nothing, so the single
    // Map belongs to this apply.
    effect().apply();
    EXPECT_EQ(recorder().count(gpu::Call::Map), 1);
}

TEST_F(PostEffectTest, ApplyBindsTheShaderUploadsEachBindingOnceAndDropsThem)
{
    // The alignment is needed: misaligned data would be dropped and nothing uploaded.
    alignas(16) const float first[1][4] = {{1, 2, 3, 4}};
    alignas(16) const float second[2][4] = {{5, 6, 7, 8}, {9, 10, 11, 12}};
    const ConstantBufferBase a = bufferOf(16);
    const ConstantBufferBase b = bufferOf(32);
    const PixelShader shader = builtinPS(2);
    effect().setPS(shader);
    EXPECT_TRUE(effect().isActive());
    // Slots 1 and 3 leave a gap, so the checks below show that each buffer lands in its own slot
    // of the pixel stage, stage 1.
    effect().setConstants(1, 1, a, first, 1);
    effect().setConstants(1, 3, b, second, 2);
    recorder().clear();

    effect().apply();
    EXPECT_EQ(recorder().count(gpu::Call::PsSetShader), 1);
    EXPECT_EQ(recorder().count(gpu::Call::Map), 2);
    EXPECT_EQ(bound().pixelStage.constantBuffers[1], a.getBuffer());
    EXPECT_EQ(bound().pixelStage.constantBuffers[3], b.getBuffer());
    EXPECT_THAT(contentsOf(a), ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(contentsOf(b), ElementsAreArray({5.f, 6.f, 7.f, 8.f, 9.f, 10.f, 11.f, 12.f}));

    // Constants hold for one apply: the next one binds the shader only.
    effect().apply();
    // Counts run on from the clear before the first apply. Both still stand at 2, one bind and one
    // upload for each binding, so the second apply added none.
    EXPECT_EQ(recorder().count(gpu::Call::Map), 2);
    EXPECT_EQ(recorder().count(gpu::Call::PsSetConstantBuffers), 2);
    // Being active depends on the shader, which stays set after its constants are used up.
    EXPECT_TRUE(effect().isActive());
}

TEST_F(PostEffectTest, ANewShaderOrClearDropsQueuedConstants)
{
    alignas(16) const float value[1][4] = {{1, 2, 3, 4}};
    const ConstantBufferBase buffer = bufferOf(16);

    effect().setPS(builtinPS(2));
    effect().setConstants(1, 0, buffer, value, 1);
    // The constants were queued for the earlier shader; setting another one discards them before
    // any apply.
    effect().setPS(builtinPS(4));
    recorder().clear();
    effect().apply();
    EXPECT_EQ(recorder().count(gpu::Call::Map), 0);
    EXPECT_EQ(recorder().count(gpu::Call::PsSetShader), 1);
    // The later shader is the bound one: binding it again is skipped.
    E::GetShader()->setBuiltinPS(4);
    EXPECT_EQ(recorder().count(gpu::Call::PsSetShader), 1);

    effect().setConstants(1, 0, buffer, value, 1);
    effect().clear();
    EXPECT_FALSE(effect().isActive());
    // clear() dropped the shader too, so one is set again. The Map count, running since the last
    // recorder clear, then shows that the queued constants did not come back with it.
    effect().setPS(builtinPS(2));
    effect().apply();
    EXPECT_EQ(recorder().count(gpu::Call::Map), 0);
}

} // namespace
} // namespace sorv
