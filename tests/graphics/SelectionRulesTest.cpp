// The pure rules behind the device and swap chain: the adapter setting,
// the multisample choice and the full-screen display mode.
#include "engine/graphics/AdapterSettings.hpp"
#include "engine/graphics/D3D11MultiSample.hpp"
#include "engine/graphics/DisplayModeChoice.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace sorv {
namespace {

namespace gpu = platform::gpu;

TEST(SelectionRulesTest, AdapterIndexIsReadAsStrtolReadsIt)
{
    struct Case
    {
        const char16_t* text;
        // Empty when the text has no number to read, which is different from a setting of 0.
        std::optional<uint32> value;
    };
    // The prefix picks the base, so 0x10 is 16 and 010 is 8, and reading stops at the first
    // character that does not fit, so 3abc is 3. A negative number wraps to unsigned, and one too
    // large stops at the largest signed 32-bit value.
    const Case cases[] = {
        {u"1", 1u},
        {u"  2", 2u},
        {u"0x10", 16u},
        {u"010", 8u},
        {u"0", 0u},
        {u"3abc", 3u},
        {u"0x", 0u},
        {u"+4", 4u},
        {u"", {}},
        {u"abc", {}},
        {u" - ", {}},
        {u"-1", 0xFFFFFFFFu},
        {u"99999999999", 0x7FFFFFFFu},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ParseUnsignedSetting(c.text), c.value) << ToUTF8(c.text);
    }
}

// Turns a list of level pairs into answers for the sample counts 1, 2, 3 and so on, in list order.
// A level of 0 means that the format does not support that count.
std::vector<MultiSampleSupport> Support(std::initializer_list<std::pair<uint32, uint32>> colorAndDepthLevels)
{
    std::vector<MultiSampleSupport> answers;
    uint32 count = 1;
    for (const auto& [color, depth] : colorAndDepthLevels)
    {
        answers.push_back({count++, true, color, depth});
    }
    return answers;
}

TEST(SelectionRulesTest, MultisampleChoiceTakesTheLargestCommonCountUpToFour)
{
    struct Case
    {
        const char* what;
        std::vector<MultiSampleSupport> answers;
        bool allowed;
        uint32 count;
        uint32 quality;
    };
    // Quality is the smaller number of levels less one: 8 and 3 at count 4 give 2. When 3 is the
    // largest common count the choice is 1 and does not step down to 2. Counts above 4 play no
    // part.
    const Case cases[] = {
        {"up to 8 supported", Support({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {1, 1}}), true, 4, 0},
        {"quality from the fewer levels", Support({{1, 1}, {4, 4}, {0, 0}, {8, 3}}), true, 4, 2},
        {"2 and 3 but not 4", Support({{1, 1}, {1, 1}, {1, 1}, {0, 0}}), true, 1, 0},
        {"2 only", Support({{1, 1}, {1, 1}, {0, 0}, {0, 0}}), true, 2, 0},
        {"not allowed", Support({{1, 1}, {1, 1}, {1, 1}, {1, 1}}), false, 1, 0},
        // Each format keeps its own answer: a depth format without 4
        // samples rules 4 out, whatever the colour format says.
        {"depth lacks 4", Support({{1, 1}, {1, 1}, {0, 0}, {1, 0}}), true, 2, 0},
        {"colour lacks 2", Support({{1, 1}, {0, 1}, {0, 0}, {0, 0}}), true, 1, 0},
    };
    for (const Case& c : cases)
    {
        const D3D11MultiSample chosen = D3D11MultiSample::Choose(c.answers.data(), c.answers.size(), c.allowed);
        EXPECT_EQ(chosen.count, c.count) << c.what;
        EXPECT_EQ(chosen.quality, c.quality) << c.what;
    }
    std::vector<MultiSampleSupport> failedQuery = Support({{1, 1}, {1, 1}});
    // Entry 1 is the answer for 2 samples. Its levels still say 1 and 1, but a query that failed
    // counts as no support, so the choice falls back to 1.
    failedQuery[1].answered = false;
    EXPECT_EQ(D3D11MultiSample::Choose(failedQuery.data(), failedQuery.size(), true).count, 1u);
}

TEST(SelectionRulesTest, DisplayModeNearestSixtyHertzPrefersStretching)
{
    using S = gpu::ModeScaling;
    const auto mode = [](uint32 w, uint32 h, uint32 num, uint32 den, S scaling) {
        return gpu::ModeDesc{w, h, {num, den}, gpu::Format::R8G8B8A8_Unorm, 0, scaling};
    };
    // Only modes of the exact size compete, so the 800 by 600 one is out despite its ideal rate
    // and scaling. The 75 Hz mode is 15 Hz off and loses to both others.
    const std::vector<gpu::ModeDesc> modes = {
        mode(1024, 768, 75, 1, S::Stretched), mode(1024, 768, 60000, 1001, S::Stretched),
        mode(1024, 768, 60, 1, S::Centered),  mode(800, 600, 60, 1, S::Stretched),
        mode(1024, 768, 60, 1, S::Centered),
    };
    const auto chosen = ChooseDisplayMode(modes, 1024, 768);
    ASSERT_TRUE(chosen);
    // 60 Hz centred costs 0.0002, 59.94 Hz stretched 0.06; the first of equal modes wins.
    EXPECT_EQ(chosen->refreshRate.numerator, 60u);
    // Centred scaling wins here because the distance from 60 Hz outweighs the preference for
    // stretching.
    EXPECT_EQ(chosen->scaling, S::Centered);
    // No mode has this size, so nothing is chosen, not even the closest one.
    EXPECT_FALSE(ChooseDisplayMode(modes, 1280, 720));

    // The rates are equal, so scaling decides: the stretched mode wins although it comes second in
    // the list.
    const std::vector<gpu::ModeDesc> tie = {mode(640, 480, 60, 1, S::Unspecified), mode(640, 480, 60, 1, S::Stretched)};
    EXPECT_EQ(ChooseDisplayMode(tie, 640, 480)->scaling, S::Stretched);
}

} // namespace
} // namespace sorv
