/*
 * Checks the 4 x 4 vertex grid that a nine-slice turns into triangles, and the box shadow that
 * supplies such a grid. A shadow is first computed from a rectangle, offset, blur and spread, and
 * may be absent; its rectangle and band then fix the cuts of the slice. No engine is needed, since
 * the results are plain values.
 */
#include "engine/graphics/renderer2d/shapes/NineSlice.hpp"
#include "engine/graphics/renderer2d/shapes/BoxShadow.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace sorv;

namespace {

double TriangleArea(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c)
{
    // Half the cross product of two edges, positive for corners that run clockwise with y down.
    // The first triangle, (0, 0), (10, 0), (0, 5), gives 25.
    return ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
}

TEST(NineSliceTest, SixteenVerticesOnTheCutsAndTwoTrianglesACellRowByRow)
{
    const NineSlice slice{{0, 10, 90, 100}, {0, 5, 35, 40}, {0, 0.5f, 0.5f, 1}, {0, 0.25f, 0.75f, 1}};
    const Color colour{1, 2, 3, 4};
    const VertexList2D list = slice.quadSet(colour);

    ASSERT_EQ(list.vertices.size(), 16u);
    EXPECT_EQ(list.vertices[0], (Vertex2D{0, 0, 0, 0, colour}));
    EXPECT_EQ(list.vertices[6], (Vertex2D{90, 5, 0.5f, 0.25f, colour})) << "row 1, column 2";
    EXPECT_EQ(list.vertices[15], (Vertex2D{100, 40, 1, 1, colour}));

    ASSERT_EQ(list.indices.size(), 54u);
    EXPECT_EQ((Array<uint32>(list.indices.begin(), list.indices.begin() + 6)), (Array<uint32>{0, 1, 4, 4, 1, 5}));
    // A cell's indices start at 6 * (3 * row + column), so row 1, column 1 starts at 24. Its
    // corners are vertices 5, 6, 9 and 10.
    EXPECT_EQ((Array<uint32>(list.indices.begin() + 24, list.indices.begin() + 30)), (Array<uint32>{5, 6, 9, 9, 6, 10}))
        << "the middle cell";
    // The triangles tile the rectangle: same winding, no gap, no overlap.
    double area = 0;
    for (std::size_t i = 0; i < list.indices.size(); i += 3)
    {
        const double a = TriangleArea(list.vertices[list.indices[i]], list.vertices[list.indices[i + 1]],
                                      list.vertices[list.indices[i + 2]]);
        // The sign is checked per triangle because a flipped one would otherwise merely lower the
        // sum.
        EXPECT_GT(a, 0.0) << "triangle " << i / 3;
        area += a;
    }
    EXPECT_DOUBLE_EQ(area, 100.0 * 40.0);
}

TEST(NineSliceTest, ABoxShadowIsTheRectangleMovedGrownByHalfTheBlurAndTheSpreadWithABandOfTheBlur)
{
    struct Case
    {
        const char* what;
        RectF rect;
        Vec2 offset;
        double blur, spread;
        RectF shadow;
        double band;
    };
    // In the last case blur 20 grows 10 x 4 by 10 a side to 30 x 24, and the band of 20 is cut to
    // 12, half the height. With blur 4 and spread -5 a side moves by 2 - 5 = -3, inward.
    const Case cases[] = {
        {"no blur, no spread: a hard copy moved by the offset", {10, 20, 30, 40}, {3, 4}, 0, 0, {13, 24, 30, 40}, 0},
        {"blur 8, spread 2", {10, 20, 30, 40}, {0, 0}, 8, 2, {4, 14, 42, 52}, 8},
        {"a negative spread shrinks it", {10, 20, 30, 40}, {0, 0}, 4, -5, {13, 23, 24, 34}, 4},
        {"the band is at most half the shorter side", {0, 0, 10, 4}, {0, 0}, 20, 0, {-10, -10, 30, 24}, 12},
    };
    for (const Case& c : cases)
    {
        const Optional<BoxShadow> shadow = BoxShadow::Of(c.rect, c.offset, c.blur, c.spread);
        ASSERT_TRUE(shadow.hasValue()) << c.what;
        EXPECT_EQ(shadow.value().rect, c.shadow) << c.what;
        EXPECT_EQ(shadow.value().band, c.band) << c.what;
    }
    EXPECT_FALSE(BoxShadow::Of({0, 0, 10, 10}, {0, 0}, -1, 0).hasValue()) << "a negative blur draws nothing";
}

TEST(NineSliceTest, TheShadowsCutsRunAlongItsBandAndSampleTheTexturesHalves)
{
    const BoxShadow shadow = BoxShadow::Of({10, 20, 30, 40}, {0, 0}, 8, 2).value();
    const NineSlice slice = shadow.nineSlice();
    // The inner cuts lie one band in from the edges: 4 + 8 = 12 and 46 - 8 = 38.
    EXPECT_EQ(slice.x, (std::array<double, 4>{4, 12, 38, 46}));
    EXPECT_EQ(slice.y, (std::array<double, 4>{14, 22, 58, 66}));
    EXPECT_EQ(slice.u, (std::array<float, 4>{0, 0.5f, 0.5f, 1}));
    EXPECT_EQ(slice.v, slice.u);

    // Without blur the band cells are empty and the middle cell, on the
    // texture's opaque middle, covers the whole shadow.
    const NineSlice hard = BoxShadow::Of({10, 20, 30, 40}, {0, 0}, 0, 0).value().nineSlice();
    EXPECT_EQ(hard.x, (std::array<double, 4>{10, 10, 40, 40}));
    EXPECT_EQ(hard.y, (std::array<double, 4>{20, 20, 60, 60}));
}

} // namespace
