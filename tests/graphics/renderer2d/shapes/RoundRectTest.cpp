/*
 * Checks the geometry of rounded rectangles without drawing them. The radius times the scale
 * decides both the number of points on a corner and whether the shape is a nine-slice of the
 * circle texture or a polygon. Outlines are built arc by arc, and polygons are fans over those
 * outlines, so the order of the points and the removal of shared ones carry through to the
 * triangles.
 */
#include "engine/graphics/renderer2d/shapes/RoundRect.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace sorv;

namespace {

double Distance(const Vec2& a, const Vec2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The centre of the corner arc a boundary point belongs to.
Vec2 CornerCentre(const RoundRect& rect, const Vec2& p)
{
    // The radius is the clamped one without the outline's offset, so the centres stay put when an
    // outline is grown.
    const double radius = rect.clampedRadius();
    // The half of the rectangle a point lies in picks the centre. On 100 x 60 with radius 12.5,
    // the point (87.5, 0) belongs to the centre (87.5, 12.5).
    const double cx = p.x < rect.x + rect.w / 2 ? rect.x + radius : rect.x + rect.w - radius;
    const double cy = p.y < rect.y + rect.h / 2 ? rect.y + radius : rect.y + rect.h - radius;
    return {cx, cy};
}

TEST(RoundRectTest, CornerVertexCountsFollowTheScaledRadius)
{
    // The count rises in steps and stays between 3 and 64. Negative and NaN radii give the minimum
    // and infinity the maximum, so a bad radius cannot ask for an unbounded number of points.
    const struct
    {
        double radius;
        int32 count;
    } cases[] = {{0, 3},
                 {1, 3},
                 {1.01, 5},
                 {6, 5},
                 {6.5, 8},
                 {12, 8},
                 {13, 8},
                 {20, 10},
                 {100, 26},
                 {290, 64},
                 {400, 64},
                 {-5, 3},
                 {std::numeric_limits<double>::quiet_NaN(), 3},
                 {std::numeric_limits<double>::infinity(), 64}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(RoundRect::CornerVertexCount(c.radius), c.count) << "radius " << c.radius;
    }
}

TEST(RoundRectTest, SmallCornersDrawFromTheCircleTextureAndLargeOnesAsPolygons)
{
    const RoundRect rect{0, 0, 100, 40, 10};
    EXPECT_TRUE(rect.drawsAsNineSlice(1.0));
    // 10 * 6.4 = 64 still takes the texture, while 6.5 gives 65 and does not.
    EXPECT_TRUE(rect.drawsAsNineSlice(6.4));
    EXPECT_FALSE(rect.drawsAsNineSlice(6.5)) << "magnified past 64 pixels";
    EXPECT_FALSE((RoundRect{0, 0, 100, 40, 80}.drawsAsNineSlice(1.0))) << "the unclamped radius decides";

    const NineSlice slice = rect.nineSlice();
    EXPECT_EQ(slice.x, (std::array<double, 4>{0, 10, 90, 100}));
    EXPECT_EQ(slice.y, (std::array<double, 4>{0, 10, 30, 40}));
    EXPECT_EQ(slice.u, (std::array<float, 4>{0, 0.5f, 0.5f, 1}));
    EXPECT_EQ(slice.v, slice.u);
    EXPECT_EQ(rect.topRoundedNineSlice().v, (std::array<float, 4>{0, 0.5f, 0.5f, 0.5f}))
        << "the bottom row samples the disc's middle";

    const NineSlice clamped = RoundRect{0, 0, 100, 40, 80}.nineSlice();
    // Both inner cuts fall on 20, so the middle row has no height and the arcs meet halfway down.
    EXPECT_EQ(clamped.y, (std::array<double, 4>{0, 20, 20, 40})) << "the radius is limited to half the height";
    const NineSlice square = RoundRect{5, 5, 10, 10, 0}.nineSlice();
    EXPECT_EQ(square.x, (std::array<double, 4>{5, 5, 15, 15})) << "radius 0: only the opaque middle cell";
}

TEST(RoundRectTest, TheOutlineRunsClockwiseOverTheFourArcs)
{
    const RoundRect rect{0, 0, 100, 60, 100 / 8.0};
    const Array<Vec2> points = rect.outline(0, 1);
    const int32 n = RoundRect::CornerVertexCount(12.5);
    ASSERT_EQ(points.size(), std::size_t(4 * n));
    EXPECT_EQ(points.front().x, 100 - 12.5) << "starts at the top of the top-right arc";
    EXPECT_EQ(points.front().y, 0.0);
    EXPECT_NEAR(points[n - 1].x, 100, 1e-12) << "ends on the right side";
    EXPECT_NEAR(points[n - 1].y, 12.5, 1e-12);
    for (const Vec2& p : points)
    {
        EXPECT_NEAR(Distance(p, CornerCentre(rect, p)), 12.5, 1e-9);
    }
    // Clockwise on screen (y down): the signed area is positive.
    double twiceArea = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const Vec2& a = points[i];
        const Vec2& b = points[(i + 1) % points.size()];
        // The shoelace sum over the edges gives twice the signed area; the modulo above closes the
        // loop from the last point to the first.
        twiceArea += a.x * b.y - b.x * a.y;
    }
    EXPECT_GT(twiceArea, 0.0);
}

TEST(RoundRectTest, WhereTwoArcsMeetTheSharedPointIsGivenOnce)
{
    struct Case
    {
        const char* what;
        RoundRect rect;
        std::size_t count; // with 10 points a corner (radius 20)
    };
    // Four corners of 10 points make 40. With the radius at half of one side, two pairs of arcs
    // touch and 38 remain; in a circle all four joints are shared, which leaves 36.
    const Case cases[] = {
        {"radius 80 clamped to half the height", {0, 0, 100, 40, 80}, 38},
        {"half the width", {0, 0, 40, 100, 80}, 38},
        {"a circle", {0, 0, 40, 40, 20}, 36},
    };
    for (const Case& c : cases)
    {
        const Array<Vec2> points = c.rect.outline(0, 1);
        ASSERT_EQ(points.size(), c.count) << c.what;
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            // A quarter arc of radius 20 is about 31.4 long, so its nine steps average 3.5. A
            // repeated point would give 0, and the modulo also compares the last point with the
            // first.
            EXPECT_GT(Distance(points[i], points[(i + 1) % points.size()]), 1.0) << c.what << ", point " << i;
        }
    }
}

TEST(RoundRectTest, AnOffsetGrowsEveryArcAroundTheSameCentres)
{
    const RoundRect rect{10, 10, 100, 60, 10};
    const Array<Vec2> points = rect.outline(2.5, 1);
    // The count follows the grown radius, 10 + 2.5 = 12.5, not the rectangle's own.
    ASSERT_EQ(points.size(), std::size_t(4 * RoundRect::CornerVertexCount(12.5)));
    for (const Vec2& p : points)
    {
        // The distance is measured from the centres of the rectangle that was not grown, which
        // shows that the offset lengthens the radius and leaves the centres alone.
        EXPECT_NEAR(Distance(p, CornerCentre(rect, p)), 12.5, 1e-9);
    }
    EXPECT_EQ(rect.outline(0, 4).size(), std::size_t(4 * RoundRect::CornerVertexCount(40)))
        << "a larger scale gives more points";
}

TEST(RoundRectTest, TheTopRoundedOutlineHasSquareBottomCorners)
{
    const RoundRect rect{0, 0, 100, 60, 10};
    const Array<Vec2> points = rect.topRoundedOutline(0, 1);
    const int32 n = RoundRect::CornerVertexCount(10);
    // Points 0 to n - 1 are the top-right arc, n and n + 1 the square bottom corners, and the
    // top-left arc fills the rest up to 2n + 1.
    ASSERT_EQ(points.size(), std::size_t(2 * n + 2));
    EXPECT_EQ(points[n], (Vec2{100, 60}));
    EXPECT_EQ(points[n + 1], (Vec2{0, 60}));
    EXPECT_NEAR(points.back().x, 10, 1e-12) << "ends at the top of the top-left arc";
    EXPECT_NEAR(points.back().y, 0, 1e-12);
}

TEST(RoundRectTest, PolygonsAreFansOfTheOutlineInTheRectanglesBounds)
{
    const RoundRect rect{5, 6, 100, 40, 80};
    for (const bool topRounded : {false, true})
    {
        const Polygon polygon = topRounded ? rect.asTopRoundedPolygon(1) : rect.asPolygon(1);
        const Array<Vec2> outline = topRounded ? rect.topRoundedOutline(0, 1) : rect.outline(0, 1);
        EXPECT_EQ(polygon.outer(), outline);
        EXPECT_TRUE(polygon.holes().empty());
        EXPECT_EQ(polygon.bounds(), (RectF{5, 6, 100, 40}));
        const Array<uint32>& indices = polygon.indices();
        // All triangles start at point 0, which works because the outline is convex. The full
        // outline's 38 points give 36 triangles, or 108 indices.
        ASSERT_EQ(indices.size(), 3 * (outline.size() - 2));
        EXPECT_EQ((Array<uint32>(indices.begin(), indices.begin() + 3)), (Array<uint32>{0, 1, 2}));
        EXPECT_EQ((Array<uint32>(indices.end() - 3, indices.end())),
                  (Array<uint32>{0, uint32(outline.size() - 2), uint32(outline.size() - 1)}));
    }
    // An empty polygon here does not mean that nothing is visible: with radius 0 the nine-slice
    // still fills the rectangle through its middle cell.
    EXPECT_TRUE((RoundRect{0, 0, 10, 10, 0}.asPolygon(1).isEmpty())) << "radius 0";
    EXPECT_TRUE((RoundRect{0, 0, 0, 10, 5}.asTopRoundedPolygon(1).isEmpty())) << "width 0";
}

} // namespace
