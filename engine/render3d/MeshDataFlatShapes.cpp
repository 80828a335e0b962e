// The flat built-in shapes: box, plane and disc.
#include "engine/render3d/MeshData.hpp"

#include "engine/render3d/ShapeQuality.hpp"

#include <array>
#include <cmath>

namespace sorv {

namespace {

// Builds a box, a flat rectangle and a flat round shape as vertex and index lists centred on the
// origin. Three helpers turn an orientation into a front normal, corner positions and rim points,
// and they must agree: front triangles are wound so that the cross product of their edges points
// along the front normal. Faces do not share vertices, because a vertex holds a single normal. The
// two flat shapes therefore get a second set of vertices with the negated normal, drawn with
// reversed winding so that they also face backwards.
Float3 FrontNormal(PlaneOrientation orientation)
{
    switch (orientation)
    {
    case PlaneOrientation::XZ:
        return {0.0f, 1.0f, 0.0f};
    case PlaneOrientation::YZ:
        return {1.0f, 0.0f, 0.0f};
    case PlaneOrientation::XY:
        break;
    }
    return {0.0f, 0.0f, -1.0f};
}

Float3 Negated(const Float3& v)
{
    return {-v.x, -v.y, -v.z};
}

// Corners 0 to 3 of a plane of half sizes hw and hd: the far left, far
// right, near left and near right as its front sees them.
std::array<Float3, 4> PlaneCorners(PlaneOrientation orientation, float hw, float hd)
{
    // In YZ, hw spans y and hd spans z, while the edge from corner 0 to corner 1 runs along z. In
    // each case the edge 0 to 1 crossed with the edge 0 to 2 must point along FrontNormal, since
    // Plane uses one index list for all orientations.
    switch (orientation)
    {
    case PlaneOrientation::XZ:
        return {{{-hw, 0, hd}, {hw, 0, hd}, {-hw, 0, -hd}, {hw, 0, -hd}}};
    case PlaneOrientation::YZ:
        return {{{0, hw, -hd}, {0, hw, hd}, {0, -hw, -hd}, {0, -hw, hd}}};
    case PlaneOrientation::XY:
        break;
    }
    return {{{-hw, hd, 0}, {hw, hd, 0}, {-hw, -hd, 0}, {hw, -hd, 0}}};
}

// The point of a disc's rim at (a, b) = (r sin angle, r cos angle).
Float3 OnPlane(PlaneOrientation orientation, float a, float b)
{
    // In each plane, (0, r) crossed with (r, 0) points along FrontNormal: for XZ, (0, 0, r)
    // crossed with (r, 0, 0) gives +y. Swapping a and b in one case would reverse the winding of
    // Disc there.
    switch (orientation)
    {
    case PlaneOrientation::XZ:
        return {a, 0.0f, b};
    case PlaneOrientation::YZ:
        return {0.0f, b, a};
    case PlaneOrientation::XY:
        break;
    }
    return {a, b, 0.0f};
}

} // namespace

MeshData MeshData::Box(const Vec3& size, bool inward)
{
    const float hx = static_cast<float>(size.x / 2.0);
    const float hy = static_cast<float>(size.y / 2.0);
    const float hz = static_cast<float>(size.z / 2.0);
    struct Face
    {
        Float3 normal;
        Float3 corners[4];
    };
    // All six faces keep the same corner order relative to their normal, so one index pattern and
    // one texcoord table serve them all.
    const Face faces[6] = {
        {{0, 0, -1}, {{-hx, hy, -hz}, {hx, hy, -hz}, {-hx, -hy, -hz}, {hx, -hy, -hz}}},
        {{1, 0, 0}, {{hx, hy, -hz}, {hx, hy, hz}, {hx, -hy, -hz}, {hx, -hy, hz}}},
        {{0, 0, 1}, {{hx, hy, hz}, {-hx, hy, hz}, {hx, -hy, hz}, {-hx, -hy, hz}}},
        {{0, 1, 0}, {{-hx, hy, hz}, {hx, hy, hz}, {-hx, hy, -hz}, {hx, hy, -hz}}},
        {{-1, 0, 0}, {{-hx, hy, hz}, {-hx, hy, -hz}, {-hx, -hy, hz}, {-hx, -hy, -hz}}},
        {{0, -1, 0}, {{-hx, -hy, -hz}, {hx, -hy, -hz}, {-hx, -hy, hz}, {hx, -hy, hz}}},
    };
    const Float2 texcoords[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // Seen from inside, every position and texcoord is mirrored through the
    // origin; the normals then point inwards and a wrapping sampler maps the
    // texcoords back into the image.
    const float sign = inward ? -1.0f : 1.0f;

    MeshData data;
    data.vertices.reserve(24);
    data.indices.reserve(36);
    for (uint32 f = 0; f < 6; ++f)
    {
        for (int k = 0; k < 4; ++k)
        {
            const Float3& p = faces[f].corners[k];
            // Neither the normal nor the index order depends on sign: negating both edges of a
            // triangle leaves their cross product unchanged. With inward, the face with normal (0,
            // 0, -1) moves from z = -hz to z = hz, so its normal and winding face the centre.
            data.vertices.push_back({{sign * p.x, sign * p.y, sign * p.z},
                                     faces[f].normal,
                                     {sign * texcoords[k].x, sign * texcoords[k].y}});
        }
        // Face f owns vertices 4f to 4f + 3; for f = 2 the triangles are 8, 9, 10 and 10, 9, 11.
        data.indices.insert(data.indices.end(), {4 * f, 4 * f + 1, 4 * f + 2, 4 * f + 2, 4 * f + 1, 4 * f + 3});
    }
    return data;
}

MeshData MeshData::Box(double size, bool inward)
{
    return Box(Vec3(size, size, size), inward);
}

MeshData MeshData::Plane(const Vec2& size, const Vec2& uvScale, const Vec2& uvOffset, PlaneOrientation orientation)
{
    const float hw = static_cast<float>(size.x / 2.0);
    const float hd = static_cast<float>(size.y / 2.0);
    const std::array<Float3, 4> corners = PlaneCorners(orientation, hw, hd);
    const Float2 origin = Float2::Of(uvOffset);
    const Float2 scale = Float2::Of(uvScale);
    // uvScale is the span across the whole plane, not an end coordinate: offset (0.5, 0) with
    // scale (2, 3) runs from (0.5, 0) to (2.5, 3).
    const Float2 texcoords[4] = {origin,
                                 {origin.x + scale.x, origin.y},
                                 {origin.x, origin.y + scale.y},
                                 {origin.x + scale.x, origin.y + scale.y}};
    const Float3 front = FrontNormal(orientation);

    MeshData data;
    for (const Float3& normal : {front, Negated(front)})
    {
        for (int k = 0; k < 4; ++k)
        {
            data.vertices.push_back({corners[k], normal, texcoords[k]});
        }
    }
    // Vertices 4 to 7 repeat the positions of 0 to 3 with the back normal, so their triangles are
    // listed in the opposite turn. They also repeat the texcoords, which makes the image appear
    // mirrored from one side.
    data.indices = {0, 1, 2, 2, 1, 3, 5, 4, 6, 7, 5, 6};
    return data;
}

MeshData MeshData::Plane(double size, const Vec2& uvScale, const Vec2& uvOffset, PlaneOrientation orientation)
{
    return Plane(Vec2(size, size), uvScale, uvOffset, orientation);
}

MeshData MeshData::Plane(const Vec2& size, const Vec2& uvScale, const Vec2& uvOffset)
{
    return Plane(size, uvScale, uvOffset, PlaneOrientation::XY);
}

MeshData MeshData::Plane(double size, const Vec2& uvScale, const Vec2& uvOffset)
{
    return Plane(Vec2(size, size), uvScale, uvOffset, PlaneOrientation::XY);
}

MeshData MeshData::Disc(double radius, PlaneOrientation orientation, uint32 quality)
{
    const uint32 n = RoundShapeSegments(quality);
    const float r = static_cast<float>(radius);
    const Float3 front = FrontNormal(orientation);
    const Float3 back = Negated(front);
    const Float2 center{0.5f, 0.5f};

    MeshData data;
    data.vertices.reserve(2 * std::size_t{n} + 2);
    for (const Float3& normal : {front, back})
    {
        data.vertices.push_back({{}, normal, center});
        for (uint32 k = 0; k < n; ++k)
        {
            const float alpha = SegmentAngle(k, n);
            const float s = std::sin(alpha);
            const float c = std::cos(alpha);
            // Both sides use the same texcoords, taken from sine and cosine rather than from the
            // orientation: sine 1 gives (0, 0.5) and cosine 1 gives (0.5, 0).
            data.vertices.push_back({OnPlane(orientation, r * s, r * c), normal, {0.5f - 0.5f * s, 0.5f - 0.5f * c}});
        }
    }

    data.indices.reserve(6 * std::size_t{n});
    for (uint32 k = 0; k + 1 < n; ++k)
    {
        data.indices.insert(data.indices.end(), {0, k + 1, k + 2});
    }
    // Closes the fan from the last rim vertex, n, back to the first, 1. With n = 4 the front is
    // centre 0 and rim 1 to 4, the back centre 5 and rim 6 to 9.
    data.indices.insert(data.indices.end(), {0, n, 1});
    const uint32 backCenter = n + 1;
    const auto rim = [n](uint32 k) { return n + 2 + k; };
    data.indices.insert(data.indices.end(), {rim(0), rim(n - 1), backCenter});
    // k is unsigned, so the loop has to stop at 1; rim(k - 1) still reaches rim(0) in the last
    // pass.
    for (uint32 k = n - 1; k >= 1; --k)
    {
        data.indices.insert(data.indices.end(), {rim(k), rim(k - 1), backCenter});
    }
    return data;
}

} // namespace sorv
