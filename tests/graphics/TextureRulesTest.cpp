// The pure rules of texture transfers: where a rectangle lands in a
// texture, and how glyph bitmaps become coverage bytes.
#include "engine/graphics/GlyphCoverage.hpp"
#include "engine/graphics/TextureRegion.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace sorv {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

TEST(TextureRulesTest, RegionsAreClampedToTheTextureOrWriteNothing)
{
    constexpr int32 Max = std::numeric_limits<int32>::max();
    struct Case
    {
        Rect rect;
        std::optional<TextureRegion> clamped;
    };
    // An 8 x 4 texture.
    const Case cases[] = {
        {{1, 1, 2, 2}, TextureRegion{1, 1, 2, 2}},
        {{-3, -1, 5, 3}, TextureRegion{0, 0, 2, 2}},
        {{6, 2, 10, 10}, TextureRegion{6, 2, 2, 2}},
        {{8, 0, 4, 4}, std::nullopt},  // starts at the right edge
        {{0, 4, 4, 4}, std::nullopt},  // starts at the bottom edge
        {{-5, 0, 5, 4}, std::nullopt}, // ends at the left edge
        {{2, 2, 0, 1}, std::nullopt},
        {{2, 2, -1, 1}, std::nullopt},
        {{Max, Max, Max, Max}, std::nullopt}, // x + w must not wrap
        {{-Max, -Max, Max, Max}, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.rect.x << ", " << c.rect.y << ", " << c.rect.w << ", " << c.rect.h);
        EXPECT_EQ(ClampRegion(c.rect, 8, 4), c.clamped);
    }
}

TEST(TextureRulesTest, GlyphRectanglesMustLieInsideTheTexture)
{
    EXPECT_EQ(RegionInside({0, 0, 8, 4}, 8, 4), (TextureRegion{0, 0, 8, 4}));
    EXPECT_EQ(RegionInside({8, 4, 0, 0}, 8, 4), (TextureRegion{8, 4, 0, 0}));
    for (const Rect& outside : {Rect{1, 0, 8, 4}, Rect{0, 1, 8, 4}, Rect{-1, 0, 2, 2}, Rect{0, 0, -1, 2},
                                Rect{std::numeric_limits<int32>::max(), 0, 2, 2}})
    {
        EXPECT_EQ(RegionInside(outside, 8, 4), std::nullopt) << outside.x << ", " << outside.y;
    }
}

TEST(TextureRulesTest, OneBitGlyphRowsAreReadMostSignificantBitFirst)
{
    std::vector<uint8> coverage(3);
    const uint8 row[] = {0b10100000};
    GlyphRowToCoverage(GlyphFormat::OneBit, row, 3, coverage.data());
    EXPECT_THAT(coverage, ElementsAre(255, 0, 255));

    // Ten pixels take two bytes; the ninth is bit 7 of the second.
    coverage.resize(10);
    const uint8 wide[] = {0b00000001, 0b10000000};
    GlyphRowToCoverage(GlyphFormat::OneBit, wide, 10, coverage.data());
    EXPECT_THAT(coverage, ElementsAre(0, 0, 0, 0, 0, 0, 0, 255, 255, 0));
    EXPECT_EQ(GlyphRowBytes(GlyphFormat::OneBit, 10), 2u);
    EXPECT_EQ(GlyphRowBytes(6, 10), 10u);
}

TEST(TextureRulesTest, GreyGlyphLevelsScaleToFullCoverageAtTheirFormatsTop)
{
    struct Case
    {
        int32 glyphFormat;
        std::vector<uint8> levels;
        std::vector<uint8> coverage;
    };
    const Case cases[] = {
        {GlyphFormat::Grey4, {0, 1, 2, 4}, {0, 63, 127, 255}},
        {GlyphFormat::Grey16, {0, 8, 16}, {0, 127, 255}},
        {6, {0, 32, 63, 64}, {0, 127, 251, 255}},
        {0, {64}, {255}},
        // Levels past the top are full coverage, not a wrapped byte.
        {GlyphFormat::Grey4, {5, 255}, {255, 255}},
        {6, {65, 200}, {255, 255}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.glyphFormat);
        std::vector<uint8> coverage(c.levels.size());
        GlyphRowToCoverage(c.glyphFormat, c.levels.data(), static_cast<uint32>(c.levels.size()), coverage.data());
        EXPECT_THAT(coverage, ElementsAreArray(c.coverage));
    }
}

} // namespace
} // namespace sorv
