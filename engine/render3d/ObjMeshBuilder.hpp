#pragma once
// The mesh of one OBJ shape: one vertex per distinct corner (position,
// normal, texcoord) of the shape's triangles.

#include "engine/render3d/MeshData.hpp"
#include "engine/render3d/ObjFile.hpp"

namespace sorv {

struct ObjShapeMesh
{
    MeshData mesh;
    // The material of the first triangle kept, -1 for none.
    int32 material = -1;
    // Triangles with a corner outside its arrays, left out.
    uint32 droppedTriangles = 0;
};

// Texcoords flip v (OBJ's runs upwards); a corner without one gets (0, 0).
// Normals are copied when every corner has one, else computed.
ObjShapeMesh BuildObjShapeMesh(const ObjAttributes& attributes, const ObjShape& shape);

} // namespace sorv
