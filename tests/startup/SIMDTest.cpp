/*
 * Checks how the SSE and AVX levels are derived from raw CPUID values and which log lines announce
 * them, then how the config may change the levels in use. The first part feeds invented register
 * values to plain functions and does not depend on the processor; the second runs an engine on the
 * real one, so it compares with the level found there.
 */
#include "engine/core/ISorvantConfig.hpp"
#include "engine/core/SIMDSupport.hpp"
#include "engine/services/CSIMD.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

using namespace sorv;

namespace {

constexpr uint32 Bit(int n)
{
    return uint32(1) << n;
}

} // namespace

TEST(SIMD, LevelsFromTheCPUIDAnswers)
{
    struct Case
    {
        // Leaves above this one must be ignored whatever their registers hold. With 6, the leaf 7
        // bit does not count and AVX stays at 10; with 0, even the leaf 1 bits are ignored.
        uint32 highestLeaf;
        uint32 leaf1Ecx;
        uint32 leaf7Ebx;
        int32 sse;
        int32 avx;
        // Numbers of the expected messages, in log order. Their text is looked up through the
        // Logger, so the test does not repeat it.
        std::vector<uint32> lines;
    };
    const Case cases[] = {
        {0, Bit(20) | Bit(28), Bit(5), 20, 0, {}}, // no leaf 1 at all
        {1, 0, 0, 20, 0, {}},                      // SSE2 floor, no line
        {1, Bit(0), 0, 30, 0, {56}},               // SSE3 only
        {1, Bit(0) | Bit(19), 0, 41, 0, {55}},
        {7, Bit(0) | Bit(19) | Bit(20) | Bit(28), Bit(5), 42, 20, {54, 57}},
        {6, Bit(20) | Bit(28), Bit(5), 42, 10, {54, 58}}, // leaf 7 out of reach
        {7, Bit(20), Bit(5), 42, 20, {54, 57}},           // AVX2 bit alone still counts
    };
    for (const Case& c : cases)
    {
        const SIMDSupport support = DecideSIMDSupport(c.highestLeaf, c.leaf1Ecx, c.leaf7Ebx);
        EXPECT_EQ(support.sse, c.sse) << c.highestLeaf << " " << c.leaf1Ecx;
        EXPECT_EQ(support.avx, c.avx) << c.highestLeaf << " " << c.leaf1Ecx;

        test::LogCapture log;
        LogSIMDSupport(support);
        const auto lines = log.lines();
        // Fatal, because the loop below reads both lists with the same index.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            EXPECT_EQ(lines[i].text, String(Logger::GetMessage(c.lines[i])));
            EXPECT_EQ(lines[i].level, LogLevel::Info);
        }
    }
}

TEST(SIMD, CurrentLevelsMayOnlyGoDown)
{
    test::TestEngine t;
    ASSERT_TRUE(t.start());
    ISorvantSIMD* simd = SorvantEngine::GetSIMD();
    ISorvantConfig* config = SorvantEngine::GetConfig();
    const int32 supported = simd->getSupportedSSE();
    EXPECT_GE(supported, 20); // every x86-64 processor has SSE2
    EXPECT_EQ(simd->getCurrentSSE(), supported);
    EXPECT_EQ(config->get(u"SIMD.CurrentSSE"), Format(supported));

    // One step above the supported level is refused and must leave the current value as it was.
    EXPECT_FALSE(config->setInt(u"SIMD.CurrentSSE", supported + 1));
    EXPECT_EQ(simd->getCurrentSSE(), supported);
    // 20 is the floor, so lowering to it is valid whatever the processor supports.
    EXPECT_TRUE(config->setInt(u"SIMD.CurrentSSE", 20));
    EXPECT_EQ(simd->getCurrentSSE(), 20);
    // A text that is not a number is refused; 0 is accepted even where there is no AVX.
    EXPECT_FALSE(config->set(u"SIMD.CurrentAVX", u"x"));
    EXPECT_TRUE(config->set(u"SIMD.CurrentAVX", u"0"));
}
