/*
 * Builds a fixed set of unit-sized meshes at init and hands them out by index. ShapeOf maps the
 * index to a shape, so its cases define the numbering that callers of getMesh rely on.
 */
#include "engine/render3d/CPrimitive.hpp"

#include "engine/render3d/MeshData.hpp"

namespace sorv {

namespace {

constexpr uint32 RoundQuality = 63;
constexpr uint32 SphereQuality = 24;

MeshData ShapeOf(uint32 index)
{
    const Vec2 unit(1.0, 1.0);
    const Vec2 noOffset(0.0, 0.0);
    switch (index)
    {
    case 0:
        return MeshData::Plane(unit, unit, noOffset, PlaneOrientation::XZ);
    case 1:
        return MeshData::Box(Vec3(1.0, 1.0, 1.0), false);
    case 2:
        return MeshData::Sphere(1.0, SphereQuality, false);
    case 3:
        return MeshData::Disc(1.0, PlaneOrientation::XZ, RoundQuality);
    case 4:
        return MeshData::Cylinder(1.0, 1.0, RoundQuality);
    case 5:
        return MeshData::Cone(1.0, 1.0, RoundQuality);
    // Within init's loop this is index 6, the upright plane; index 0 is the flat one.
    default:
        return MeshData::Plane(unit, unit, noOffset, PlaneOrientation::XY);
    }
}

} // namespace

bool CPrimitive::init()
{
    for (uint32 index = 0; index < MeshCount; ++index)
    {
        m_meshes[index] = Mesh(ShapeOf(index));
    }
    return true;
}

const Mesh& CPrimitive::getMesh(uint32 index) const
{
    // An index of 7 or more yields the null mesh instead of reading past the array.
    return index < MeshCount ? m_meshes[index] : m_null;
}

} // namespace sorv
