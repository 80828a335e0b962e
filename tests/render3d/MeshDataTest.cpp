// Bounds and computed normals of CPU meshes.
#include "engine/render3d/MeshData.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace sorv {
namespace {

// Every vertex starts with the normal (7, 7, 7), which no computed result here can equal. A test
// can therefore tell a normal that was left alone from one that was written, even one written as
// zero.
MeshData FromPositions(std::initializer_list<Float3> positions, Array<uint32> indices)
{
    MeshData data;
    for (const Float3& p : positions)
    {
        data.vertices.push_back({p, {7.0f, 7.0f, 7.0f}, {}});
    }
    data.indices = std::move(indices);
    return data;
}

// The unit quad of two triangles in the plane z = 0, corners clockwise as
// seen from -z.
MeshData UnitQuad()
{
    return FromPositions({{-1, 1, 0}, {1, 1, 0}, {-1, -1, 0}, {1, -1, 0}}, {0, 1, 2, 2, 1, 3});
}

TEST(MeshData, BoundsSpanTheVertices)
{
    // The size is the full extent, not half of it, and an empty mesh gives a zero box. Off centre:
    // x runs from -1 to 3, so its centre is 1 and its size 4; z runs from 4 to -4, giving 0 and 8.
    const struct
    {
        const char* name;
        MeshData data;
        Vec3 center;
        Vec3 size;
    } cases[] = {
        {"empty", MeshData{}, {0, 0, 0}, {0, 0, 0}},
        {"one vertex", FromPositions({{1, 2, 3}}, {}), {1, 2, 3}, {0, 0, 0}},
        {"quad", UnitQuad(), {0, 0, 0}, {2, 2, 0}},
        {"off centre", FromPositions({{-1, 0.5f, 4}, {3, 2.5f, -4}}, {}), {1, 1.5, 0}, {4, 2, 8}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const MeshBounds bounds = c.data.bounds();
        // The identity rotation: the box stays aligned with the axes whatever the vertices are.
        EXPECT_EQ(bounds.orientation, Float4(0, 0, 0, 1));
        EXPECT_EQ(bounds.center, c.center);
        EXPECT_EQ(bounds.size, c.size);
    }
}

TEST(MeshData, NormalsOfTheQuadFaceMinusZ)
{
    // Here the triangles share no vertices, so each normal comes from one face alone. For the
    // first, the edges (2, 0, 0) and (0, -2, 0) have the cross product (0, 0, -4), which
    // normalizes to (0, 0, -1).
    MeshData quad =
        FromPositions({{-1, 1, 0}, {1, 1, 0}, {-1, -1, 0}, {-1, -1, 0}, {1, 1, 0}, {1, -1, 0}}, {0, 1, 2, 3, 4, 5});
    ASSERT_TRUE(quad.computeNormals());
    for (const MeshVertex& vertex : quad.vertices)
    {
        EXPECT_EQ(vertex.normal, Float3(0, 0, -1));
    }
}

TEST(MeshData, NormalsWeighCornersByTheirAngles)
{
    // Two faces meet at vertex 0: one in z = 0 with a right angle there, one
    // in x = 0 with 45 degrees there. The sum leans towards the first face
    // two to one.
    MeshData data = FromPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 1}}, {0, 1, 2, 0, 2, 3});
    ASSERT_TRUE(data.computeNormals());
    // The face normals are (0, 0, 1) and (1, 0, 0). Weighted two to one they sum to (0.5, 0, 1),
    // whose length is the root of 1.25, so the result is about (0.447, 0, 0.894).
    const float weight = std::sqrt(1.0f + 0.25f);
    EXPECT_NEAR(data.vertices[0].normal.x, 0.5f / weight, 1e-6f);
    EXPECT_NEAR(data.vertices[0].normal.y, 0.0f, 1e-6f);
    EXPECT_NEAR(data.vertices[0].normal.z, 1.0f / weight, 1e-6f);
    // Vertex 1 belongs to the first face only, so no weight changes its normal.
    EXPECT_EQ(data.vertices[1].normal, Float3(0, 0, 1));
}

TEST(MeshData, NormalsRefuseOrSkipWhatTheyCannotUse)
{
    // Must equal the normal that FromPositions writes. A refused mesh keeps it on every vertex,
    // even where an earlier triangle was good, as in the case of the index past the vertices.
    const Float3 untouched{7.0f, 7.0f, 7.0f};
    const struct
    {
        const char* name;
        MeshData data;
        bool computed;
        // Per vertex, the normal afterwards.
        Array<Float3> normals;
    } cases[] = {
        {"no vertices", FromPositions({}, {0, 1, 2}), false, {}},
        {"no whole triangle", FromPositions({{0, 0, 0}, {1, 0, 0}}, {0, 1}), false, {untouched, untouched}},
        {"an index past the vertices",
         FromPositions({{-1, 1, 0}, {1, 1, 0}, {-1, -1, 0}}, {0, 1, 2, 0, 1, 3}),
         false,
         {untouched, untouched, untouched}},
        {"0xFFFFFFFF skips its triangle",
         FromPositions({{-1, 1, 0}, {1, 1, 0}, {-1, -1, 0}, {5, 5, 5}}, {0, 1, 2, 3, 0xFFFFFFFF, 1}),
         true,
         {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, 0}}},
        {"indices past the last triangle are ignored",
         FromPositions({{-1, 1, 0}, {1, 1, 0}, {-1, -1, 0}}, {0, 1, 2, 9, 9}),
         true,
         {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}}},
        {"a degenerate triangle adds nothing",
         FromPositions({{-1, 1, 0}, {1, 1, 0}, {-1, -1, 0}, {3, 3, 3}}, {0, 1, 2, 3, 3, 3, 0, 3, 3}),
         true,
         {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, 0}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The table is const and computeNormals writes into the mesh, so each case works on a
        // copy.
        MeshData data = c.data;
        EXPECT_EQ(data.computeNormals(), c.computed);
        ASSERT_EQ(data.vertices.size(), c.normals.size());
        for (std::size_t v = 0; v < c.normals.size(); ++v)
        {
            EXPECT_EQ(data.vertices[v].normal, c.normals[v]) << "vertex " << v;
        }
    }
}

} // namespace
} // namespace sorv
