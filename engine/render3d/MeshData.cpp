/*
 * Derives a mesh's bounding box and its smooth vertex normals from the CPU vertex and index
 * arrays. computeNormals runs over the triangles twice: the first pass only checks indices, the
 * second sums weighted face normals for each vertex, and the normals are written last. A refused
 * mesh is therefore left as it was.
 */
#include "engine/render3d/MeshData.hpp"

#include <algorithm>
#include <cmath>

namespace sorv {

namespace {

constexpr uint32 NoIndex = 0xFFFFFFFF;

Float3 Minus(const Float3& a, const Float3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Float3 Cross(const Float3& a, const Float3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const Float3& a, const Float3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A zero vector stays zero, so a degenerate triangle adds nothing.
Float3 Unit(const Float3& v)
{
    const float length = std::sqrt(Dot(v, v));
    if (length == 0.0f)
    {
        return {};
    }
    return {v.x / length, v.y / length, v.z / length};
}

// The angle at the corner between the edges to the two other corners.
float CornerAngle(const Float3& corner, const Float3& next, const Float3& previous)
{
    const float cosine = Dot(Unit(Minus(next, corner)), Unit(Minus(previous, corner)));
    // Rounding can push the cosine of two unit vectors slightly past 1, where acos would give NaN
    // and spoil the whole sum.
    return std::acos(std::clamp(cosine, -1.0f, 1.0f));
}

} // namespace

MeshBounds MeshData::bounds() const
{
    MeshBounds result;
    if (vertices.empty())
    {
        return result;
    }
    Float3 low = vertices.front().position;
    Float3 high = low;
    for (const MeshVertex& vertex : vertices)
    {
        const Float3& p = vertex.position;
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    const Float3 center{(high.x + low.x) / 2.0f, (high.y + low.y) / 2.0f, (high.z + low.z) / 2.0f};
    const Float3 half{(high.x - low.x) / 2.0f, (high.y - low.y) / 2.0f, (high.z - low.z) / 2.0f};
    result.center = Vec3(center.x, center.y, center.z);
    result.size = Vec3(2.0 * half.x, 2.0 * half.y, 2.0 * half.z);
    return result;
}

bool MeshData::computeNormals()
{
    // With 8 indices this gives 6, two whole triangles.
    const std::size_t triangleIndices = indices.size() - indices.size() % 3;
    if (vertices.empty() || triangleIndices == 0)
    {
        return false;
    }
    for (std::size_t i = 0; i < triangleIndices; i += 3)
    {
        const uint32* corners = &indices[i];
        // Tested before the range check, as 0xFFFFFFFF would otherwise count as an index outside
        // the vertices and refuse the mesh.
        if (corners[0] == NoIndex || corners[1] == NoIndex || corners[2] == NoIndex)
        {
            continue;
        }
        if (corners[0] >= vertices.size() || corners[1] >= vertices.size() || corners[2] >= vertices.size())
        {
            return false;
        }
    }

    Array<Float3> sums(vertices.size());
    for (std::size_t i = 0; i < triangleIndices; i += 3)
    {
        const uint32 a = indices[i];
        const uint32 b = indices[i + 1];
        const uint32 c = indices[i + 2];
        if (a == NoIndex || b == NoIndex || c == NoIndex)
        {
            continue;
        }
        const Float3& pa = vertices[a].position;
        const Float3& pb = vertices[b].position;
        const Float3& pc = vertices[c].position;
        // The order of the factors sets the side: a (0, 0, 0), b (0, 0, 1) and c (1, 0, 0) give
        // (0, 1, 0).
        const Float3 face = Unit(Cross(Minus(pb, pa), Minus(pc, pa)));
        // Weighting by angle makes the result independent of how a flat face is cut: a square's
        // corner counts 90 degrees whether one triangle holds it or two share it at 45 each.
        const float angles[3] = {CornerAngle(pa, pb, pc), CornerAngle(pb, pc, pa), CornerAngle(pc, pa, pb)};
        const uint32 corners[3] = {a, b, c};
        for (int k = 0; k < 3; ++k)
        {
            Float3& sum = sums[corners[k]];
            sum = {sum.x + face.x * angles[k], sum.y + face.y * angles[k], sum.z + face.z * angles[k]};
        }
    }
    for (std::size_t v = 0; v < vertices.size(); ++v)
    {
        // Vertices that no triangle touched have a zero sum, which Unit leaves at zero instead of
        // dividing by its length.
        vertices[v].normal = Unit(sums[v]);
    }
    return true;
}

} // namespace sorv
