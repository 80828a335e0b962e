#include "engine/render3d/ObjMeshBuilder.hpp"

#include <unordered_map>

namespace sorv {

namespace {

struct CornerKey
{
    int32 position;
    int32 normal;
    int32 texcoord;

    friend bool operator==(const CornerKey&, const CornerKey&) = default;
};

struct CornerHash
{
    std::size_t operator()(const CornerKey& key) const noexcept
    {
        const uint64 mixed = (uint64{static_cast<uint32>(key.position)} * 0x9E3779B97F4A7C15ull) ^
                             (uint64{static_cast<uint32>(key.normal)} * 0xC2B2AE3D27D4EB4Full) ^
                             (uint64{static_cast<uint32>(key.texcoord)} * 0x165667B19E3779F9ull);
        return static_cast<std::size_t>(mixed ^ (mixed >> 29));
    }
};

// An index into an array of `count` elements, or -1 where `optional`.
bool InRange(int32 index, std::size_t count, bool optional)
{
    return (optional && index == -1) || (index >= 0 && static_cast<std::size_t>(index) < count);
}

class ShapeWelder
{
public:
    ShapeWelder(const ObjAttributes& attributes, MeshData& mesh)
        : m_attributes(attributes), m_mesh(mesh), m_positions(attributes.positions.size() / 3),
          m_normals(attributes.normals.size() / 3), m_texcoords(attributes.texcoords.size() / 2)
    {
    }

    bool fits(const ObjCorner& c) const
    {
        return InRange(c.position, m_positions, false) && InRange(c.normal, m_normals, true) &&
               InRange(c.texcoord, m_texcoords, true);
    }

    void add(const ObjCorner& c)
    {
        const auto [entry, isNew] = m_vertexOf.try_emplace(CornerKey{c.position, c.normal, c.texcoord},
                                                           static_cast<uint32>(m_mesh.vertices.size()));
        if (isNew)
        {
            m_mesh.vertices.push_back(vertexOf(c));
        }
        m_mesh.indices.push_back(entry->second);
    }

    bool everyCornerHadANormal() const { return m_everyNormal; }

    void reserve(std::size_t corners)
    {
        m_vertexOf.reserve(corners);
        m_mesh.indices.reserve(corners);
    }

private:
    MeshVertex vertexOf(const ObjCorner& c)
    {
        MeshVertex vertex;
        const float* p = &m_attributes.positions[3 * std::size_t(c.position)];
        vertex.position = {p[0], p[1], p[2]};
        if (c.normal >= 0)
        {
            const float* n = &m_attributes.normals[3 * std::size_t(c.normal)];
            vertex.normal = {n[0], n[1], n[2]};
        }
        else
        {
            m_everyNormal = false;
        }
        if (c.texcoord >= 0)
        {
            const float* t = &m_attributes.texcoords[2 * std::size_t(c.texcoord)];
            vertex.texcoord = {t[0], 1.0f - t[1]};
        }
        return vertex;
    }

    const ObjAttributes& m_attributes;
    MeshData& m_mesh;
    const std::size_t m_positions;
    const std::size_t m_normals;
    const std::size_t m_texcoords;
    std::unordered_map<CornerKey, uint32, CornerHash> m_vertexOf;
    bool m_everyNormal = true;
};

} // namespace

ObjShapeMesh BuildObjShapeMesh(const ObjAttributes& attributes, const ObjShape& shape)
{
    ObjShapeMesh result;
    ShapeWelder welder(attributes, result.mesh);
    welder.reserve(shape.corners.size());
    const std::size_t triangles = shape.corners.size() / 3;
    for (std::size_t t = 0; t < triangles; ++t)
    {
        const ObjCorner* corners = &shape.corners[3 * t];
        if (!welder.fits(corners[0]) || !welder.fits(corners[1]) || !welder.fits(corners[2]))
        {
            ++result.droppedTriangles;
            continue;
        }
        if (result.mesh.indices.empty())
        {
            result.material = t < shape.materialIds.size() ? shape.materialIds[t] : -1;
        }
        welder.add(corners[0]);
        welder.add(corners[1]);
        welder.add(corners[2]);
    }
    if (!welder.everyCornerHadANormal())
    {
        // It fails only for a shape left without triangles, whose mesh stays
        // empty anyway.
        result.mesh.computeNormals();
    }
    return result;
}

} // namespace sorv
