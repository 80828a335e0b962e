// The generators of the built-in shapes: sizes by quality, the front-face
// rule on every triangle, and the corners the layout fixes.
#include "engine/render3d/MeshData.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace sorv {
namespace {

// A mesh with the name that failures print. The triangle test also reads the name to choose its
// expected count, so the kind and quality have to stay at its start.
struct Shape
{
    std::string name;
    MeshData data;
};

// The expected counts come from the quality after clamping. A sphere of quality q has (q + 1) *
// (2q + 1) vertices and 12 * q * q indices. Qualities 3 and 0 are raised to 4, giving 5 * 9 = 45
// and 12 * 16 = 192; 500 and the largest uint32 are lowered to 100, giving 101 * 201 = 20301. A
// cone has 3 * (q + 1) vertices, so 1001 is lowered to 1000 and gives 3003.
TEST(PrimitiveShapes, SizesFollowTheClampedQuality)
{
    const struct
    {
        Shape shape;
        std::size_t vertices;
        std::size_t indices;
    } cases[] = {
        {{"sphere 3", MeshData::Sphere(1, 3, false)}, 45, 192},
        {{"sphere 0", MeshData::Sphere(1, 0, false)}, 45, 192},
        {{"sphere 24", MeshData::Sphere(1, 24, false)}, 1225, 6912},
        {{"sphere 500", MeshData::Sphere(1, 500, true)}, 20301, 120000},
        {{"sphere -1", MeshData::Sphere(1, static_cast<uint32>(-1), false)}, 20301, 120000},
        {{"disc 63", MeshData::Disc(1, PlaneOrientation::XZ, 63)}, 128, 378},
        {{"disc 2", MeshData::Disc(1, PlaneOrientation::XY, 2)}, 10, 24},
        {{"cylinder 4", MeshData::Cylinder(1, 1, 4)}, 20, 48},
        {{"cylinder 63", MeshData::Cylinder(1, 1, 63)}, 256, 756},
        {{"cone 63", MeshData::Cone(1, 1, 63)}, 192, 378},
        {{"cone 1001", MeshData::Cone(1, 1, 1001)}, 3003, 6000},
        {{"box", MeshData::Box(1, false)}, 24, 36},
        {{"plane", MeshData::Plane(1, {1, 1}, {0, 0})}, 8, 12},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shape.name);
        EXPECT_EQ(c.shape.data.vertices.size(), c.vertices);
        EXPECT_EQ(c.shape.data.indices.size(), c.indices);
        for (uint32 index : c.shape.data.indices)
        {
            // An index past the vertices ends the whole test here, so a broken mesh reports one
            // failure and not thousands.
            ASSERT_LT(index, c.shape.data.vertices.size());
        }
    }
}

Float3 Difference(const Float3& a, const Float3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Float3 CrossProduct(const Float3& a, const Float3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Each product is widened to double first, so the tiny squared lengths compared with 1e-12 below
// lose nothing to float rounding.
double DotProduct(const Float3& a, const Float3& b)
{
    return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}

// The cross product of a triangle's two edges from its first corner gives the side its winding
// faces. That vector must have a positive dot product with the stored normals, so winding and
// normals cannot be changed apart from each other, inward shapes included.
TEST(PrimitiveShapes, EveryTriangleFacesAlongItsNormals)
{
    Array<Shape> shapes;
    for (bool inward : {false, true})
    {
        const std::string side = inward ? " inward" : "";
        shapes.push_back({"box" + side, MeshData::Box(Vec3(2, 4, 6), inward)});
        shapes.push_back({"sphere 4" + side, MeshData::Sphere(2, 4, inward)});
        shapes.push_back({"sphere 24" + side, MeshData::Sphere(1, 24, inward)});
    }
    for (uint32 orientation = 0; orientation <= 3; ++orientation)
    {
        const std::string name = " orientation " + std::to_string(orientation);
        shapes.push_back({"plane" + name, MeshData::Plane({2, 4}, {1, 1}, {0, 0}, PlaneOrientation(orientation))});
        shapes.push_back({"disc" + name, MeshData::Disc(1.5, PlaneOrientation(orientation), 8)});
    }
    for (uint32 quality : {4u, 63u})
    {
        shapes.push_back({"cylinder " + std::to_string(quality), MeshData::Cylinder(1, 2, quality)});
        shapes.push_back({"cone " + std::to_string(quality), MeshData::Cone(1, 2, quality)});
    }

    for (const Shape& shape : shapes)
    {
        SCOPED_TRACE(shape.name);
        const auto& v = shape.data.vertices;
        const auto& i = shape.data.indices;
        int degenerate = 0;
        for (std::size_t t = 0; t < i.size(); t += 3)
        {
            const Float3 front = CrossProduct(Difference(v[i[t + 1]].position, v[i[t]].position),
                                              Difference(v[i[t + 2]].position, v[i[t]].position));
            // The squared length is compared, so this skips triangles whose cross product is
            // shorter than 1e-6. A tolerance is used because corners computed at a pole may differ
            // by rounding, and such a triangle has no usable facing.
            if (DotProduct(front, front) < 1e-12)
            {
                ++degenerate;
                continue;
            }
            // All three corners are tested because on curved shapes each corner has its own
            // normal.
            for (std::size_t k = 0; k < 3; ++k)
            {
                EXPECT_GT(DotProduct(front, v[i[t + k]].normal), 0.0) << "triangle " << t / 3 << " corner " << k;
            }
        }
        // Only the sphere's pole bands have triangles two of whose corners
        // coincide: one a column at each pole.
        const bool sphere = shape.name.starts_with("sphere");
        // A sphere has twice as many columns as its quality: 8 for quality 4 and 48 for 24, so 16
        // and 96 degenerate triangles over both poles. The prefix also matches the inward
        // variants.
        const int columns = shape.name.starts_with("sphere 4") ? 8 : 48;
        EXPECT_EQ(degenerate, sphere ? 2 * columns : 0);
    }
}

TEST(PrimitiveShapes, CornersOfTheBoxAndThePlane)
{
    // Sizes 2, 4 and 6 put the corners at 1, 2 and 3 from the centre. On the inward box the face
    // at z = 3 has the normal -z, and its u runs to -1 instead of 1.
    const MeshData inwardBox = MeshData::Box(Vec3(2, 4, 6), true);
    EXPECT_EQ(inwardBox.vertices[0], (MeshVertex{{1, -2, 3}, {0, 0, -1}, {0, 0}}));
    EXPECT_EQ(inwardBox.vertices[1], (MeshVertex{{-1, -2, 3}, {0, 0, -1}, {-1, 0}}));
    EXPECT_EQ(inwardBox.vertices[23], (MeshVertex{{-1, 2, -3}, {0, -1, 0}, {-1, -1}}));
    const MeshData box = MeshData::Box(Vec3(2, 4, 6), false);
    EXPECT_EQ(box.vertices[4], (MeshVertex{{1, 2, -3}, {1, 0, 0}, {0, 0}}));
    // Each face owns four vertices and six indices, so the second face starts at vertex 4 and
    // index 6. Its two triangles share the edge between 5 and 6.
    EXPECT_EQ((Array<uint32>(box.indices.begin() + 6, box.indices.begin() + 12)), (Array<uint32>{4, 5, 6, 6, 5, 7}));

    const MeshData plane = MeshData::Plane({2, 4}, {3, 5}, {0.25, 0.5}, PlaneOrientation::XZ);
    // The far corner's texture coordinates are the third argument added to the second: 0.25 + 3 =
    // 3.25 and 0.5 + 5 = 5.5. Vertex 7 is the same corner on the back, with only the normal turned
    // round. These values are exact in float, so equality can be used.
    EXPECT_EQ(plane.vertices[3], (MeshVertex{{1, 0, -2}, {0, 1, 0}, {3.25f, 5.5f}}));
    EXPECT_EQ(plane.vertices[7], (MeshVertex{{1, 0, -2}, {0, -1, 0}, {3.25f, 5.5f}}));
    const MeshData upright = MeshData::Plane(2.0, {1, 1}, {0, 0});
    EXPECT_EQ(upright.vertices[0], (MeshVertex{{-1, 1, 0}, {0, 0, -1}, {0, 0}}));
}

TEST(PrimitiveShapes, AnOrientationOutsideTheThreeIsXY)
{
    const auto orientation = static_cast<PlaneOrientation>(7);
    const MeshData plane = MeshData::Plane({2, 4}, {1, 1}, {0, 0}, orientation);
    const MeshData xyPlane = MeshData::Plane({2, 4}, {1, 1}, {0, 0}, PlaneOrientation::XY);
    EXPECT_EQ(plane.vertices, xyPlane.vertices);
    const MeshData disc = MeshData::Disc(1, orientation, 8);
    const MeshData xyDisc = MeshData::Disc(1, PlaneOrientation::XY, 8);
    EXPECT_EQ(disc.vertices, xyDisc.vertices);
}

TEST(PrimitiveShapes, RoundShapesLieOnTheirRadius)
{
    // Reaching the full radius at both ends of x and z takes a vertex on each half axis, hence
    // segment counts divisible by four: 48 columns for the sphere and 64 for the others. With an
    // odd count the bounds would fall short of 5.
    const struct
    {
        Shape shape;
        float low;
        float high;
    } cases[] = {
        {{"sphere", MeshData::Sphere(2.5, 24, false)}, -2.5f, 2.5f},
        {{"cylinder", MeshData::Cylinder(2.5, 3, 64)}, -1.5f, 1.5f},
        {{"cone", MeshData::Cone(2.5, 3, 64)}, 0.0f, 3.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shape.name);
        const MeshBounds bounds = c.shape.data.bounds();
        EXPECT_NEAR(bounds.size.x, 5.0, 1e-5);
        EXPECT_NEAR(bounds.size.z, 5.0, 1e-5);
        // The sphere and the cylinder are centred on the origin, while the cone stands on y = 0,
        // so its centre lies at 1.5.
        EXPECT_NEAR(bounds.center.y, (c.low + c.high) / 2.0, 1e-5);
        EXPECT_NEAR(bounds.size.y, c.high - c.low, 1e-5);
        for (const MeshVertex& vertex : c.shape.data.vertices)
        {
            const double length = std::sqrt(DotProduct(vertex.normal, vertex.normal));
            EXPECT_NEAR(length, 1.0, 1e-5);
        }
    }
}

} // namespace
} // namespace sorv
