// The round built-in shapes: sphere, cylinder and cone.
#include "engine/render3d/MeshData.hpp"

#include "engine/render3d/ShapeQuality.hpp"

#include <cmath>
#include <numbers>

namespace sorv {

namespace {

// The centre (at index 0) and the n rim vertices of the cylinder's bottom
// and the cone's base, at height y, facing down.
void AddBase(MeshData& data, uint32 n, float r, float y)
{
    const Float3 down{0.0f, -1.0f, 0.0f};
    data.vertices.push_back({{0.0f, y, 0.0f}, down, {0.5f, 0.5f}});
    for (uint32 k = 0; k < n; ++k)
    {
        const float s = std::sin(SegmentAngle(k, n));
        const float c = std::cos(SegmentAngle(k, n));
        data.vertices.push_back({{r * s, y, r * c}, down, {0.5f + 0.5f * s, 0.5f + 0.5f * c}});
    }
    // These indices are absolute, so the base must be added to an empty mesh, before other
    // vertices. Listing the higher rim vertex first turns the triangles downwards, to match the
    // normal. The base takes indices 0 to n, and callers number their next vertex n + 1.
    for (uint32 k = 0; k + 1 < n; ++k)
    {
        data.indices.insert(data.indices.end(), {k + 2, k + 1, 0});
    }
    data.indices.insert(data.indices.end(), {1, n, 0});
}

} // namespace

MeshData MeshData::Sphere(double radius, uint32 quality, bool inward)
{
    const uint32 q = SphereSegments(quality);
    const uint32 columns = 2 * q + 1;
    const float r = static_cast<float>(radius);
    // One step serves both angles: q steps take theta from pole to pole, and 2q steps take phi
    // once around. With q = 4 that is 5 rings of 9 columns, 45 vertices.
    const float step = std::numbers::pi_v<float> / static_cast<float>(q);

    MeshData data;
    data.vertices.reserve(std::size_t{q + 1} * columns);
    // The first and last column coincide, so that the texture's seam has
    // vertices of its own; each pole repeats its point along its ring.
    for (uint32 i = 0; i <= q; ++i)
    {
        const float theta = static_cast<float>(i) * step;
        for (uint32 j = 0; j < columns; ++j)
        {
            const float phi = static_cast<float>(j) * step;
            const Float3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            // The normal is the unit direction from the centre, so scaling it by r gives the
            // position. Inward flips only the normal here; the winding is flipped separately in
            // the index loop, and the two must change together.
            data.vertices.push_back(
                {{r * n.x, r * n.y, r * n.z},
                 inward ? Float3{-n.x, -n.y, -n.z} : n,
                 {static_cast<float>(j) / static_cast<float>(2 * q), static_cast<float>(i) / static_cast<float>(q)}});
        }
    }

    data.indices.reserve(12 * std::size_t{q} * q);
    for (uint32 i = 0; i < q; ++i)
    {
        for (uint32 j = 0; j + 1 < columns; ++j)
        {
            // a and b are neighbours on ring i, c and d the ones below them on ring i + 1. Next to
            // a pole two of the four coincide, so one of the two triangles has practically no
            // area; it is kept so that each cell has six indices.
            const uint32 a = i * columns + j;
            const uint32 b = a + 1;
            const uint32 c = a + columns;
            const uint32 d = c + 1;
            if (inward)
            {
                // The same two triangles, split along the same diagonal from b to c, with the
                // opposite turn.
                data.indices.insert(data.indices.end(), {b, c, d, c, b, a});
            }
            else
            {
                data.indices.insert(data.indices.end(), {a, b, c, d, c, b});
            }
        }
    }
    return data;
}

MeshData MeshData::Cylinder(double radius, double height, uint32 quality)
{
    const uint32 n = RoundShapeSegments(quality);
    const float r = static_cast<float>(radius);
    const float hh = static_cast<float>(height / 2.0);

    MeshData data;
    data.vertices.reserve(4 * std::size_t{n} + 4);
    data.indices.reserve(12 * std::size_t{n});
    AddBase(data, n, r, -hh);

    // The top cap follows the base's n + 1 vertices. With n = 4 its centre is 5 and its rim 6 to
    // 9, and the side starts at 10.
    const uint32 topCenter = n + 1;
    const Float3 up{0.0f, 1.0f, 0.0f};
    data.vertices.push_back({{0.0f, hh, 0.0f}, up, {0.5f, 0.5f}});
    for (uint32 k = 0; k < n; ++k)
    {
        const float s = std::sin(SegmentAngle(k, n));
        const float c = std::cos(SegmentAngle(k, n));
        // v falls with the cosine here but grows with it in AddBase, because the two caps are seen
        // from opposite sides.
        data.vertices.push_back({{r * s, hh, r * c}, up, {0.5f + 0.5f * s, 0.5f - 0.5f * c}});
    }
    for (uint32 k = 0; k + 1 < n; ++k)
    {
        data.indices.insert(data.indices.end(), {topCenter, n + 2 + k, n + 3 + k});
    }
    data.indices.insert(data.indices.end(), {topCenter, 2 * n + 1, n + 2});

    // The side: a top and a bottom vertex per column, the last column on
    // the first for the texture's seam.
    const auto top = [n](uint32 k) { return 2 * n + 2 + 2 * k; };
    for (uint32 k = 0; k <= n; ++k)
    {
        const float s = std::sin(SegmentAngle(k, n));
        const float c = std::cos(SegmentAngle(k, n));
        const float u = 1.0f - static_cast<float>(k) / static_cast<float>(n);
        // The rim positions are repeated from the caps because the side needs horizontal normals;
        // sharing the vertices would lose the hard edge.
        data.vertices.push_back({{r * s, hh, r * c}, {s, 0.0f, c}, {u, 0.0f}});
        data.vertices.push_back({{r * s, -hh, r * c}, {s, 0.0f, c}, {u, 1.0f}});
    }
    for (uint32 k = 0; k < n; ++k)
    {
        const uint32 t0 = top(k);
        const uint32 t1 = top(k + 1);
        // Each top vertex is followed by its bottom one, hence the + 1. With n = 4 and k = 0 the
        // triangles are 12, 10, 13 and 11, 13, 10. The extra column lets the last pass use top(n)
        // without wrapping around.
        data.indices.insert(data.indices.end(), {t1, t0, t1 + 1, t0 + 1, t1 + 1, t0});
    }
    return data;
}

MeshData MeshData::Cone(double radius, double height, uint32 quality)
{
    const uint32 n = RoundShapeSegments(quality);
    const float r = static_cast<float>(radius);
    const float h = static_cast<float>(height);

    MeshData data;
    data.vertices.reserve(3 * std::size_t{n} + 3);
    data.indices.reserve(6 * std::size_t{n});
    // The cone stands on y = 0 with its tip at h, unlike the cylinder, which is centred on the
    // origin.
    AddBase(data, n, r, 0.0f);

    // The side: an apex and a rim vertex per column, both with the column's
    // horizontal normal.
    const auto apex = [n](uint32 k) { return n + 1 + 2 * k; };
    for (uint32 k = 0; k <= n; ++k)
    {
        const float s = std::sin(SegmentAngle(k, n));
        const float c = std::cos(SegmentAngle(k, n));
        // The tip is repeated for each column because its normal differs there. Its texcoord is
        // the middle of the image and the rim lies on the circle around it, so the image is laid
        // over the side as seen from above.
        data.vertices.push_back({{0.0f, h, 0.0f}, {s, 0.0f, c}, {0.5f, 0.5f}});
        data.vertices.push_back({{r * s, 0.0f, r * c}, {s, 0.0f, c}, {0.5f + 0.5f * s, 0.5f - 0.5f * c}});
    }
    for (uint32 k = 0; k < n; ++k)
    {
        // One triangle a column: the tip, this column's rim vertex and the next one's. With n = 4
        // and k = 0 that is 5, 6, 8.
        data.indices.insert(data.indices.end(), {apex(k), apex(k) + 1, apex(k + 1) + 1});
    }
    return data;
}

} // namespace sorv
