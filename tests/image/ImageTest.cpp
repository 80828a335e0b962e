/*
 * Exercises the in-memory image: its size limit, moves, resizing, the red and blue swap and the
 * scaling calls. Most tests build a small source from Gradient, Noise or a few set pixels, run one
 * operation and compare exact pixels or the whole picture through SameImage. The expected pictures
 * for in-place scaling, resizeInto and the automatic filter come from scaled itself, so those
 * tests prove that the entry points agree with each other. The sampling rules themselves are
 * pinned by the nearest and halved tests, whose pixels are worked out by hand.
 */
#include "engine/image/Image.hpp"

#include "tests/image/support/ImageSamples.hpp"

#include <gtest/gtest.h>

namespace sorv {
namespace {

using test::Gradient;
using test::Noise;
using test::SameImage;

const Color Red(255, 0, 0, 255);
const Color Clear(0, 0, 0, 0);

TEST(Image, SizeLimitGivesEmptyImages)
{
    // Both sides may stand at the limit at once: 8192 * 8192 = 67108864 pixels.
    const Image largest(8192, 8192);
    EXPECT_EQ(largest.pixelCount(), 67108864u);
    // One past the limit, the largest uint32, and a zero on either side. A refused size must clear
    // both dimensions, so 0 x 5 does not keep a height of 5.
    for (const auto& [w, h] : {std::pair<uint32, uint32>{8193, 1}, {uint32(-1), 5}, {0, 5}, {5, 0}})
    {
        const Image image(w, h, Red);
        EXPECT_TRUE(image.isEmpty()) << w << "x" << h;
        EXPECT_EQ(image.width(), 0u);
        EXPECT_EQ(image.height(), 0u);
        EXPECT_TRUE(Image::ForOverwrite(w, h).isEmpty()) << w << "x" << h;
    }
    const Image unset = Image::ForOverwrite(3, 2);
    EXPECT_EQ(unset.width(), 3u);
    EXPECT_EQ(unset.pixelCount(), 6u);
    // The row index comes first, so [1][2] is the last pixel of a 3 x 2 image.
    EXPECT_EQ(Image(3, 2, Red)[1][2], Red);
    EXPECT_EQ(Image(3, 2)[1][2], Clear);
}

TEST(Image, MoveLeavesTheSourceEmpty)
{
    Image source(4, 3, Red);
    // Taken before the move, because afterwards the source has no pixels left to compare with.
    const Image copy = source;
    Image moved = std::move(source);
    EXPECT_TRUE(SameImage(moved, copy));
    EXPECT_TRUE(source.isEmpty());
    EXPECT_EQ(source.width(), 0u);
    EXPECT_EQ(source.height(), 0u);
    Image assigned;
    assigned = std::move(moved);
    EXPECT_TRUE(moved.isEmpty());
    EXPECT_EQ(moved.width(), 0u);
    EXPECT_TRUE(SameImage(assigned, copy));
}

TEST(Image, ResizeKeepsMemoryOrderAndSameSizeChangesNothing)
{
    Image image(2, 2);
    image[0][0] = Color(1, 0, 0, 1);
    image[0][1] = Color(2, 0, 0, 1);
    image[1][0] = Color(3, 0, 0, 1);
    image[1][1] = Color(4, 0, 0, 1);
    const Image before = image;

    image.resize(2, 2);
    EXPECT_TRUE(SameImage(image, before));
    image.resize(2, 2, Red);
    EXPECT_TRUE(SameImage(image, before)) << "the same size is not refilled";

    // The pixels stay 1, 2, 3, 4 in sequence and only the row length changes, so the rows become 1
    // 2 3 and 4 followed by clear pixels.
    image.resize(3, 2);
    // The old second row now starts in the first row.
    EXPECT_EQ(image[0][2], Color(3, 0, 0, 1));
    EXPECT_EQ(image[1][0], Color(4, 0, 0, 1));
    EXPECT_EQ(image[1][1], Clear);

    // A size that does change together with a fill colour repaints from the first pixel, unlike
    // the same-size call above.
    image.resize(4, 1, Red);
    EXPECT_EQ(image.width(), 4u);
    EXPECT_EQ(image[0][0], Red);

    // A size over the limit drops the 4 x 1 picture instead of leaving it unchanged.
    image.resize(8193, 1);
    EXPECT_TRUE(image.isEmpty());
    EXPECT_EQ(image.width(), 0u);
}

TEST(Image, SwapRBExchangesRedAndBlue)
{
    // Four different values, so that a wrong exchange of any two channels shows.
    Image image(1, 1, Color(1, 2, 3, 4));
    image.swapRB();
    EXPECT_EQ(image[0][0], Color(3, 2, 1, 4));
}

TEST(Image, ScalingClampsTheRequestedSize)
{
    const Image source = Gradient(20, 10);
    const Image tiny = source.scaled(0, 0);
    EXPECT_EQ(tiny.width(), 1u);
    EXPECT_EQ(tiny.height(), 1u);
    // Each side is clamped by itself: the width falls to 8192 and the height stays 10, so the
    // proportions are not kept.
    const Image wide = source.scaled(10000, 10, Interpolation::Nearest);
    EXPECT_EQ(wide.width(), 8192u);
    EXPECT_EQ(wide.height(), 10u);
    EXPECT_TRUE(SameImage(source.scaled(20, 10, Interpolation::Cubic), source));
    EXPECT_TRUE(Image().scaled(5, 5).isEmpty());
}

TEST(Image, NearestScalingPicksSourcePixels)
{
    Image source(2, 1);
    source[0][0] = Red;
    source[0][1] = Color(0, 0, 255, 128);
    // Two destination columns fall on each source column and the single row is repeated. Nothing
    // is blended, so the alpha of 128 arrives unchanged.
    const Image doubled = source.scaled(4, 2, Interpolation::Nearest);
    for (uint32 y = 0; y < 2; ++y)
    {
        EXPECT_EQ(doubled[y][0], Red);
        EXPECT_EQ(doubled[y][1], Red);
        EXPECT_EQ(doubled[y][2], Color(0, 0, 255, 128));
        EXPECT_EQ(doubled[y][3], Color(0, 0, 255, 128));
    }
}

TEST(Image, AutoChoosesAreaOnlyBelowHalf)
{
    const Image source = Noise(100, 100);
    struct Case
    {
        int32 w, h;
        Interpolation expected;
    };
    // One side below half is enough for Area: 40 of 100 across, or 49 of 100 down. Exactly half,
    // 50, still takes Lanczos4.
    for (const Case& c :
         {Case{40, 100, Interpolation::Area}, Case{100, 49, Interpolation::Area}, Case{50, 50, Interpolation::Lanczos4},
          Case{60, 60, Interpolation::Lanczos4}, Case{150, 120, Interpolation::Lanczos4}})
    {
        const Image automatic = source.scaled(c.w, c.h, Interpolation::Auto);
        EXPECT_TRUE(SameImage(automatic, source.scaled(c.w, c.h, c.expected))) << c.w << "x" << c.h;
        // The other filter has to give a different picture; otherwise the comparison above would
        // pass whichever one was chosen.
        const Interpolation other = c.expected == Interpolation::Area ? Interpolation::Lanczos4 : Interpolation::Area;
        EXPECT_FALSE(SameImage(automatic, source.scaled(c.w, c.h, other))) << c.w << "x" << c.h;
    }
}

TEST(Image, ScaleAndResizeIntoMatchScaled)
{
    const Image source = Noise(30, 20);
    const Image expected = source.scaled(12, 9, Interpolation::Linear);

    Image inPlace = source;
    inPlace.scale(12, 9, Interpolation::Linear);
    EXPECT_TRUE(SameImage(inPlace, expected));

    Image destination(12, 9);
    const Color* storage = destination.data();
    Image::resizeInto(source, destination, 12, 9, Interpolation::Linear);
    EXPECT_TRUE(SameImage(destination, expected));
    EXPECT_EQ(destination.data(), storage) << "the destination's storage is reused";

    source.resizeInto(destination, Point{30, 20}, Interpolation::Linear);
    EXPECT_TRUE(SameImage(destination, source));

    Image self = source;
    // With one object as source and destination, the result must be as if the source had been read
    // completely before being overwritten.
    Image::resizeInto(self, self, 12, 9, Interpolation::Linear);
    EXPECT_TRUE(SameImage(self, expected));

    // An empty source empties the destination, so no pixels of an earlier picture remain.
    Image::resizeInto(Image(), destination, 5, 5);
    EXPECT_TRUE(destination.isEmpty());
}

TEST(Image, HalvedSamplesFromFirstToLastPixel)
{
    const Image one(1, 1, Color(9, 8, 7, 6));
    EXPECT_TRUE(SameImage(one.halved(), one));

    // 3 / 2 gives one sample, and a lone sample is taken from the first pixel.
    const Image threeByThree = Noise(3, 3);
    const Image half = threeByThree.halved();
    ASSERT_EQ(half.width(), 1u);
    EXPECT_EQ(half[0][0], threeByThree[0][0]);

    // Widths go from 5 to 2 with a step of (5 - 1) / (2 - 1) = 4, so columns 0 and 4 are read;
    // heights go from 4 to 2 with a step of 3, so rows 0 and 3.
    const Image fiveByFour = Noise(5, 4);
    const Image reduced = fiveByFour.halved();
    ASSERT_EQ(reduced.width(), 2u);
    ASSERT_EQ(reduced.height(), 2u);
    EXPECT_EQ(reduced[0][0], fiveByFour[0][0]);
    EXPECT_EQ(reduced[0][1], fiveByFour[0][4]);
    EXPECT_EQ(reduced[1][0], fiveByFour[3][0]);
    EXPECT_EQ(reduced[1][1], fiveByFour[3][4]);

    // 6 wide halves to 3 with a step of 2.5: the middle sample lies halfway
    // between columns 2 and 3 and is truncated toward zero.
    Image row(6, 2);
    // Red becomes (10 + 255) / 2 = 132.5, cut to 132, and alpha (1 + 4) / 2 = 2.5, cut to 2.
    row[0][2] = row[1][2] = Color(10, 0, 0, 1);
    row[0][3] = row[1][3] = Color(255, 0, 0, 4);
    const Image halfRow = row.halved();
    ASSERT_EQ(halfRow.width(), 3u);
    EXPECT_EQ(halfRow[0][1], Color(132, 0, 0, 2));
    EXPECT_TRUE(Image().halved().isEmpty());
}

TEST(Image, FittedKeepsTheAspectRatio)
{
    const Image source = Gradient(50, 20);
    const Image kept = source.fitted(100, 100, false);
    EXPECT_EQ(kept.width(), 50u);
    EXPECT_EQ(kept.height(), 20u);
    // The smaller of 100 / 50 and 100 / 20 decides: a factor of 2 gives 100 x 40.
    const Image grown = source.fitted(100, 100, true);
    EXPECT_EQ(grown.width(), 100u);
    EXPECT_EQ(grown.height(), 40u);
    const Image tall = source.fitted(10, 100, true);
    EXPECT_EQ(tall.width(), 10u);
    EXPECT_EQ(tall.height(), 4u);
    // The factor 10 / 1000 would leave a height of 0.01, which is held at one row.
    const Image flat = Gradient(1000, 1).fitted(10, 10, true);
    EXPECT_EQ(flat.width(), 10u);
    EXPECT_EQ(flat.height(), 1u);
    EXPECT_TRUE(Image().fitted(100, 100, true).isEmpty());
}

} // namespace
} // namespace sorv
