// The geometry of thick polylines, without a renderer: which points are
// kept, where sharp corners get their extra point, and the band the
// vertices and indices cover.
#include "engine/graphics/renderer2d/LineStringPath.hpp"
#include "tests/support/Colors.hpp"
#include "tests/support/NonFinite.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace sorv {
namespace {

using test::Black;
// Cleaning compares this with a squared distance, so kept points lie about 0.1 apart. The join
// tests expect the same number as a plain distance, between a sharp corner and its extra point.
constexpr float Tolerance = 0.01f;
using test::NaN;
constexpr float Inf = test::Infinity;

// Turns a braced list into the pointer and count that the class takes, with the tolerance fixed so
// that the expected points of all cases rest on the same spacing.
Array<Float2> Cleaned(const std::vector<Vec2>& points, bool closed)
{
    return LineStringPath::Cleaned(points.data(), static_cast<uint32>(points.size()), Tolerance, closed);
}

// A triangle list: each three indices name one triangle, and the vertices come in pairs, one pair
// for each join point.
struct Band
{
    std::vector<Vertex2D> vertices;
    std::vector<uint32> indices;
};

// Runs the steps in the order they depend on: cleaning drops points, joining may add some, and the
// buffers can be sized only from the count that results.
Band BandOf(const std::vector<Vec2>& points, float thickness, bool closed)
{
    const Array<Float2> joins = LineStringPath::JoinPoints(Cleaned(points, closed), Tolerance, closed);
    const uint32 count = static_cast<uint32>(joins.size());
    Band band;
    // The writers get bare pointers and cannot grow the vectors, so both are sized first. Four
    // join points of a closed string need 8 vertices and 24 indices.
    band.vertices.resize(2 * count);
    band.indices.resize(LineStringPath::IndexCount(count, closed));
    // The vertices are offset to both sides of the path, hence half the thickness: 2 puts them at
    // a distance of 1.
    LineStringPath::WriteVertices(joins, thickness / 2.0f, closed, {}, Black, band.vertices.data());
    LineStringPath::WriteIndices(count, closed, 0, band.indices.data());
    return band;
}

// Adds up the triangles one by one, so a place covered twice counts twice. The sum equals the
// visible area only for bands that do not overlap themselves.
double CoveredArea(const Band& band)
{
    double area = 0.0;
    for (std::size_t t = 0; t + 2 < band.indices.size(); t += 3)
    {
        const Vertex2D& a = band.vertices[band.indices[t]];
        const Vertex2D& b = band.vertices[band.indices[t + 1]];
        const Vertex2D& c = band.vertices[band.indices[t + 2]];
        // Half the absolute cross product of two edges, so the winding does not matter. The points
        // (0, -1), (0, 1) and (10, -1) give |0 * 0 - 10 * 2| / 2 = 10. The casts keep the products
        // in double precision.
        area += std::abs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y)) / 2;
    }
    return area;
}

// Distances count from the last kept point. In the second case 0.06 squared is 0.0036 and is
// dropped, 0.12 squared is 0.0144 and is kept, and 0.18 is again just 0.06 further on. Only a
// closed string also compares its end with its start.
TEST(LineStringPathTest, PointsTooCloseToTheLastKeptOneAreDropped)
{
    const struct
    {
        const char* what;
        std::vector<Vec2> points;
        bool closed;
        std::vector<Float2> kept;
    } cases[] = {
        {"a step of 0.05 is below the squared distance 0.01", {{0, 0}, {0, 0.05}, {10, 0}}, false, {{0, 0}, {10, 0}}},
        {"steps add up against the last kept point",
         {{0, 0}, {0.06, 0}, {0.12, 0}, {0.18, 0}},
         false,
         {{0, 0}, {0.12f, 0}}},
        {"a closed string coming back onto its start",
         {{0, 0}, {10, 0}, {10, 10}, {0, 0.05}},
         true,
         {{0, 0}, {10, 0}, {10, 10}}},
        {"an open string keeps its way back", {{0, 0}, {10, 0}, {0, 0}}, false, {{0, 0}, {10, 0}, {0, 0}}},
        {"points that are not finite are left out",
         {{NaN, 0}, {0, 0}, {Inf, 5}, {5, NaN}, {5, 0}},
         false,
         {{0, 0}, {5, 0}}},
        {"one point left", {{1, 1}, {1, 1.01}}, false, {{1, 1}}},
    };
    for (const auto& c : cases)
    {
        const Array<Float2> kept = Cleaned(c.points, c.closed);
        // Stops the test on a mismatch, because the loop below indexes both arrays with one
        // counter.
        ASSERT_EQ(kept.size(), c.kept.size()) << c.what;
        for (std::size_t i = 0; i < kept.size(); ++i)
        {
            EXPECT_FLOAT_EQ(kept[i].x, c.kept[i].x) << c.what << ", point " << i;
            EXPECT_FLOAT_EQ(kept[i].y, c.kept[i].y) << c.what << ", point " << i;
        }
    }
}

// Each step has a squared length of 0.000001, so comparing with the previous point instead of the
// last kept one would leave just the first point.
TEST(LineStringPathTest, ADensePathOfTinyStepsKeepsAPointWheneverItHasMovedFarEnough)
{
    std::vector<Vec2> points;
    for (int i = 0; i < 1000; ++i)
    {
        points.push_back({i * 0.001, 0.0});
    }
    const Array<Float2> kept = Cleaned(points, false);
    ASSERT_GE(kept.size(), 9u) << "a path of length 1 in steps of at least 0.1";
    for (std::size_t i = 1; i < kept.size(); ++i)
    {
        // Slightly under 0.1, to leave room for rounding in the float coordinates.
        EXPECT_GE(kept[i].x - kept[i - 1].x, 0.0999f);
    }
    const Band band = BandOf(points, 2.0f, false);
    // The length runs to the last kept point and not to 0.999, since trailing points nearer than
    // the tolerance are dropped. The factor is the thickness of 2.
    EXPECT_NEAR(CoveredArea(band), (kept.back().x - kept.front().x) * 2.0, 1e-4);
}

TEST(LineStringPathTest, OnlySharpCornersGetAnExtraJoinPoint)
{
    // A right angle is not sharp; a turn back of more than about 123 degrees is.
    EXPECT_EQ(LineStringPath::JoinPoints({{0, 0}, {10, 0}, {10, 10}}, Tolerance, false).size(), 3u);
    // The way back to (0, 1) turns by about 174 degrees, well over the limit. The corner itself
    // stays at index 1 and its extra point follows at index 2.
    const Array<Float2> sharp = LineStringPath::JoinPoints({{0, 0}, {10, 0}, {0, 1}}, Tolerance, false);
    ASSERT_EQ(sharp.size(), 4u);
    EXPECT_NEAR(std::hypot(sharp[2].x - 10.0f, sharp[2].y), Tolerance, 1e-5);
    EXPECT_GT(sharp[2].y, 0.0f) << "on the side the string turns to";

    // Straight back: no bisector, so 0.001 along the left normal of the way in.
    const Array<Float2> back = LineStringPath::JoinPoints({{0, 0}, {10, 0}, {0, 0}}, Tolerance, false);
    ASSERT_EQ(back.size(), 4u);
    EXPECT_FLOAT_EQ(back[2].x, 10.0f);
    EXPECT_FLOAT_EQ(back[2].y, 0.001f);

    // A closed string reaches its first corner last: the extra point comes
    // before it, at the end of the list.
    const Array<Float2> closed = LineStringPath::JoinPoints({{0, 0}, {10, 0.5}, {10, -0.5}}, Tolerance, true);
    ASSERT_EQ(closed.size(), 4u) << "the corner at (0, 0) is sharp, those at x = 10 are not";
    // The turn at the origin is about 174 degrees, those at x = 10 about 93 each. The distance is
    // measured from the origin because that is the corner the point belongs to.
    EXPECT_NEAR(std::hypot(closed[3].x, closed[3].y), Tolerance, 1e-5);
}

TEST(LineStringPathTest, TheBandCoversItsThicknessAlongTheWholePath)
{
    // Mitred joins make the band exactly as wide on both sides of each
    // corner, so its area is the path's length times the thickness.
    const struct
    {
        const char* what;
        std::vector<Vec2> points;
        bool closed;
        double area;
    } cases[] = {
        {"a straight line", {{0, 0}, {10, 0}}, false, 10 * 2.0},
        {"a right angle", {{0, 0}, {10, 0}, {10, 10}}, false, 20 * 2.0},
        {"a closed square, 12 x 12 outside and 8 x 8 inside", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, 144.0 - 64.0},
    };
    for (const auto& c : cases)
    {
        // The closed square also fits the rule of length times thickness: 144 - 64 = 80 = 40 * 2.
        // Thickness 2 means a half width of 1, which gives the outer and inner sides of 12 and 8.
        EXPECT_NEAR(CoveredArea(BandOf(c.points, 2.0f, c.closed)), c.area, 1e-3) << c.what;
    }
    const Band line = BandOf({{0, 0}, {10, 0}}, 2.0f, false);
    ASSERT_EQ(line.vertices.size(), 4u);
    // One segment makes two triangles that share the edge from vertex 1 to vertex 2. Vertices 0
    // and 1 belong to the start point, 2 and 3 to the end point.
    EXPECT_EQ(line.indices, (std::vector<uint32>{0, 1, 2, 2, 1, 3}));
    EXPECT_FLOAT_EQ(line.vertices[0].y, -1.0f) << "P - h n with the left normal (0, 1)";
    EXPECT_FLOAT_EQ(line.vertices[1].y, 1.0f);
    EXPECT_FLOAT_EQ(line.vertices[3].x, 10.0f) << "flat at the end point";
}

TEST(LineStringPathTest, ClosedStringsJoinTheirLastSegmentToTheFirst)
{
    const Band ring = BandOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2.0f, true);
    ASSERT_EQ(ring.vertices.size(), 8u);
    // Four segments of six indices each; the same points as an open string would have three
    // segments and 18 indices.
    ASSERT_EQ(ring.indices.size(), 24u);
    // The closing segment runs from point 3, vertices 6 and 7, back to point 0, vertices 0 and 1.
    // It reuses the first pair instead of adding a copy, so the join there has no gap.
    EXPECT_EQ(std::vector<uint32>(ring.indices.end() - 6, ring.indices.end()), (std::vector<uint32>{6, 7, 0, 0, 7, 1}));
    EXPECT_NEAR(std::hypot(ring.vertices[0].x, ring.vertices[0].y), std::sqrt(2.0), 1e-5)
        << "the mitre at a right angle reaches h sqrt 2 from the corner";
}

TEST(LineStringPathTest, NoVertexIsNaNForTurnsBackAndNearlyCoincidentPoints)
{
    // Turns straight back have no bisector to normalise, steps of 0.1 lie right at the tolerance,
    // and 1e30 squared is beyond the range of a float. Each could lead to a division of zero by
    // zero or of infinity by infinity.
    const std::vector<std::vector<Vec2>> paths = {
        {{0, 0}, {10, 0}, {0, 0}},
        {{0, 0}, {10, 0}, {0, 0}, {10, 0}},
        {{0, 0}, {0.1, 0}, {0.1, 0.1}, {0, 0.1}, {0, 0}},
        {{5, 5}, {5, 5.1}, {5, 5}, {5, 5.1}},
        {{0, 0}, {1e30, 0}, {0, 1}},
    };
    for (const bool closed : {false, true})
    {
        for (const auto& path : paths)
        {
            const Band band = BandOf(path, 3.0f, closed);
            for (const Vertex2D& v : band.vertices)
            {
                EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y)) << path.size() << " points, closed " << closed;
            }
            for (const uint32 index : band.indices)
            {
                // Cleaning and joining change the number of points, so the limit is the vertex
                // count of the band that was built, not the length of the input path.
                EXPECT_LT(index, band.vertices.size());
            }
        }
    }
}

} // namespace
} // namespace sorv
