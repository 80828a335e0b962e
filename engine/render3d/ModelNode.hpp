#pragma once
// ModelNode: one named mesh of a model with its material.

#include "engine/core/String.hpp"
#include "engine/render3d/Material.hpp"
#include "engine/render3d/Mesh.hpp"

namespace sorv {

struct ModelNode
{
    // The OBJ object or group name of the shape.
    String name;
    Mesh mesh;
    Material material;
};

} // namespace sorv
