/*
 * Checks how a polygon keeps its outer boundary, holes, indices and bounds in a detail that copies
 * of the polygon share. When there are holes, the detail also keeps pointers to its own vertices,
 * so copying, assigning or moving a detail must leave those pointers aimed at the new owner's
 * arrays.
 */
#include "engine/graphics/renderer2d/shapes/Polygon.hpp"

#include <gtest/gtest.h>

#include <memory>

using namespace sorv;

namespace {

const Array<Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const Array<Array<Vec2>> twoHoles{{{2, 2}, {4, 2}, {3, 4}}, {{6, 6}, {8, 6}, {7, 8}}};

// The references name outer's vertices, then each hole's, in place.
void ExpectReferencesIntoItsOwnArrays(const Polygon::PolygonDetail& detail)
{
    // The checks compare addresses, not coordinates, so a pointer to an equal point in another
    // detail fails.
    const Array<const Vec2*>& references = detail.vertexReferences();
    ASSERT_EQ(references.size(), 10u);
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(references[i], &detail.outer()[i]);
    }
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(references[4 + i], &detail.holes()[0][i]);
        EXPECT_EQ(references[7 + i], &detail.holes()[1][i]);
    }
}

TEST(PolygonTest, TheDefaultPolygonIsEmptyWithZeroBounds)
{
    const Polygon polygon;
    EXPECT_TRUE(polygon.isEmpty());
    EXPECT_TRUE(polygon.indices().empty());
    EXPECT_EQ(polygon.bounds(), RectF{});
    EXPECT_TRUE(Polygon({}, twoHoles, {}, {}).isEmpty()) << "no outer boundary";
}

TEST(PolygonTest, VertexReferencesExistOnlyWithHolesAndNameEveryVertexInOrder)
{
    const Polygon plain(square, {}, {0, 1, 2, 0, 2, 3}, {0, 0, 10, 10});
    EXPECT_FALSE(plain.isEmpty());
    EXPECT_TRUE(plain.vertexReferences().empty());
    EXPECT_EQ(plain.indices(), (Array<uint32>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(plain.bounds(), (RectF{0, 0, 10, 10}));

    // Ten references come from 4 outer points and 3 in each hole; the indices are left empty
    // because the references do not depend on them.
    const Polygon holed(square, twoHoles, {}, {0, 0, 10, 10});
    ExpectReferencesIntoItsOwnArrays(holed.detail());
}

TEST(PolygonTest, CopiesShareOneDetail)
{
    const Polygon polygon(square, twoHoles, {}, {});
    const Polygon copy = polygon;
    EXPECT_EQ(&copy.detail(), &polygon.detail());
}

TEST(PolygonTest, ACopiedDetailReferencesItsOwnVerticesNotTheSources)
{
    auto source = std::make_unique<Polygon::PolygonDetail>(square, twoHoles, Array<uint32>{}, RectF{});
    const Polygon::PolygonDetail copied(*source);
    Polygon::PolygonDetail assigned;
    // Assignment is tested apart from copy construction because the target already exists and has
    // to replace its own references.
    assigned = *source;
    source.reset(); // a reference into the source would dangle now
    ExpectReferencesIntoItsOwnArrays(copied);
    ExpectReferencesIntoItsOwnArrays(assigned);
    // Entry 7 is the second hole's first point, after 4 outer points and 3 of the first hole.
    // Reading through it works although the source is gone.
    EXPECT_EQ(*copied.vertexReferences()[7], (Vec2{6, 6}));

    Polygon::PolygonDetail moved(std::move(assigned));
    ExpectReferencesIntoItsOwnArrays(moved);
}

} // namespace
