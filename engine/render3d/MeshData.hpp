#pragma once
// MeshData: a triangle list on the CPU, three indices a triangle into the
// vertices. The front of a triangle (a, b, c) is the side that the cross
// product (b - a) x (c - a) points to: in the left-handed view space its
// corners run clockwise as seen from the front.

#include "engine/core/Array.hpp"
#include "engine/core/Types.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/render3d/MeshBounds.hpp"
#include "engine/render3d/MeshVertex.hpp"
#include "engine/render3d/PlaneOrientation.hpp"

namespace sorv {

struct MeshData
{
    Array<MeshVertex> vertices;
    Array<uint32> indices;

    // Computed in single precision, as the vertices hold them.
    MeshBounds bounds() const;
    // Replaces every normal by the angle-weighted sum of the unit normals of
    // the triangles around it, made unit (zero where no triangle adds one; a
    // degenerate triangle adds none). A triangle holding 0xFFFFFFFF is
    // skipped, and indices past the last whole triangle are ignored. False,
    // normals unchanged, without vertices or triangles, or when another
    // index lies outside the vertices.
    bool computeNormals();

    // The built-in shapes. The box's and the plane's sizes are full edge
    // lengths; the round shapes take a radius. Quality is the number of
    // segments around a round shape (the sphere clamps it to 4..100, the
    // others to 4..1000).
    static MeshData Box(const Vec3& size, bool inward);
    static MeshData Box(double size, bool inward);
    // Two sides, each with its own normal; texcoords run from uvOffset over
    // uvScale.
    static MeshData Plane(const Vec2& size, const Vec2& uvScale, const Vec2& uvOffset, PlaneOrientation orientation);
    static MeshData Plane(double size, const Vec2& uvScale, const Vec2& uvOffset, PlaneOrientation orientation);
    static MeshData Plane(const Vec2& size, const Vec2& uvScale, const Vec2& uvOffset);
    static MeshData Plane(double size, const Vec2& uvScale, const Vec2& uvOffset);
    static MeshData Sphere(double radius, uint32 quality, bool inward);
    // Two sides, like the plane.
    static MeshData Disc(double radius, PlaneOrientation orientation, uint32 quality);
    // Centred on the origin, axis y.
    static MeshData Cylinder(double radius, double height, uint32 quality);
    // Base on y = 0, apex at height.
    static MeshData Cone(double radius, double height, uint32 quality);
};

} // namespace sorv
