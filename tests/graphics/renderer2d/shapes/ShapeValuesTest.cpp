/*
 * Checks shape values that need no renderer: moving a line, placing the corners of an equilateral
 * triangle, and turning an outline's two thicknesses into a frame. The frame is described by its
 * inner rectangle and one total thickness.
 */
#include "engine/graphics/renderer2d/shapes/Line.hpp"
#include "engine/graphics/renderer2d/shapes/RectFrame.hpp"
#include "engine/graphics/renderer2d/shapes/Triangle.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace sorv;

namespace {

void ExpectNear(const Vec2& actual, const Vec2& expected, const char* what)
{
    // The tolerance absorbs rounding from sines, cosines and square roots.
    EXPECT_NEAR(actual.x, expected.x, 1e-12) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-12) << what;
}

TEST(ShapeValuesTest, ALineMovesBothEnds)
{
    EXPECT_EQ(Line(1, 2, 3, 4).offsetBy(10, -2), Line(11, 0, 13, 2));
}

TEST(ShapeValuesTest, EquilateralTrianglesStartAboveTheCentreAndTurnClockwise)
{
    // A side of sqrt(3) puts the corners at distance 1 from the centre, so the expected
    // coordinates are simple: (0, -1) and (±half, 0.5).
    const double half = std::sqrt(3.0) / 2.0;
    struct Case
    {
        const char* what;
        Triangle triangle;
        Vec2 p0, p1, p2;
    };
    const Case cases[] = {
        {"angle 0", Triangle({0, 0}, std::sqrt(3.0), 0.0), {0, -1}, {half, 0.5}, {-half, 0.5}},
        {"a quarter turn puts the first corner right of the centre",
         Triangle(10, 20, std::sqrt(3.0), std::numbers::pi / 2),
         {11, 20},
         {9.5, 20 + half},
         {9.5, 20 - half}},
        {"side 0 collapses onto the centre", Triangle(5, 5, 0, 1.0), {5, 5}, {5, 5}, {5, 5}},
    };
    for (const Case& c : cases)
    {
        ExpectNear(c.triangle.p0, c.p0, c.what);
        ExpectNear(c.triangle.p1, c.p1, c.what);
        ExpectNear(c.triangle.p2, c.p2, c.what);
    }
}

TEST(ShapeValuesTest, AnOutlineFrameReachesInwardByTheInnerAndOutwardByTheOuterThickness)
{
    const RectFrame frame = RectFrame::Outlining({10, 10, 20, 20}, 2, 3);
    // The inner thickness moves each side in by 2, so 10 becomes 12 and the size 20 - 4 = 16.
    EXPECT_EQ(frame.rect, (RectF{12, 12, 16, 16})) << "inside from 12 to 28";
    EXPECT_EQ(frame.thickness, 5.0);
    // The renderer's frame grows outward from the rectangle it is given.
    EXPECT_EQ(frame.rect.x - frame.thickness, 7.0);
    // 12 + 16 + 5 = 33, which is the original right edge, 30, plus the outer thickness 3.
    EXPECT_EQ(frame.rect.x + frame.rect.w + frame.thickness, 33.0);
}

} // namespace
