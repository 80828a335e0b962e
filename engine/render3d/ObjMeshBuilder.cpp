#include "engine/render3d/ObjMeshBuilder.hpp"

#include <algorithm>
#include <utility>

namespace sorv {

namespace {

// The vertex of each distinct corner: an open-addressing table, grown by
// doubling before it is half full, so that a file of millions of corners
// makes no allocation per entry.
class CornerTable
{
public:
    explicit CornerTable(std::size_t expected)
    {
        std::size_t capacity = 16;
        while (capacity < 2 * expected + 2)
        {
            capacity *= 2;
        }
        m_slots.resize(capacity);
    }

    // The vertex of the corner, or `next` when it is new.
    std::pair<uint32, bool> find(const ObjCorner& c, uint32 next)
    {
        if (2 * (m_used + 1) > m_slots.size())
        {
            grow();
        }
        Slot& slot = place(c);
        if (slot.vertex != Empty)
        {
            return {slot.vertex, false};
        }
        slot = {c, next};
        ++m_used;
        return {next, true};
    }

private:
    static constexpr uint32 Empty = 0xFFFFFFFF;

    struct Slot
    {
        ObjCorner corner;
        uint32 vertex = Empty;
    };

    static std::size_t Hash(const ObjCorner& c)
    {
        uint64 h = uint64{static_cast<uint32>(c.position)} * 0x9E3779B97F4A7C15ull;
        h ^= uint64{static_cast<uint32>(c.normal)} * 0xC2B2AE3D27D4EB4Full;
        h ^= uint64{static_cast<uint32>(c.texcoord)} * 0x165667B19E3779F9ull;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }

    // The corner's slot, or the empty one where it would go.
    Slot& place(const ObjCorner& c)
    {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = Hash(c) & mask;; i = (i + 1) & mask)
        {
            Slot& slot = m_slots[i];
            if (slot.vertex == Empty || (slot.corner.position == c.position && slot.corner.normal == c.normal &&
                                         slot.corner.texcoord == c.texcoord))
            {
                return slot;
            }
        }
    }

    void grow()
    {
        Array<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        for (const Slot& slot : old)
        {
            if (slot.vertex != Empty)
            {
                place(slot.corner) = slot;
            }
        }
    }

    Array<Slot> m_slots;
    std::size_t m_used = 0;
};

// An index into an array of `count` elements, or -1 where `optional`.
bool InRange(int32 index, std::size_t count, bool optional)
{
    return (optional && index == -1) || (index >= 0 && static_cast<std::size_t>(index) < count);
}

class ShapeWelder
{
public:
    // Most files share one vertex among the corners of several triangles:
    // a shape has about as many vertices as positions, never more than
    // corners.
    ShapeWelder(const ObjAttributes& attributes, std::size_t corners, MeshData& mesh)
        : m_attributes(attributes), m_mesh(mesh), m_positions(attributes.positions.size() / 3),
          m_normals(attributes.normals.size() / 3), m_texcoords(attributes.texcoords.size() / 2),
          m_vertexOf(std::min(corners, m_positions))
    {
        m_mesh.vertices.reserve(std::min(corners, m_positions));
        m_mesh.indices.reserve(corners);
    }

    bool fits(const ObjCorner& c) const
    {
        return InRange(c.position, m_positions, false) && InRange(c.normal, m_normals, true) &&
               InRange(c.texcoord, m_texcoords, true);
    }

    void add(const ObjCorner& c)
    {
        const auto [vertex, isNew] = m_vertexOf.find(c, static_cast<uint32>(m_mesh.vertices.size()));
        if (isNew)
        {
            m_mesh.vertices.push_back(vertexOf(c));
        }
        m_mesh.indices.push_back(vertex);
    }

    bool everyCornerHadANormal() const { return m_everyNormal; }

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
    CornerTable m_vertexOf;
    bool m_everyNormal = true;
};

} // namespace

ObjShapeMesh BuildObjShapeMesh(const ObjAttributes& attributes, const ObjShape& shape)
{
    ObjShapeMesh result;
    ShapeWelder welder(attributes, shape.corners.size(), result.mesh);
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
